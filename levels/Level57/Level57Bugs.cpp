/*
 * Sets up a fly's motion once, in start(), as endless tweens; way point positions are copied
 * there, so moving a marker later does not bend the route.
 */
#include "levels/Level57/Level57Bugs.h"

#include "engine/engine.h"
#include "engine/fields.h"

namespace everyfix {

void Level57Bugs::start() {
  ef::Random& random = ef::Engine::current().random();
  // 1. Each fly has its own pace.
  speed = random.range(minSpeed, maxSpeed);
  // 2. Its route.
  std::vector<ef::Vec2> wayPoints;
  // Empty slots are dropped first, so `arr` can be shorter than `paths`.
  for (ef::Object* p : paths)
    if (p) wayPoints.push_back(p->position());
  // With three points the picks come from 0..2, 1..2 and 2..2, so a route ends at the last way
  // point.
  arr = route(wayPoints, [&random](int lo, int hi) { return random.range(lo, hi); });
  // 3. Along it and back, for ever, at a constant speed.
  if (!arr.empty())
    flyTween = ef::tween::path(gameObject(), arr, speed, 10)
                   .speedBased()
                   .ease(ef::Ease::Linear)
                   .loops(-1, ef::Loop::Yoyo);
  if (wings) ef::tween::scaleY(wings, 0.35f, flapSeconds).ease(ef::Ease::Linear).loops(-1, ef::Loop::Yoyo);
}

void Level57Bugs::fields(ef::FieldVisitor& v) {
  v.field("paths", paths);
  v.field("pathSystem", pathSystem, {"CatmullRom"});
  v.field("speed", speed);
  v.field("minSpeed", minSpeed);
  v.field("maxSpeed", maxSpeed);
  v.field("wings", wings);
  v.field("flapSeconds", flapSeconds);
}

EF_REGISTER_COMPONENT(Level57Bugs);

}  // namespace everyfix
