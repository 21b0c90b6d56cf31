// The bottle opener: capped bottles ride a conveyor under an opener, one every `TimeGap` seconds.
// A tap anywhere on the level strikes the opener down for a tenth of a second (Level24Opener); a
// closed bottle whose neck is under it loses its cap, which spins away, and fizzes
// (Level24Bottle). In the main sequence the tenth opened bottle clears the level; in scenario play
// the conveyor runs on as a toy, and a bottle opened while the restart-pacing flag is up restarts
// the level. Bottles that reach the end of the belt go (Level24End).
//
// Traps:
//  - The four designs take turns; the design report goes once a visit, when the first round of
//    four has been sent, not every four bottles for as long as the level runs.
//  - A bottle leaving the belt is destroyed after the physics events of its step (the scene
//    defers it) and its ride dies with it.
#pragma once

#include <string>
#include <vector>

#include "core/level.h"
#include "engine/scene_file.h"
#include "engine/sequence.h"

namespace everyfix {

class Level24 : public Level {
 public:
  EF_COMPONENT(Level24)

  std::vector<std::string> bottles;      ///< the four bottle templates (asset paths), in turn
  ef::Object* bottlesContainer = nullptr;  ///< parent of the bottles on the belt
  ef::Object* bottleInitPos = nullptr;   ///< start of the belt; its local scale is the bottles'
  ef::Object* bottleFinalPos = nullptr;  ///< end of the belt
  int index = 0;                         ///< the next template
  float TimeGap = 1.0f;                  ///< seconds between bottles
  float rideTime = 5.0f;                 ///< seconds from the start of the belt to its end
  ef::Object* _bottleClone = nullptr;    ///< the bottle sent last

  /// Sends the next bottle onto the belt now; returns it (null when its template is broken).
  ef::Object* SpawnBottle();
  void ShowLevelCompleteDialogue() override;

  void start() override;
  void fields(ef::FieldVisitor& v) override;

 private:
  ef::Sequence conveyor();
  std::vector<ef::SceneFile> templates_;
  bool designReported_ = false;
};

}  // namespace everyfix
