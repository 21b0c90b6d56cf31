// The animator's playback: states, parameters, transitions and events.
#include "engine/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/animator/binding.h"
#include "engine/fields.h"

namespace ef {

EF_REGISTER_COMPONENT(Animator);

namespace {
// A frame can jump over many passes of a short looping clip; past this many the rest are skipped
// (their events too), so a hitch cannot stall the frame.
constexpr int kMaxPassesPerStep = 1000;
constexpr int kMaxTransitionsPerStep = 8;
const std::string kNoState;
}  // namespace

Animator::Animator() = default;

Animator::~Animator() {
  if (inSystem_ && Engine::hasCurrent())
    if (auto* s = Engine::current().system<AnimatorSystem>()) s->remove(this);
}

Clock* Animator::clock() const {
  if (gameObject() && scene().engine()) return &scene().engine()->clock();
  return Engine::hasCurrent() ? &Engine::current().clock() : nullptr;
}

double Animator::nowTime() const {
  Clock* c = clock();
  return c ? c->now() : 0.0;
}

void Animator::setController(ControllerPtr c) {
  controller_ = std::move(c);
  restores_.clear();
  bound_ = false;
  params_.clear();
  state_ = -1;
  if (!controller_) return;
  for (auto& p : controller_->params()) params_.push_back(p.defaultValue);
  enterState(controller_->defaultStateIndex(), 0);
  lastTime_ = nowTime();
}

// --- parameters ------------------------------------------------------------------------------

const float* Animator::param(const std::string& name, ParamType type) const {
  int i = controller_ ? controller_->paramIndex(name) : -1;
  if (i < 0 || controller_->params()[i].type != type) {
    logLine("Animator " + (gameObject() ? object().name() : std::string()) + ": no parameter '" + name + "'");
    return nullptr;
  }
  return &params_[i];
}

float* Animator::param(const std::string& name, ParamType type) {
  return const_cast<float*>(static_cast<const Animator*>(this)->param(name, type));
}

void Animator::setFloat(const std::string& name, float v) { if (auto* p = param(name, ParamType::Float)) *p = v; }
float Animator::getFloat(const std::string& name) const { auto* p = param(name, ParamType::Float); return p ? *p : 0; }
void Animator::setInt(const std::string& name, int v) {
  if (auto* p = param(name, ParamType::Int)) *p = static_cast<float>(v);
}
int Animator::getInt(const std::string& name) const {
  auto* p = param(name, ParamType::Int);
  return p ? static_cast<int>(*p) : 0;
}
void Animator::setBool(const std::string& name, bool v) { if (auto* p = param(name, ParamType::Bool)) *p = v ? 1 : 0; }
bool Animator::getBool(const std::string& name) const { auto* p = param(name, ParamType::Bool); return p && *p != 0; }
void Animator::setTrigger(const std::string& name) { if (auto* p = param(name, ParamType::Trigger)) *p = 1; }
void Animator::resetTrigger(const std::string& name) { if (auto* p = param(name, ParamType::Trigger)) *p = 0; }

// --- states ----------------------------------------------------------------------------------

double Animator::clipLength() const {
  if (!controller_ || state_ < 0) return 0;
  auto& clip = controller_->states()[state_].clip;
  return clip ? clip->lengthSeconds() : 0;
}

double Animator::clipTime() const {
  double len = clipLength();
  if (len <= 0) return 0;
  bool loops = controller_->states()[state_].clip->looping();
  if (!loops) return std::clamp(stateTime_, 0.0, len);
  double t = std::fmod(stateTime_, len);
  return t < 0 ? t + len : t;
}

void Animator::enterState(int index, float normalizedTime) {
  state_ = index;
  stateTime_ = normalizedTime * clipLength();
  fresh_ = true;
  if (state_ >= 0 && clipLength() > 0 && !controller_->states()[state_].clip->looping())
    stateTime_ = std::clamp(stateTime_, 0.0, clipLength());
}

void Animator::play(const std::string& state, float normalizedTime) {
  int i = controller_ ? controller_->stateIndex(state) : -1;
  if (i < 0) {
    logLine("Animator " + object().name() + ": no state '" + state + "'");
    return;
  }
  enterState(i, normalizedTime);
  lastTime_ = nowTime();
}

float Animator::normalizedTime() const {
  double len = clipLength();
  return len > 0 ? static_cast<float>(stateTime_ / len) : 1.0f;
}

const std::string& Animator::currentState() const {
  return (controller_ && state_ >= 0) ? controller_->states()[state_].name : kNoState;
}

bool Animator::isPlaying(const std::string& state) const {
  if (!isActiveAndEnabled() || currentState() != state) return false;
  auto& clip = controller_->states()[state_].clip;
  if (!clip || clip->looping()) return true;
  return stateTime_ < clipLength();
}

void Animator::onEvent(std::string name, std::function<void()> fn) { handlers_.emplace_back(std::move(name), std::move(fn)); }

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
  if (!bound_) bind();
  double now = c->now();
  double dt = std::max(0.0, now - lastTime_);
  lastTime_ = now;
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

// --- lifecycle -------------------------------------------------------------------------------

void Animator::onEnable() {
  lastTime_ = nowTime();  // the time it spent disabled is not played
  if (Engine::hasCurrent())
    if (auto* s = Engine::current().system<AnimatorSystem>()) {
      s->add(this);
      inSystem_ = true;
    }
}

void Animator::onDisable() {
  if (inSystem_ && Engine::hasCurrent())
    if (auto* s = Engine::current().system<AnimatorSystem>()) s->remove(this);
  inSystem_ = false;
}

void Animator::lateUpdate() {
  if (!inSystem_) step();
}

void Animator::fields(FieldVisitor& v) {
  v.field("speed", speed_);
  v.custom("controller", CustomSlot{
      [this] { return controllerName_; },
      [this](const std::string& text, std::string& error) {
        auto c = AnimatorController::named(text);
        if (!c && !text.empty()) {
          error = "no animator controller named '" + text + "'";
          return false;
        }
        controllerName_ = text;
        setController(c);
        return true;
      }});
}

// --- system ----------------------------------------------------------------------------------

void AnimatorSystem::add(Animator* a) {
  if (std::find(animators_.begin(), animators_.end(), a) == animators_.end()) animators_.push_back(a);
}

void AnimatorSystem::remove(Animator* a) {
  auto it = std::find(animators_.begin(), animators_.end(), a);
  if (it == animators_.end()) return;
  if (iterating_) {
    *it = nullptr;
    holes_ = true;
  } else {
    animators_.erase(it);
  }
}

size_t AnimatorSystem::count() const {
  return static_cast<size_t>(std::count_if(animators_.begin(), animators_.end(), [](auto* a) { return a; }));
}

void AnimatorSystem::animate(Engine&) {
  iterating_ = true;
  const size_t n = animators_.size();  // animators enabled meanwhile start next frame
  for (size_t i = 0; i < n; ++i)
    if (Animator* a = animators_[i]) a->step();
  iterating_ = false;
  if (holes_) {
    animators_.erase(std::remove(animators_.begin(), animators_.end(), nullptr), animators_.end());
    holes_ = false;
  }
}

}  // namespace ef
