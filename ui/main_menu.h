// The main menu: a play slider and the free first hint.
//
// `MainMenu` starts the run's play action: the player slides the knob to the end of its track
// (or, after 7 s without the action, the knob slides there by itself in 1 s) and the knob meeting
// the end-of-track trigger "Col" calls OnClickPlay(), which loads "Levels" in the simple
// arrangement while the main sequence is unfinished, else "LevelSelection". With no touch at all
// the menu therefore leaves about 8 s after it starts.
//
// `MenuKnob` is the knob: a drag bound to the track (x between `minX` and `maxX`, y fixed) that
// jumps back where the press began when released early, and buzzes ("warning", looping) while it
// moves under the finger.
#pragma once

#include <string>

#include "engine/animator.h"
#include "engine/drag.h"
#include "engine/move_watch.h"

namespace everyfix {

class MenuKnob;

/// Main-sequence length: progress at or past this is a finished sequence.
inline constexpr int kMainSequenceLevels = 56;

class MainMenu : public ef::Component {
 public:
  EF_COMPONENT(MainMenu)
  static constexpr double kIdleSeconds = 7.0;
  static constexpr double kSlideSeconds = 1.0;

  bool isClicked = false;
  /// The knob: carries the MenuKnob, an animator (its idle wiggle) and a box collider.
  ef::Object* knob = nullptr;
  /// The end of the track, where the automatic slide goes.
  ef::Object* knobPos = nullptr;

  /// The knob reached the end of its track.
  void OnClickPlay();
  /// The scene the play action leads to now: "Levels" or "LevelSelection".
  static std::string playTarget();
  /// The phone's back key in the menu: the game ends. Every saved value is written when it is set,
  /// so the settings are already on disk; the store closes with the application.
  void LeaveGame();

  void start() override;
  void update() override;
  void fields(ef::FieldVisitor& v) override;

 private:
  ef::Sequence AutoLoad();
};

/// One free hint per installation ("giveOneHintFree" 0 → 1, "HintValue" + 1). True when given.
bool giveFirstHint();

class MenuKnob : public ef::Draggable {
 public:
  EF_COMPONENT(MenuKnob)
  MainMenu* _script = nullptr;
  /// The two ends of the track (minX left of maxX); only their x counts.
  ef::Object* minX = nullptr;
  ef::Object* maxX = nullptr;
  bool isPointerDown = false;
  bool isVibrating = false;

  /// Stops following the pointer for good, and a release no longer puts the knob back (the
  /// automatic slide and the end of the track).
  void lockForPlay();

  void onPointerDown(const ef::PointerEvent& e) override;
  void onPointerUp(const ef::PointerEvent& e) override;
  void onTriggerEnter(ef::Collider& other) override;
  void update() override;
  void onDisable() override;
  void fields(ef::FieldVisitor& v) override;

 protected:
  ef::Vec2 dragTarget(const ef::PointerEvent& e) const override;

 private:
  void setAnimatorEnabled(bool on);
  void stopVibration();
  ef::MoveWatch watch_;  ///< the buzz follows visible movement, not the drag's tiny tail
  bool reachedEnd_ = false;
};

}  // namespace everyfix
