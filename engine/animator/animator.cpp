// The animator component: controller, parameters, states, lifecycle and fields; its system.
#include "engine/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/animator/binding.h"
#include "engine/animator/clip_file.h"
#include "engine/fields.h"

namespace ef {

EF_REGISTER_COMPONENT(Animator);

namespace {
// Has to outlive the call, since currentState() returns it by reference when there is no state.
const std::string kNoState;
}  // namespace

Animator::Animator() = default;

// The system keeps raw pointers, so an animator that is still listed must take itself out before
// its memory goes. The engine may already be gone by then, hence the check.
Animator::~Animator() {
  if (inSystem_ && Engine::hasCurrent())
    if (auto* s = Engine::current().system<AnimatorSystem>()) s->remove(this);
}

// Prefers the engine that owns this object's scene, then the current engine; with neither it
// returns null and nowTime() reads 0.
Clock* Animator::clock() const {
  if (gameObject() && scene().engine()) return &scene().engine()->clock();
  return Engine::hasCurrent() ? &Engine::current().clock() : nullptr;
}

double Animator::nowTime() const {
  Clock* c = clock();
  return c ? c->now() : 0.0;
}

// Restore records point at tracks inside the old controller's clips, so they are dropped with it.
// params_ is refilled in the controller's own order because param() uses one index for both lists,
// and lastTime_ restarts so that time before the swap is not played.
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
  // A parameter of another type counts as missing: getInt() on a Float parameter logs the warning
  // and returns 0.
  if (i < 0 || controller_->params()[i].type != type) {
    logWarning("Animator " + (gameObject() ? object().name() : std::string()) + ": no parameter '" + name + "'");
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
  // Ints share the float array, which is exact for whole numbers up to 16777216; 16777217 reads
  // back as 16777216.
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

// Looping time wraps: in a 2 s clip, 5 s gives 1 s and -0.5 s gives 1.5 s. A clip that plays once
// is held at its ends instead.
double Animator::clipTime() const {
  double len = clipLength();
  if (len <= 0) return 0;
  bool loops = controller_->states()[state_].clip->looping();
  if (!loops) return std::clamp(stateTime_, 0.0, len);
  double t = std::fmod(stateTime_, len);
  return t < 0 ? t + len : t;
}

// The index is set first because clipLength() reads it: normalizedTime 0.5 in a 4 s state starts
// at 2 s. lastKey becomes -2 because key indices start at 0 and -1 stands for a rebind. Callers
// reset lastTime_ themselves.
void Animator::enterState(int index, float normalizedTime) {
  state_ = index;
  // Keys are announced afresh in the new state (another state or a restore may have changed them).
  if (state_ >= 0 && state_ < static_cast<int>(bindings_.size()))
    for (auto& b : bindings_[state_]) b.lastKey = -2;
  for (auto& r : restores_) r.binding.lastKey = -2;
  stateTime_ = normalizedTime * clipLength();
  fresh_ = true;
  // In a 2 s clip that plays once, 1.5 would start at 3 s and is cut to 2 s; a looping clip keeps
  // the 3 s and clipTime() wraps it to 1 s.
  if (state_ >= 0 && clipLength() > 0 && !controller_->states()[state_].clip->looping())
    stateTime_ = std::clamp(stateTime_, 0.0, clipLength());
}

void Animator::play(const std::string& state, float normalizedTime) {
  int i = controller_ ? controller_->stateIndex(state) : -1;
  if (i < 0) {
    logWarning("Animator " + object().name() + ": no state '" + state + "'");
    return;
  }
  enterState(i, normalizedTime);
  lastTime_ = nowTime();
}

// Not wrapped: a looping 2 s clip at 5 s reports 2.5. A state with no clip or no length reports 1,
// as if finished.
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
  // A clip that plays once stops counting as playing when its time reaches the length, though the
  // state stays current.
  return stateTime_ < clipLength();
}

void Animator::onEvent(std::string name, std::function<void()> fn) { handlers_.emplace_back(std::move(name), std::move(fn)); }

// --- lifecycle -------------------------------------------------------------------------------

void Animator::onEnable() {
  lastTime_ = nowTime();  // the time it spent disabled is not played
  if (Engine::hasCurrent())
    if (auto* s = Engine::current().system<AnimatorSystem>()) {
      s->add(this);
      // Set only when a system took the animator; otherwise lateUpdate() does the stepping.
      inSystem_ = true;
    }
}

void Animator::onDisable() {
  if (inSystem_ && Engine::hasCurrent())
    if (auto* s = Engine::current().system<AnimatorSystem>()) s->remove(this);
  inSystem_ = false;
}

void Animator::lateUpdate() {
  // Without the inSystem_ test an animator listed in the system would step twice a frame.
  if (!inSystem_ && !animatePhysics_) step();
}

void Animator::setAnimatePhysics(bool on) {
  // fields() calls this on every visit, so an unchanged value must not force a rebind or restart
  // the time.
  if (on == animatePhysics_) return;
  animatePhysics_ = on;
  bound_ = false;  // bindings pick the body (or the transform) again
  lastTime_ = nowTime();
}

void Animator::fields(FieldVisitor& v) {
  v.field("speed", speed_);
  // Visited through a copy so that a changed value goes through setAnimatePhysics() and its
  // rebind.
  bool physics = animatePhysics_;
  v.field("animatePhysics", physics);
  setAnimatePhysics(physics);
  v.custom("controller", CustomSlot{
      [this] { return controllerName_; },
      [this](const std::string& text, std::string& error) {
        ControllerPtr c;
        if (isClipFileName(text)) {
          try {
            c = loadClipFile(text);
          } catch (const ClipFileError& e) {
            error = e.what();
            return false;
          }
        } else {
          c = AnimatorController::named(text);
          // An empty text may yield no controller without being an error; setController() then
          // clears the animator.
          if (!c && !text.empty()) {
            error = "no animator controller named '" + text + "'";
            return false;
          }
        }
        // Reached only once the controller is resolved, so a refused text leaves the old name and
        // controller in place.
        controllerName_ = text;
        setController(c);
        return true;
      }});
}

// --- system ----------------------------------------------------------------------------------

void AnimatorSystem::add(Animator* a) {
  // A second entry for the same animator would step it twice a frame.
  if (std::find(animators_.begin(), animators_.end(), a) == animators_.end()) animators_.push_back(a);
}

void AnimatorSystem::remove(Animator* a) {
  auto it = std::find(animators_.begin(), animators_.end(), a);
  if (it == animators_.end()) return;
  // A step may disable or destroy animators, including the running one. Erasing would shift the
  // entries under animate()'s index, so the slot is nulled and animate() closes the gaps after its
  // loop.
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
  // Goes by index because add() may reallocate the vector during a step.
  for (size_t i = 0; i < n; ++i)
    if (Animator* a = animators_[i]; a && !a->animatePhysics_) a->step();
  iterating_ = false;
  if (holes_) {
    animators_.erase(std::remove(animators_.begin(), animators_.end(), nullptr), animators_.end());
    holes_ = false;
  }
}

}  // namespace ef
