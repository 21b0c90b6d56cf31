// A tween set up on an object (in code or in the scene file) that a level plays, pauses, rewinds
// and restarts: a machine shaking while a crank turns, a bank note sliding out.
//
// The tween is made when the component starts (or at the first control call before that); with
// `autoPlay` it plays at once, otherwise it waits paused and takes its start values only when it
// first plays. With `autoKill` false it stays after completing, so it can be rewound or restarted;
// with `autoKill` true a restart after the end builds it again from where the object is then.
// Traps: values are set before start (scene fields or code right after addComponent); changing
// them later needs `rebuild()`.
#pragma once

#include <functional>

#include "engine/component.h"
#include "engine/tween.h"

namespace ef {

class TweenAnimation : public Component {
 public:
  EF_COMPONENT(TweenAnimation)

  enum class Kind {
    Move, LocalMove, AnchorMove, Rotate, LocalRotate, Scale, Fade, Color, Fill,
    ShakePosition, ShakeRotation, Jump,
  };

  Kind kind = Kind::LocalMove;
  /// Object to animate; this component's object when null.
  Object* targetObject = nullptr;
  /// Moves, scales and jumps: the end value. Shakes: the strength (x alone for rotations).
  Vec2 endValue{};
  /// Rotations (degrees), fades (alpha), fills; jumps: the jump power.
  float endFloat = 0;
  Color endColor{};
  float duration = 1;  ///< seconds (a speed when `speedBased`)
  float delay = 0;     ///< seconds before it starts
  Ease ease = Ease::OutQuad;
  int loops = 1;  ///< −1 endless
  Loop loopType = Loop::Restart;
  bool relative = false;
  bool speedBased = false;
  bool autoPlay = true;
  bool autoKill = true;
  int vibrato = 10;         ///< shakes per second; jumps: the number of hops
  float randomness = 90;    ///< shakes, degrees
  bool fadeOut = true;      ///< shakes
  std::function<void()> onComplete;

  void play();
  void pause();
  /// Back to the start and paused.
  void rewind();
  /// Back to the start and playing.
  void restart();
  void complete();
  void kill();
  /// Drops the current tween and builds a new one from the fields.
  void rebuild();
  bool isPlaying() const { return tween_.isPlaying(); }
  Tween tween() const { return tween_; }

  void start() override;
  void onDestroy() override;
  void fields(FieldVisitor& v) override;

 private:
  Tween build();
  void ensure();
  Tween tween_;
  bool built_ = false;
};

}  // namespace ef
