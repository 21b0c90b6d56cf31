// The match head, a trigger. Every entry of the matchbox's striking strip (an object named
// "MatchBox") is a strike: sparks, and a strike sound that alternates between one of two random
// scratches and a low one. The fourth strike lights the match and switches the strip off.
//
// A burning head warms whatever candle (tag "candle") it touches, every physics step: the
// candle's picture gains 0.05 of alpha, and at full alpha the candle lights (its collider goes
// off, so it counts once). The seventh candle burns the match out and starts the party.
//
// Traps:
//  - Alpha steps of 0.05f add up to a hair above or below 1 depending on the start: anything
//    within 1e-4 of 1 counts as full, so a candle never needs an extra step.
//  - A burnt-out match is out: it warms nothing, so a candle past the seventh never ends the run
//    a second time.
//  - The strike toggle only flips while sounds are on, as the scratch it picks.
//  - A press on the head takes the match it belongs to (the head's collider lies over the stick's).
#pragma once

#include <vector>

#include "engine/audio.h"
#include "engine/component.h"
#include "engine/physics.h"
#include "engine/render.h"

namespace everyfix {

class Level14;
class Level14MatchStick;

class Level14MatchTrigger : public ef::Component {
 public:
  EF_COMPONENT(Level14MatchTrigger)
  static constexpr int kStrikesToLight = 4;
  static constexpr int kCandlesToWin = 7;
  static constexpr float kWarmStep = 0.05f;  ///< alpha a candle gains per physics step
  static constexpr float kFullAlpha = 1 - 1e-4f;

  Level14* _script = nullptr;
  Level14MatchStick* stick = nullptr;
  int matchBoxColliderCounter = 0;  ///< strikes so far
  int candlesCounter = 0;           ///< candles lit so far
  bool hasBeenLitUp = false;        ///< the match burns
  std::vector<ef::AudioSource*> matchStickStrikeSounds;  ///< the first two are the random scratches
  ef::AudioSource* matchStickStrikeLow = nullptr;
  int matchSoundCounter = 0;        ///< 1: the next strike is the low one
  ef::AudioSource* candleFireSound = nullptr;
  ef::AudioSource* candleBgSound = nullptr;
  ef::AudioSource* matchStickFireSound = nullptr;  ///< scene data only; nothing plays it
  ef::SpriteHandle burntMatchStickSp;
  float flameScale = 2;      ///< a flame's scale once lit
  float flameTime = 0.25f;   ///< seconds a flame takes to grow or die

  /// True once the seventh candle burnt the match out.
  bool burntOut() const { return burntOut_; }

  void onTriggerEnter(ef::Collider& other) override;
  void onTriggerStay(ef::Collider& other) override;
  void onPointerDown(const ef::PointerEvent& e) override;
  void onPointerDrag(const ef::PointerEvent& e) override;
  void onPointerUp(const ef::PointerEvent& e) override;
  void fields(ef::FieldVisitor& v) override;

 private:
  void strike(ef::Collider& strip);
  void playStrikeSound();
  void warm(ef::Collider& candle);
  void light(ef::Object& candle, ef::Collider& collider);
  void burnOut();
  void play(ef::AudioSource* s) const;
  bool burntOut_ = false;
};

}  // namespace everyfix
