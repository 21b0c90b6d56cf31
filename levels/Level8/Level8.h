// The television with the wrong picture: the level root. It keeps the room's sounds, picks the room
// design in scenario play, and plays the happy ending once the antenna reports a clear picture.
#pragma once

#include <string>
#include <vector>

#include "core/level.h"
#include "engine/audio.h"

namespace everyfix {

class Level8 : public Level {
 public:
  EF_COMPONENT(Level8)
  ef::AudioSource* tvNoise = nullptr;       ///< the set's hiss, from the start to the fix
  ef::AudioSource* meowSound = nullptr;     ///< takes the clip of the design on show
  ef::AudioSource* morningSound = nullptr;  ///< the morning show's tune, once the picture is clear
  std::vector<ef::Object*> allLevels;       ///< the room designs; one is shown at a time
  std::vector<std::string> clips;           ///< meow recipe per design, same order as allLevels
  float resetDelay = 5.25f;                 ///< scenario play: seconds from the fix to the restart
  float catHop = 60;                        ///< reference pixels the cat hops when its show is back

  void start() override;
  void fields(ef::FieldVisitor& v) override;

  /// The antenna let go in the sweet spot. Ends the run once (later calls do nothing).
  void PictureFixed();
  /// The ending: the hiss stops, the cat and the show are heard; the simple arrangement moves on
  /// through the base, scenario play restarts after `resetDelay`.
  void ShowLevelCompleteDialogue() override;
  void ResetLevel() { ResetLevelWithAd(); }
  /// Scenario play: shows the next design and gives the meow its clip. Returns the design shown.
  int Change();
  /// The design on show (-1 before any).
  int design() const { return design_; }

 private:
  void hop();
  int design_ = -1;
};

}  // namespace everyfix
