// The light switch: a dark room at night and a switch on the wall. Pressing the switch swaps the
// "off" objects for the "on" ones (the darkness for the warm light, the rocker down for up, the
// dark lamp for a lit one) and the night sound for the light sound.
//
// Main sequence: the first press clears the level and the switch stops taking presses.
// Scenario play: the switch toggles for ever. Every light-off restarts the level while the
// restart-pacing flag is up, else the room stays and the lamp moves on to its next design.
// A row of three scenarios (row variant A, switched in place) picks the lamp: the ceiling bulb
// (scenario 0, several lit designs), the desk lamp (1) and the standing lamp (2); 1 and 2 open
// for good once a rewarded video has been watched.
//
// Traps:
//  - Entry 2 of OnObjects / OffObjects is the lamp on show and is replaced by code; the template
//    fills it with the scenario-0 lamps so the main sequence shows them as they are.
//  - Both lists must be of equal length (the shorter one bounds what is toggled).
#pragma once

#include <memory>
#include <vector>

#include "core/level.h"
#include "core/scenario_row.h"
#include "engine/audio.h"
#include "engine/button.h"

namespace everyfix {

class Level1 : public Level {
 public:
  EF_COMPONENT(Level1)

  /// Shown with the light on / off, pairwise; entry 2 of each is the lamp.
  std::vector<ef::Object*> OnObjects, OffObjects;
  ef::Button* btn = nullptr;  ///< the light switch
  bool isOnState = false;
  ef::AudioSource* nightSound = nullptr;  ///< looping crickets while the room is dark
  ef::AudioSource* btnOnSound = nullptr;  ///< the switch's click, both ways
  ef::AudioSource* lightOnSound = nullptr;  ///< looping warm hum while the light is on
  ef::Object* offBulbSimple = nullptr;  ///< the dark ceiling lamp (scenario 0)
  std::vector<ef::Object*> allBulbs;    ///< the lit ceiling lamps, one per design
  ef::Object* offBulbRew_1 = nullptr;
  ef::Object* onBulbRew_1 = nullptr;
  ef::Object* offBulbRew_2 = nullptr;
  ef::Object* onBulbRew_2 = nullptr;
  /// Presentation only: the glow around the lit lamp grows from this scale when the light comes
  /// on, over `glowPopTime` seconds.
  float glowPopFrom = 0.85f;
  float glowPopTime = 0.35f;
  /// The halo round the switch in the dark breathes between 1 and this scale, one way per period.
  float haloPulseScale = 1.1f;
  float haloPulseTime = 0.8f;
  ef::Object* switchHalo = nullptr;

  /// Bound to the switch.
  void OnClickSwitch();
  /// Bound to the scenario buttons 0, 1, 2 (the row binds them itself).
  void SelectGameScenario(int num);
  /// The reward of a watched scenario video.
  void _OpenOnReward();
  void ChangeGameScenario(int num);
  /// Scenario 0's next design: the next lit ceiling lamp, reported as a design event.
  void ChangeBulbs();
  /// The scenario whose video is being watched.
  int temp() const { return row_ ? row_->temp : 0; }

  void awake() override;
  void start() override;
  void onEnable() override;
  void fields(ef::FieldVisitor& v) override;

 private:
  void swapScenario(int to);
  /// Puts `on` / `off` into entry 2 and shows the one the light calls for; the lamps they
  /// replace are hidden first.
  void setLamp(ef::Object* on, ef::Object* off);
  void showLight(bool on);
  void popGlow();

  std::unique_ptr<ScenarioRow> row_;
};

}  // namespace everyfix
