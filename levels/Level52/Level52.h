// The corn cob: a cob half wrapped in two husk leaves over a bowl. The player bends each leaf
// back until it tears off (Level52Leaf), and plucks the kernels one by one (Level52Corn): each
// plucked kernel drops into the bowl. The kernels under the leaves (`blockedCorn`) cannot be
// taken until both leaves are off. Sixty-three plucked kernels clear the level.
//
// A leaf counts the moment it tears off, not at its release: a torn leaf flies off and is gone
// half a second later, and a finger still on it then may never deliver a release, which left the
// covered kernels locked for good.
//
// The level root carries this component; scenario play reports its one design.
#pragma once

#include <string>
#include <vector>

#include "core/level.h"
#include "engine/animator.h"
#include "engine/audio.h"
#include "engine/clip_set.h"

namespace everyfix {

class Level52Corn;

class Level52 : public Level {
 public:
  EF_COMPONENT(Level52)

  std::vector<Level52Corn*> blockedCorn;  ///< kernels under the leaves: locked until both are off
  int leafCounter = 0;                    ///< leaves torn off
  int cornSeedCounter = 0;                ///< kernels plucked
  int kernelsToWin = 63;
  bool leaf1Removed = false, leaf2Removed = false;
  ef::Animator* corn = nullptr;               ///< the cob's wiggle, played on a bend or a pluck
  ef::AudioSource* cornSource = nullptr;      ///< a kernel's pop
  std::vector<std::string> cornSound;         ///< the pops (recipe paths), one at random a press
  ef::AudioSource* cornStretchSound = nullptr;  ///< the creak while a kernel is pulled
  float completeDelay = 0;  ///< main sequence: seconds from the last kernel to the completion
  float resetDelay = 1;     ///< scenario play: seconds from the last kernel to the restart

  void start() override;
  /// A leaf tore off: counted once per leaf; the second frees the covered kernels.
  void leafRemoved(int leafNumber);
  /// A plucked kernel was let go: counted; the last one clears the level.
  void kernelPlucked();
  /// Plays the cob's wiggle unless it is playing.
  void wiggle();
  /// Puts a random pop on the kernels' source.
  void pickPop();
  void levelCleared();
  void ResetLevel() { ResetLevelWithAd(); }
  void ShowLevelCompleteDialogue() override { Level::ShowLevelCompleteDialogue(); }
  /// True once the covered kernels can be taken.
  bool unlocked() const { return leafCounter >= 2; }

  void fields(ef::FieldVisitor& v) override;

 private:
  void lockBlocked(bool locked);
  ef::ClipSet pops_;
};

}  // namespace everyfix
