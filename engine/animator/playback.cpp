// The animator's playback: transitions, moving through clip time, firing and delivering events.
#include <algorithm>
#include <cmath>

#include "engine/animator.h"

namespace ef {

namespace {
// A frame can jump over many passes of a short looping clip; past this many the rest are skipped
// (their events too), so a hitch cannot stall the frame.
constexpr int kMaxPassesPerStep = 1000;
constexpr int kMaxTransitionsPerStep = 8;
}  // namespace

// --- transitions -----------------------------------------------------------------------------

bool Animator::conditionsHold(const TransitionDef& t) const {
  for (auto& c : t.conditions) {
    int i = controller_->paramIndex(c.param);
    if (i < 0) return false;
    float v = params_[i];
    bool ok = false;
    switch (c.op) {
      case CondOp::If: ok = v != 0; break;
      case CondOp::IfNot: ok = v == 0; break;
      case CondOp::Greater: ok = v > c.threshold; break;
      case CondOp::Less: ok = v < c.threshold; break;
      case CondOp::Equals: ok = v == c.threshold; break;
      case CondOp::NotEquals: ok = v != c.threshold; break;
    }
    if (!ok) return false;
  }
  return true;
}

void Animator::consumeTriggers(const TransitionDef& t) {
  for (auto& c : t.conditions) {
    int i = controller_->paramIndex(c.param);
    if (i >= 0 && controller_->params()[i].type == ParamType::Trigger) params_[i] = 0;
  }
}

int Animator::takeConditionTransition() {
  const auto& states = controller_->states();
  for (auto& t : controller_->transitions()) {
    if (t.hasExitTime || t.conditions.empty()) continue;
    bool fromHere = t.from.empty() ? states[state_].name != t.to : states[state_].name == t.from;
    if (!fromHere || !conditionsHold(t)) continue;
    int to = controller_->stateIndex(t.to);
    if (to < 0) continue;
    consumeTriggers(t);
    enterState(to, t.offset);
    return to;
  }
  return -1;
}

// --- time ------------------------------------------------------------------------------------

void Animator::moveTime(double to, std::vector<const std::string*>& fired) {
  const double len = clipLength();
  const auto& clip = controller_->states()[state_].clip;
  const double from = stateTime_;
  if (clip && !clip->looping()) to = std::clamp(to, 0.0, std::max(len, 0.0));
  if (clip && !clip->events().empty()) {
    const auto& events = clip->events();
    const bool loops = clip->looping() && len > 0;
    const bool forward = to >= from;
    // Passes touched by the move: event times e + k·len for each pass k in range.
    long k0 = loops ? static_cast<long>(std::floor((forward ? from : to) / len)) : 0;
    long k1 = loops ? static_cast<long>(std::floor((forward ? to : from) / len)) : 0;
    if (k1 - k0 > kMaxPassesPerStep) (forward ? k1 : k0) = forward ? k0 + kMaxPassesPerStep : k1 - kMaxPassesPerStep;
    auto due = [&](double x) {
      if (forward) return (x > from || (fresh_ && x == from)) && x <= to;
      return (x < from || (fresh_ && x == from)) && x >= to;
    };
    for (long n = 0; n <= k1 - k0; ++n) {
      long k = forward ? k0 + n : k1 - n;
      for (size_t j = 0; j < events.size(); ++j) {
        const auto& e = events[forward ? j : events.size() - 1 - j];
        if (due(e.time + k * len)) fired.push_back(&e.name);
      }
    }
  }
  stateTime_ = to;
  fresh_ = false;
}

void Animator::advance(double dt, std::vector<const std::string*>& fired) {
  const auto& states = controller_->states();
  for (int hop = 0; hop < kMaxTransitionsPerStep; ++hop) {
    const StateDef& st = states[state_];
    const double len = clipLength();
    if (!st.timeParam.empty()) {
      int i = controller_->paramIndex(st.timeParam);
      if (i >= 0) moveTime(params_[i] * len, fired);
      break;
    }
    double rate = speed_ * st.speed;
    if (!st.speedParam.empty()) {
      int i = controller_->paramIndex(st.speedParam);
      if (i >= 0) rate *= params_[i];
    }
    const double start = stateTime_;
    const double target = start + rate * dt;
    // The earliest exit-time transition crossed on the way, forwards only.
    const TransitionDef* exit = nullptr;
    double exitAt = 0;
    if (rate > 0) {
      for (auto& t : controller_->transitions()) {
        if (!t.hasExitTime) continue;
        bool fromHere = t.from.empty() ? st.name != t.to : st.name == t.from;
        double at = t.exitNormalized * len;
        // A looping state may leave at that point of any later pass, once the conditions hold.
        if (st.clip && st.clip->looping() && len > 0 && at < start) at += std::ceil((start - at) / len) * len;
        if (!fromHere || at < start || at > target || controller_->stateIndex(t.to) < 0) continue;
        if (!conditionsHold(t)) continue;
        if (!exit || at < exitAt) { exit = &t; exitAt = at; }
      }
    }
    if (!exit) {
      moveTime(target, fired);
      break;
    }
    moveTime(exitAt, fired);
    dt = std::max(0.0, dt - (exitAt - start) / rate);  // the rest of the frame flows into the next state
    consumeTriggers(*exit);
    enterState(controller_->stateIndex(exit->to), exit->offset);
  }
  takeConditionTransition();
}

void Animator::step() {
  Clock* c = clock();
  if (!c || !controller_ || state_ < 0) return;
  double now = c->now();
  double dt = std::max(0.0, now - lastTime_);
  lastTime_ = now;
  stepBy(dt);
}

void Animator::fixedUpdate() {
  if (!animatePhysics_ || !controller_ || state_ < 0) return;
  lastTime_ = nowTime();  // a switch back to frame steps carries on from here
  stepBy(Clock::kFixedDeltaTime);
}

void Animator::stepBy(double dt) {
  if (!bound_) bind();
  std::vector<const std::string*> fired;
  advance(dt, fired);
  applyPose();
  deliver(fired);
}

void Animator::deliver(const std::vector<const std::string*>& fired) {
  if (fired.empty()) return;
  // Copies: a handler may change the controller or add handlers while we go through them.
  std::vector<std::string> names;
  for (auto* n : fired) names.push_back(*n);
  Ref<Animator> self(this);
  for (auto& name : names) {
    for (size_t i = 0; i < handlers_.size() && self; ++i)
      if (handlers_[i].first == name) {
        auto fn = handlers_[i].second;
        fn();
      }
    if (!self) return;
    for (size_t i = 0; i < object().components().size(); ++i)
      if (auto* r = dynamic_cast<AnimationEventReceiver*>(object().components()[i].get()))
        r->onAnimationEvent(name);
  }
}

}  // namespace ef
