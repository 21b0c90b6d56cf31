// The corked bottle: a bottle stands on the party table with its cork in; the player pulls the
// cork straight up (Level42CorkDrag) until it pops. Then the cork shoots up out of sight from
// where it was, the drink fizzes out and the level is cleared at once (scenario play restarts
// after `resetDelay`).
//
// The level root carries this component. Each design is a bottle with its own pulled cork under
// `allLevels`, and its own flying cork in `allCorks` (hidden until the pop). Scenario play shows
// the next design on every visit.
#pragma once

#include <vector>

#include "core/level.h"
#include "engine/audio.h"
#include "engine/particles.h"

namespace everyfix {

class Level42 : public Level {
 public:
  EF_COMPONENT(Level42)

  ef::Object* cork = nullptr;          ///< the flying cork of the design on show
  ef::ParticleSystem* par = nullptr;   ///< the spray from the bottle's mouth
  ef::AudioSource* liqSound = nullptr;  ///< the drink fizzing out
  ef::AudioSource* gasSound = nullptr;  ///< the pop
  std::vector<ef::Object*> allLevels;   ///< the bottle designs; one is shown at a time
  std::vector<ef::Object*> allCorks;    ///< per design: its flying cork
  float flightHeight = 10;  ///< world y the flying cork rises to (out of sight)
  float flightTime = 1;     ///< seconds of that flight
  float resetDelay = 2.5f;  ///< scenario play: seconds from the pop to the restart

  /// Scenario play: shows the next design once per visit.
  void onEnable() override;
  /// Shows the next design and takes its flying cork. Returns the design shown.
  int ChangeShirts();
  /// The cork popped out at world position `pos` (with `angle` degrees): the flying cork takes
  /// over there, the spray and the sounds start, and the run ends once (later calls do nothing).
  void MakeTissueOut(ef::Vec2 pos, float angle = 0);
  void ResetLevel() { ResetLevelWithAd(); }
  void ShowLevelCompleteDialogue() override { Level::ShowLevelCompleteDialogue(); }
  /// The design on show (-1 while the template's own is).
  int design() const { return design_; }

  void fields(ef::FieldVisitor& v) override;

 private:
  int design_ = -1;
};

}  // namespace everyfix
