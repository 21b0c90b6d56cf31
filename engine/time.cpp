/*
 * Advances the engine's clock one frame at a time and hands out the physics steps that fall due.
 * beginFrame feeds scaled time into the accumulator, and takeFixedSteps afterwards draws it down
 * in whole steps. A MomentScope overrides what now() or nowUnscaled() reports while it lives,
 * leaving the frame's own time untouched. The static Time functions forward to the running
 * engine's clock.
 */
#include "engine/time.h"

#include "engine/engine.h"

namespace ef {

void Clock::beginFrame(double unscaledDt) {
  if (unscaledDt < 0) unscaledDt = 0;
  unscaledDeltaTime_ = static_cast<float>(unscaledDt);
  unscaledTime_ += unscaledDt;
  double scaled = unscaledDt * timeScale_;
  deltaTime_ = static_cast<float>(scaled);
  time_ += scaled;
  fixedAccumulator_ += scaled;
  ++frameCount_;
}

int Clock::takeFixedSteps() {
  // A tiny tolerance so that 0.02 s of accumulated float noise still yields its step.
  constexpr double kStep = kFixedDeltaTime;
  int n = 0;
  // From an empty accumulator, a 0.05 s frame yields two steps and carries about 0.01 s over; a
  // 0.5 s one stops at eight.
  while (fixedAccumulator_ + 1e-9 >= kStep && n < 8) {
    fixedAccumulator_ -= kStep;
    fixedTime_ += kStep;
    ++n;
  }
  if (n == 8 && fixedAccumulator_ > kStep) fixedAccumulator_ = 0;  // drop a hitch's backlog
  return n;
}

Clock::MomentScope::MomentScope(Clock& c, double moment, bool unscaled) : c_(c), unscaled_(unscaled) {
  // The flag is saved with the value so that nested scopes unwind to the outer moment, or to none.
  if (unscaled) {
    had_ = c.hasUnscaledMoment_;
    prev_ = c.unscaledMoment_;
    c.hasUnscaledMoment_ = true;
    c.unscaledMoment_ = moment;
  } else {
    had_ = c.hasMoment_;
    prev_ = c.moment_;
    c.hasMoment_ = true;
    c.moment_ = moment;
  }
}

Clock::MomentScope::~MomentScope() {
  if (unscaled_) {
    c_.hasUnscaledMoment_ = had_;
    c_.unscaledMoment_ = prev_;
  } else {
    c_.hasMoment_ = had_;
    c_.moment_ = prev_;
  }
}

float Time::deltaTime() { return Engine::current().clock().deltaTime(); }
float Time::unscaledDeltaTime() { return Engine::current().clock().unscaledDeltaTime(); }
double Time::time() { return Engine::current().clock().time(); }
double Time::unscaledTime() { return Engine::current().clock().unscaledTime(); }
float Time::timeScale() { return Engine::current().clock().timeScale(); }
void Time::setTimeScale(float s) { Engine::current().clock().setTimeScale(s); }
uint64_t Time::frameCount() { return Engine::current().clock().frameCount(); }

}  // namespace ef
