/*
 * Builds a controller's lists of parameters, states and transitions, and finds entries by name
 * with linear scans that give -1 for no match. An index is a position in its list, so it follows
 * the order of adding. Finished controllers can also be kept by name in one process-wide map.
 */
#include "engine/animator/controller.h"

#include <map>

namespace ef {

namespace {
std::map<std::string, ControllerPtr>& namedControllers() {
  // Built on first use, so registering from another file's static initialiser works in any
  // initialisation order.
  static std::map<std::string, ControllerPtr> m;
  return m;
}
}  // namespace

AnimatorController& AnimatorController::param(std::string name, ParamType t, float def) {
  // Declaring a name again updates its entry in place, so parameter indices stay the same.
  int i = paramIndex(name);
  if (i >= 0) {
    params_[i].type = t;
    params_[i].defaultValue = def;
  } else {
    params_.push_back({std::move(name), t, def});
  }
  return *this;
}

StateDef& AnimatorController::state(std::string name, AnimationClip clip) {
  return state(std::move(name), std::make_shared<const AnimationClip>(std::move(clip)));
}

StateDef& AnimatorController::state(std::string name, ClipPtr clip) {
  StateDef& s = states_.emplace_back();
  s.name = std::move(name);
  s.clip = std::move(clip);
  return s;
}

TransitionDef& AnimatorController::transition(std::string from, std::string to) {
  TransitionDef& t = transitions_.emplace_back();
  t.from = std::move(from);
  t.to = std::move(to);
  return t;
}

int AnimatorController::stateIndex(const std::string& name) const {
  for (size_t i = 0; i < states_.size(); ++i)
    if (states_[i].name == name) return static_cast<int>(i);
  return -1;
}

int AnimatorController::defaultStateIndex() const {
  if (states_.empty()) return -1;
  // An unknown default name falls back to state 0; -1 comes back only without states.
  int i = default_.empty() ? 0 : stateIndex(default_);
  return i < 0 ? 0 : i;
}

int AnimatorController::paramIndex(const std::string& name) const {
  for (size_t i = 0; i < params_.size(); ++i)
    if (params_[i].name == name) return static_cast<int>(i);
  return -1;
}

void AnimatorController::registerNamed(const std::string& name, ControllerPtr c) {
  namedControllers()[name] = std::move(c);
}

ControllerPtr AnimatorController::named(const std::string& name) {
  auto it = namedControllers().find(name);
  return it == namedControllers().end() ? nullptr : it->second;
}

}  // namespace ef
