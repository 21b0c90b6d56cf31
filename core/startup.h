// The start of a run: the splash with its loading bar, the values every run begins with, and the
// names of the first scenes.
//
// The splash fills its bar over 7 s of game time, linear, then loads the main menu. On its start
// it sets the target frame rate to 60 and resets the per-run values (below). It runs once per
// start of the application; nothing brings the player back to it.
#pragma once

#include "engine/component.h"
#include "engine/render.h"

namespace everyfix {

inline constexpr const char* kSplashScene = "Splash";
inline constexpr const char* kMainMenuScene = "MainMenu";

/// Seconds the splash shows its loading bar before the main menu loads.
inline constexpr double kSplashSeconds = 7.0;

/// Values every run starts with: "minTime" = 10.0 (float), the ball and animation counters of
/// their levels back to 0, and "sounds" = 0 — sound effects are on at every start, whatever the
/// player chose last time. Music and vibration keep their settings.
void applyRunStartValues();

class SplashScene : public ef::Component {
 public:
  EF_COMPONENT(SplashScene)
  /// The bar: a filled image; it grows from the fill it has in the scene to 1.
  ef::Image* loading = nullptr;

  void start() override;
  void fields(ef::FieldVisitor& v) override;

 private:
  ef::Sequence LoadMenu();
};

}  // namespace everyfix
