// Rocking cradle. A baby cries in a cradle that hangs from a stand: its mouth pulses and a crying
// sign flickers above it. The player rocks the cradle by holding a finger on it: a finger on the
// left half of the screen pushes it one way, on the right half the other way. Each time the
// swinging cradle reaches the star beside it, it is counted; on the fifth time the baby falls
// asleep, a lullaby plays, a sleep sign floats up, and the level is cleared a few seconds later.
// Scenario play changes the cradle and the baby's faces from play to play (the design cycle).
#pragma once

#include <vector>

#include "core/level.h"
#include "engine/render.h"

namespace everyfix {

class Level32 : public Level {
 public:
  EF_COMPONENT(Level32)

  ef::SpriteRenderer* cradle = nullptr;  ///< the basket and its ropes
  ef::SpriteRenderer* cradleChild = nullptr;  ///< the baby in its blanket
  ef::SpriteRenderer* cradleInner = nullptr;  ///< the lining behind the baby
  ef::SpriteRenderer* cryFace = nullptr;
  ef::SpriteRenderer* happyFaceFace = nullptr;
  std::vector<ef::SpriteHandle> allCradle, allCradleChild, allCradleInner, allCryFace, allHappyFaceFace;
  float completeDelay = 4.5f;  ///< simple arrangement: seconds from falling asleep to the completion
  float resetDelay = 4.0f;     ///< scenario play: seconds from falling asleep to the restart

  void start() override;
  void fields(ef::FieldVisitor& v) override;

  /// Scenario play: the next design's pictures on the five renderers.
  void ChangeCradles();
  /// The baby fell asleep: the completion (simple) or the restart (scenario), after their delays.
  /// Only the first call does anything.
  void levelCleared();
  void ResetLevel();
  void ShowLevelCompleteDialogue() override { Level::ShowLevelCompleteDialogue(); }

 private:
  bool clearing_ = false;
};

}  // namespace everyfix
