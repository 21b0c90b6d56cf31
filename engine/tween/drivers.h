// The kinds of value a tween writes. Each reads its start value in `begin` (when the tween
// starts) and writes start + change × fraction, adding whole changes for incremental loops.
#pragma once

#include <functional>
#include <vector>

#include "engine/tween/record.h"

namespace ef::detail {

/// A float through a getter and a setter (rotations, alpha, fill, volume, one axis...).
struct FloatDriver : TweenDriver {
  std::function<float()> get;
  std::function<void(float)> set;
  float to = 0, start = 0, change = 0;
  bool angle = false;  // rotations: the shortest way unless relative or Beyond360
  void begin(TweenRec& r) override;
  void apply(TweenRec& r, float eased, float raw, int loop) override;
  float distance() const override;
};

/// A vector through a getter and a setter. With `axis` 0 or 1 only that component is written, so
/// an x tween and a y tween on one object run side by side.
struct VecDriver : TweenDriver {
  std::function<Vec2()> get;
  std::function<void(Vec2)> set;
  Vec2 to{}, start{}, change{};
  int axis = -1;
  void begin(TweenRec& r) override;
  void apply(TweenRec& r, float eased, float raw, int loop) override;
  float distance() const override;
};

struct ColorDriver : TweenDriver {
  HasColor* target = nullptr;
  Color to{}, start{};
  void begin(TweenRec& r) override;
  void apply(TweenRec& r, float eased, float raw, int loop) override;
};

/// Parabolic hops on top of a straight (eased) travel.
struct JumpDriver : TweenDriver {
  Object* obj = nullptr;
  bool local = false;
  Vec2 to{}, start{}, change{};
  float power = 1;
  int jumps = 1;
  void begin(TweenRec& r) override;
  void apply(TweenRec& r, float eased, float raw, int loop) override;
  float distance() const override { return change.length(); }
};

/// A shake: kicks precomputed when it starts, travelled through linearly by the eased fraction.
struct ShakeDriver : TweenDriver {
  Object* obj = nullptr;
  bool rotation = false;
  Vec2 strength{};
  int vibrato = 10;
  float randomness = 90;
  bool fadeOut = true;
  bool hasRest = false;  // rest value taken over from the shake this one replaced
  Vec2 restPos{};
  float restAngle = 0;
  std::vector<Vec2> kicks;  // offsets from the rest value; the last one is zero
  float duration = 0;
  void begin(TweenRec& r) override;
  void apply(TweenRec& r, float eased, float raw, int loop) override;
};

/// Catmull-Rom path through the start position and the way points, at constant speed.
struct PathDriver : TweenDriver {
  Object* obj = nullptr;
  std::vector<Vec2> points;  // way points, start excluded
  int resolution = 10;
  std::vector<Vec2> knots;   // start + way points
  std::vector<float> table;  // arc length at each sample: resolution samples per segment
  void begin(TweenRec& r) override;
  void apply(TweenRec& r, float eased, float raw, int loop) override;
  float distance() const override { return table.empty() ? 0 : table.back(); }
  Vec2 at(float u) const;  // u in 0..segments
};

}  // namespace ef::detail
