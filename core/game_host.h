// What the game core asks of the layers above it (the interface, framework sounds, vibration and
// the small effects) without including them. ui/ fills it in when the program starts
// (ui/game_host.cpp), so the core, and the levels through Level, never include ui/ or
// presentation/.
//
// Every call is safe without an interface (a bare test scene, a tool): it does nothing, and a
// scene switch answers false so the caller loads the scene at once.
#pragma once

#include <string>

#include "core/vibration_type.h"

namespace ef {
class Object;
}

namespace everyfix {

/// The framework sounds the flow plays.
enum class FlowSound { thumbsUp, bell, receiveItem, gameCompletion };
/// The interface's dialogues the flow opens.
enum class FlowDialogue { chapter, levelFail, rate, levelComplete };

class GameHost {
 public:
  virtual ~GameHost() = default;

  /// The host in use: the one installed last, else one that does nothing.
  static GameHost& current();
  /// Puts `host` in use (null: the one that does nothing) and returns the one it replaces.
  static GameHost* install(GameHost* host);

  // --- the interface ---
  /// True once the player pressed home or back: a scene change is under way.
  virtual bool playerLeaving() const { return false; }
  virtual void clearPlayerLeaving() {}
  /// Leaves for `scene` through the loading panel (showing an ad first when `showAds`). False
  /// when there is no interface to do it: the caller loads the scene at once.
  virtual bool switchScene(const std::string& /*scene*/, bool /*showAds*/) { return false; }
  /// The top bar's level text.
  virtual void setLevelText(const std::string& /*text*/) {}
  virtual void openDialogue(FlowDialogue /*dialogue*/) {}
  /// A dialogue object of the flow's own scene file, opened one at a time like the others.
  virtual void openDialogue(ef::Object& /*dialogue*/) {}
  /// A new praise picture on the completion screen.
  virtual void pickPraisePicture() {}

  // --- sound, vibration and effects ---
  /// Plays when sounds are switched on.
  virtual void playSound(FlowSound /*sound*/) {}
  virtual void playLevelCompletionParticles() {}
  /// One pulse of `type` after a short gap, again and again while `loop`, until stopVibration();
  /// nothing while vibration is switched off.
  virtual void vibrate(VibrationType::vibType /*type*/, bool /*loop*/) {}
  virtual void stopVibration() {}
  /// Shakes the scene's camera when the scene has a camera shake.
  virtual void shakeCamera() {}
  /// Where an object dropped on `target` goes: its drop-target marker's `targetPos`; null when
  /// it has no marker or the marker no target.
  virtual ef::Object* dropTargetOf(const ef::Object& /*target*/) { return nullptr; }
};

}  // namespace everyfix
