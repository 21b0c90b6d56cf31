// The birthday cake: the level root. A cake with seven unlit candles, a matchbox and a match.
// Struck four times along the matchbox, the match burns; held against a candle, it warms the
// candle up until it lights. With the seventh candle alight the match burns out and the party
// starts: the cake settles back, the banner shows, confetti and fireworks go up and the song
// plays. 6 s after the seventh candle the run ends (the simple arrangement moves on; scenario
// play restarts half a second later with the next cake).
//
// Traps:
//  - The party runs once a visit: `levelCleared()` after the first call does nothing.
//  - Every sound goes through playSound (the sound setting).
#pragma once

#include <vector>

#include "core/level.h"
#include "engine/audio.h"
#include "engine/particles.h"
#include "engine/render.h"

namespace everyfix {

class Level14 : public Level {
 public:
  EF_COMPONENT(Level14)
  ef::Object* cakeParent = nullptr;   ///< the cake with its candles
  ef::Object* banner = nullptr;       ///< hidden until the party
  ef::ParticleSystem* confetti = nullptr;  ///< with the fireworks below it
  ef::AudioSource* birthdaySound = nullptr;
  ef::AudioSource* fireworkSound = nullptr;
  ef::Image* cakeRend = nullptr;
  std::vector<ef::SpriteHandle> candles;  ///< one cake picture per design
  int counter = 0;                        ///< scene data; nothing reads it
  float cakeSettle = 0.8f;                ///< the cake's scale once the party starts

  void onEnable() override;
  void fields(ef::FieldVisitor& v) override;

  /// Scenario play: shows the next cake. Returns the design shown (-1 without any).
  int ChangeCandles();
  /// The seventh candle is alight: starts the party (once a visit).
  void levelCleared();
  void ResetLevel() { ResetLevelWithAd(); }
  /// True from the seventh candle on.
  bool partyStarted() const { return partyStarted_; }
  int design() const { return design_; }

 private:
  ef::Sequence EndingAnim();
  int design_ = -1;
  bool designChosen_ = false;
  bool partyStarted_ = false;
};

}  // namespace everyfix
