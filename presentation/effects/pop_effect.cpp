#include "presentation/effects/pop_effect.h"

#include "engine/engine.h"
#include "engine/fields.h"

namespace everyfix {

namespace {
constexpr float kGrowth = 1.1f;
constexpr float kPause = 0.5f;  // seconds before every second pulse with consider_own_scale
}  // namespace

void PopEffect::start() {
  org_scale_value = object().localScale().x;
  if (autoAnimate) Start_Animation();
}

void PopEffect::Start_Animation() {
  pulse_.kill();
  pulse();
}

void PopEffect::pulse() {
  // A pulse of no length shows nothing, and restarting it from its own end at the same moment
  // would never let the frame finish.
  if (!(time > 0)) {
    pulse_ = {};
    ef::logLine("PopEffect on " + object().path() + ": time must be above 0, not pulsing");
    return;
  }
  ef::Object* o = gameObject();
  ef::Ref<PopEffect> self = this;
  // Each pulse starts the next from its own end rather than looping one tween: the grow target and
  // the pause change from one pulse to the next. Each step starts at the exact end of the last.
  if (consider_own_scale) {
    const float s = o->localScale().x * kGrowth;
    pulse_ = ef::tween::scale(o, ef::Vec2{s, s}, time).delay(delayTime).onComplete([self] {
      PopEffect* p = self.get();
      if (!p) return;
      const float back = p->org_scale_value;
      p->pulse_ = ef::tween::scale(p->gameObject(), ef::Vec2{back, back}, p->time).onComplete([self] {
        PopEffect* q = self.get();
        if (!q) return;
        if (q->delayTime == 0) q->delayTime = kPause;
        else if (q->delayTime == kPause) q->delayTime = 0;
        q->pulse();
      });
    });
  } else {
    pulse_ = ef::tween::scale(o, kGrowth, time).onComplete([self] {
      PopEffect* p = self.get();
      if (!p) return;
      p->pulse_ = ef::tween::scale(p->gameObject(), 1.0f, p->time).onComplete([self] {
        if (PopEffect* q = self.get()) q->pulse();
      });
    });
  }
}

void PopEffect::Stop_Animation() {
  ef::tween::killAll(gameObject());
  pulse_ = {};
  if (hasRestoredSize) return;
  object().setLocalScale({1, 1});
  hasRestoredSize = true;
}

void PopEffect::fields(ef::FieldVisitor& v) {
  v.field("time", time);
  v.field("consider_own_scale", consider_own_scale);
  v.field("autoAnimate", autoAnimate);
  v.field("org_scale_value", org_scale_value);
  v.field("delayTime", delayTime);
  v.field("hasRestoredSize", hasRestoredSize);
}

EF_REGISTER_COMPONENT(PopEffect);

}  // namespace everyfix
