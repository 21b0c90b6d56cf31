// The screwdriver: three screws hang half out of the underside of a wall shelf and a screwdriver
// lies on the floor. The player picks the screwdriver up (it turns upright, weightless), brings
// its tip to a screw and holds it there: it locks on and turns the screw in (Level28_Screw) until
// the head is flush, then lets go of the screw and stays in the hand. Let go, it falls (gravity 4)
// and clatters on the floor. When every screw is home the level is cleared; in scenario play the
// shelf then slides off to the left and the level restarts.
//
// No designs.
#pragma once

#include <vector>

#include "core/level.h"
#include "engine/audio.h"

namespace everyfix {

class Level28_Screw;
class Level28_ScrewDriver;

class Level28_ScrewLevel : public Level {
 public:
  EF_COMPONENT(Level28_ScrewLevel)
  static constexpr float kSlideDistance = 1080;  ///< reference pixels the shelf slides off
  static constexpr float kSlideTime = 2;         ///< seconds of that slide
  static constexpr float kResetDelay = 2.1f;     ///< scenario play: seconds from the win to the restart

  Level28_ScrewDriver* _driver = nullptr;  ///< found among the children on start
  bool isWin = false;
  std::vector<Level28_Screw*> _Screws;
  ef::AudioSource* ScrewDriverPickAudio = nullptr;
  ef::AudioSource* ScrewDriverDropAudio = nullptr;
  /// Loops from the start at volume 0; the turning sets its volume to 1 and back.
  ef::AudioSource* ScrewRotatingAudio = nullptr;
  ef::AudioSource* ScrewRotateCompleteSound = nullptr;
  std::vector<ef::Object*> movingObjects;  ///< what slides off after a win in scenario play

  /// True once every screw is home (no screws: never).
  bool CheckCondition() const;
  void PlayPickSound() { playSound(ScrewDriverPickAudio); }
  void PlayDropSound() { playSound(ScrewDriverDropAudio); }
  void PlayRoateEndSound() { playSound(ScrewRotateCompleteSound); }
  /// The turning sound on (when sounds are on) or off.
  void SetRotatingVolume(bool on);
  /// Every screw is home: the ending, once a run.
  void levelCleared();
  void ResetLevel() { ResetLevelWithAd(); }

  void start() override;
  void update() override;
  void fields(ef::FieldVisitor& v) override;
};

}  // namespace everyfix
