// The burning building: the level root. Fire burns in some windows of a block of flats, a monkey
// trapped behind each flame, while a siren wails. The player takes the fire hose and sweeps its
// jet over the flames: a flame under the jet shrinks and goes out, one the jet leaves grows back.
// When the last flame is out the water stops, the monkeys climb onto their sills and jump for
// joy, and the run ends (1 s later in the main sequence; scenario play restarts 2.5 s later).
//
// Which windows burn is drawn each visit: a remainder r, and every window whose place in
// `fireWindows` leaves r when divided by 3. r is drawn from the remainders that pick at least one
// window, so a building of one or two windows still has a fire to put out.
//
// Traps:
//  - The windows are inactive in the template; only the chosen ones wake (and start flickering
//    and crackling).
//  - The ending runs once: `levelCleared()` after the first call does nothing.
#pragma once

#include <vector>

#include "core/level.h"
#include "engine/audio.h"
#include "engine/particles.h"
#include "engine/random.h"

namespace everyfix {

class Level36 : public Level {
 public:
  EF_COMPONENT(Level36)
  int count = 0;                ///< flames put out
  bool isDragWaterGun = true;   ///< the hose may be used
  ef::ParticleSystem* waterSpray = nullptr;
  ef::AudioSource* waterGunSound = nullptr;
  std::vector<ef::Object*> fireWindows;     ///< every window that can burn
  std::vector<ef::Object*> curFireWindows;  ///< the windows burning this visit
  float completeDelay = 1.0f;   ///< seconds from the last flame to the completion (main sequence)
  float resetDelay = 2.5f;      ///< seconds from the last flame to the restart (scenario play)

  void start() override;
  void fields(ef::FieldVisitor& v) override;

  /// Chooses and lights this visit's windows; reports the one design.
  void ResetWindow();
  /// The last flame is out: ends the run once.
  void levelCleared();
  void ResetLevel() { ResetLevelWithAd(); }

  /// The remainder of this visit: 0..2, but never one that picks no window of `windowCount`.
  static int pickRemainder(int windowCount, ef::Random& random);
};

}  // namespace everyfix
