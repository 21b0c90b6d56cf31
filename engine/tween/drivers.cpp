/*
 * Computes what each kind of tween writes to its target. begin() runs first and captures the start
 * and the change, or the kicks, or the path's length table. apply() then derives the value from
 * that stored state and the fraction it is given, not from the previous frame, so frame size adds
 * no drift. The loop number adds whole changes on top, except for shakes and paths, which ignore
 * it.
 */
#include "engine/tween/drivers.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"

namespace ef::detail {

void FloatDriver::begin(TweenRec& r) {
  start = get();
  // A relative turn keeps its full size, so 720 makes two turns even in Shortest mode.
  if (r.relative) {
    change = to;
  } else if (angle && r.rotateMode == RotateMode::Shortest) {
    change = deltaAngle(start, to);  // 350° → 10° turns +20°, not −340°
  } else {
    change = to - start;
  }
}

// Start 10, change 5, loop 2 and eased 0.5 give 22.5.
void FloatDriver::apply(TweenRec&, float eased, float, int loop) {
  set(start + change * (float(loop) + eased));
}

float FloatDriver::distance() const { return std::fabs(change); }

void VecDriver::begin(TweenRec& r) {
  start = get();
  change = (r.relative ? start + to : to) - start;
  // Cleared so that distance() measures only the driven axis.
  if (axis == 0) change.y = 0;
  if (axis == 1) change.x = 0;
}

void VecDriver::apply(TweenRec&, float eased, float, int loop) {
  Vec2 v = start + change * (float(loop) + eased);
  if (axis >= 0) {
    Vec2 cur = get();
    (axis == 0 ? cur.x : cur.y) = axis == 0 ? v.x : v.y;
    v = cur;
  }
  set(v);
}

float VecDriver::distance() const { return change.length(); }

void ColorDriver::begin(TweenRec&) { start = target->color(); }

void ColorDriver::apply(TweenRec&, float eased, float, int loop) {
  float k = float(loop) + eased;
  target->setColor({start.r + (to.r - start.r) * k, start.g + (to.g - start.g) * k,
                    start.b + (to.b - start.b) * k, start.a + (to.a - start.a) * k});
}

void JumpDriver::begin(TweenRec& r) {
  start = local ? obj->localPosition() : obj->position();
  change = (r.relative ? start + to : to) - start;
}

void JumpDriver::apply(TweenRec&, float eased, float raw, int loop) {
  Vec2 p = start + change * (float(loop) + eased);
  int n = std::max(1, jumps);
  // Two jumps with power 3 at raw 0.25: s is 0.5, frac 0.5 and the lift 3.
  float s = raw * float(n);
  float frac = raw >= 1 ? 0 : s - std::floor(s);
  p.y += power * 4 * frac * (1 - frac);  // peak `power` halfway through each hop
  local ? obj->setLocalPosition(p) : obj->setPosition(p);
}

void ShakeDriver::begin(TweenRec& r) {
  if (!hasRest) {
    restPos = obj->localPosition();
    restAngle = obj->localRotation();
  }
  duration = r.dur;
  Random& rng = Engine::current().random();
  // At least two, since the decay divides by n - 1. The last kick stays zero to bring the object
  // back to rest: vibrato 10 over 0.5 s gives five, with decay 1, 0.75, 0.5, 0.25, then the zero
  // one.
  int n = std::max(2, static_cast<int>(std::lround(float(vibrato) * duration)));
  kicks.assign(n, Vec2{});
  float a = rng.range(0.0f, 360.0f);
  float sign = rng.value() < 0.5f ? -1.0f : 1.0f;
  float rnd = std::clamp(randomness, 0.0f, 180.0f);
  for (int i = 0; i < n - 1; ++i) {
    float decay = fadeOut ? float(n - 1 - i) / float(n - 1) : 1.0f;
    if (rotation) {
      // Each kick swings the other way; randomness trims its size by up to half.
      float trim = 1.0f - 0.5f * rng.value() * (rnd / 180.0f);
      kicks[i] = {sign * strength.x * decay * trim, 0};
      sign = -sign;
    } else {
      Vec2 dir{std::cos(a * kDegToRad), std::sin(a * kDegToRad)};
      kicks[i] = dir * strength * decay;
      a += 180.0f + rng.range(-rnd, rnd);  // roughly back where it came from
    }
  }
}

void ShakeDriver::apply(TweenRec&, float eased, float, int) {
  const int n = static_cast<int>(kicks.size());
  float x = eased * float(n);
  int i = static_cast<int>(std::floor(x));
  Vec2 off{};
  // At eased 1 the index equals n and the offset stays zero, so the shake ends exactly at rest.
  if (i < n && i >= 0) {
    Vec2 from = i == 0 ? Vec2{} : kicks[i - 1];
    off = Vec2::lerp(from, kicks[i], x - float(i));
  }
  if (rotation) {
    obj->setLocalRotation(restAngle + off.x);
  } else {
    obj->setLocalPosition(restPos + off);
  }
}

void PathDriver::begin(TweenRec&) {
  knots.clear();
  knots.push_back(obj->position());
  knots.insert(knots.end(), points.begin(), points.end());
  // table[i] is the length travelled up to u = i / res, where u counts segments.
  table.assign(1, 0.0f);
  const int segs = static_cast<int>(knots.size()) - 1;
  const int res = std::max(1, resolution);
  Vec2 prev = knots[0];
  for (int i = 1; i <= segs * res; ++i) {
    Vec2 p = at(float(i) / float(res));
    table.push_back(table.back() + Vec2::distance(prev, p));
    prev = p;
  }
}

Vec2 PathDriver::at(float u) const {
  const int segs = static_cast<int>(knots.size()) - 1;
  if (segs < 1) return knots.empty() ? Vec2{} : knots[0];
  // The path's end, u = segs, falls in the last segment with t = 1.
  int s = std::clamp(static_cast<int>(std::floor(u)), 0, segs - 1);
  float t = std::clamp(u - float(s), 0.0f, 1.0f);
  Vec2 p1 = knots[s], p2 = knots[s + 1];
  // Mirrored phantom points at the ends keep the first and last segments straight-ish.
  Vec2 p0 = s > 0 ? knots[s - 1] : p1 * 2 - p2;
  Vec2 p3 = s + 2 <= segs ? knots[s + 2] : p2 * 2 - p1;
  float t2 = t * t, t3 = t2 * t;
  return (p1 * 2 + (p2 - p0) * t + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * t2 +
          (p1 * 3 - p0 - p2 * 3 + p3) * t3) * 0.5f;
}

void PathDriver::apply(TweenRec& r, float eased, float, int) {
  if (table.size() < 2) return;
  const int res = std::max(1, resolution);
  float d = std::clamp(eased, 0.0f, 1.0f) * table.back();
  // Finds the sample interval holding d: with table 0, 2, 5 and d 3, i becomes 1 and u about 1.33
  // / res. The clamp keeps i + 1 inside the table when d is the full length.
  size_t i = std::upper_bound(table.begin(), table.end(), d) - table.begin();
  i = std::clamp<size_t>(i, 1, table.size() - 1) - 1;
  float len = table[i + 1] - table[i];
  float u = (float(i) + (len > 1e-9f ? (d - table[i]) / len : 0.0f)) / float(res);
  obj->setPosition(at(u));
  if (r.orient) {
    // The direction comes from points a quarter sample to each side, cut off at the path's ends; a
    // near-zero one leaves the rotation alone.
    float e = 0.25f / float(res);
    Vec2 dir = at(std::min(u + e, float(knots.size() - 1))) - at(std::max(u - e, 0.0f));
    if (dir.lengthSquared() > 1e-12f)
      obj->setRotation(std::atan2(dir.y, dir.x) * kRadToDeg + r.orientOffset);
  }
}

}  // namespace ef::detail
