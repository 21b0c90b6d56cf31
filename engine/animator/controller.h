// Animator controllers: named states (one clip each), parameters, and the transitions between
// states. A controller is a definition shared by every animator that uses it:
//
//   auto ctrl = std::make_shared<AnimatorController>();
//   ctrl->trigger("PlaySafeAnim");
//   ctrl->state("Closed", closedClip);
//   ctrl->state("Open", openClip);
//   ctrl->transition("Closed", "Open").whenTrigger("PlaySafeAnim");
//   ctrl->transition("Open", "Closed").exitTime(1.0f);
//
// The first state added is the default one unless `defaultState` names another.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/animator/clip.h"

namespace ef {

enum class ParamType { Float, Int, Bool, Trigger };

struct ParamDef {
  std::string name;
  ParamType type = ParamType::Float;
  float defaultValue = 0;  ///< bools and triggers: 0 or 1; ints: a whole number
};

/// How a condition compares a parameter with `threshold`. Bools use `If` / `IfNot`; triggers
/// are `If` and are used up by the transition that takes them.
enum class CondOp { If, IfNot, Greater, Less, Equals, NotEquals };

struct Condition {
  std::string param;
  CondOp op = CondOp::If;
  float threshold = 0;
};

struct TransitionDef {
  std::string from;  ///< "" leaves from any state (except `to` itself)
  std::string to;
  std::vector<Condition> conditions;  ///< all must hold
  bool hasExitTime = false;
  float exitNormalized = 1;  ///< normalized time of the source state, 1 = end of its first pass
  float offset = 0;    ///< normalized time at which the target starts

  TransitionDef& whenTrigger(std::string p) { return add(std::move(p), CondOp::If, 0); }
  TransitionDef& whenBool(std::string p, bool v) { return add(std::move(p), v ? CondOp::If : CondOp::IfNot, 0); }
  TransitionDef& whenGreater(std::string p, float v) { return add(std::move(p), CondOp::Greater, v); }
  TransitionDef& whenLess(std::string p, float v) { return add(std::move(p), CondOp::Less, v); }
  TransitionDef& whenEquals(std::string p, int v) { return add(std::move(p), CondOp::Equals, static_cast<float>(v)); }
  TransitionDef& whenNotEquals(std::string p, int v) {
    return add(std::move(p), CondOp::NotEquals, static_cast<float>(v));
  }
  /// Leaves only once the source reaches `normalized` (a transition without conditions needs one).
  TransitionDef& exitTime(float normalized) { hasExitTime = true; exitNormalized = normalized; return *this; }
  TransitionDef& startAt(float normalized) { offset = normalized; return *this; }

 private:
  TransitionDef& add(std::string p, CondOp op, float v) {
    conditions.push_back({std::move(p), op, v});
    return *this;
  }
};

struct StateDef {
  std::string name;
  ClipPtr clip;
  float speed = 1;
  /// A float parameter that multiplies the speed (negative plays backwards). "" = none.
  std::string speedParam;
  /// A float parameter that sets the normalized time directly (the clip is scrubbed, not
  /// played). "" = none.
  std::string timeParam;

  StateDef& setSpeed(float s) { speed = s; return *this; }
  StateDef& speedParameter(std::string p) { speedParam = std::move(p); return *this; }
  StateDef& timeParameter(std::string p) { timeParam = std::move(p); return *this; }
};

class AnimatorController {
 public:
  AnimatorController& floatParam(std::string name, float def = 0) { return param(std::move(name), ParamType::Float, def); }
  AnimatorController& intParam(std::string name, int def = 0) {
    return param(std::move(name), ParamType::Int, static_cast<float>(def));
  }
  AnimatorController& boolParam(std::string name, bool def = false) {
    return param(std::move(name), ParamType::Bool, def ? 1.0f : 0.0f);
  }
  AnimatorController& trigger(std::string name) { return param(std::move(name), ParamType::Trigger, 0); }

  /// Adds a state; the returned reference is valid until the next state is added.
  StateDef& state(std::string name, AnimationClip clip);
  StateDef& state(std::string name, ClipPtr clip);
  AnimatorController& defaultState(std::string name) { default_ = std::move(name); return *this; }
  /// On by default: a value that some state animates but the current one does not is held at
  /// its value from before the animator first touched it. Off: it keeps what was last written.
  AnimatorController& writeDefaults(bool on) { writeDefaults_ = on; return *this; }
  bool writesDefaults() const { return writeDefaults_; }
  /// Adds a transition; the returned reference is valid until the next transition is added.
  TransitionDef& transition(std::string from, std::string to);
  TransitionDef& fromAnyState(std::string to) { return transition("", std::move(to)); }

  const std::vector<ParamDef>& params() const { return params_; }
  const std::vector<StateDef>& states() const { return states_; }
  const std::vector<TransitionDef>& transitions() const { return transitions_; }
  /// Index of a state, -1 when unknown.
  int stateIndex(const std::string& name) const;
  int defaultStateIndex() const;
  int paramIndex(const std::string& name) const;

  /// Controllers by name, for scene files (`controller: "Zip"`). Registering a name again replaces it.
  static void registerNamed(const std::string& name, std::shared_ptr<const AnimatorController> c);
  static std::shared_ptr<const AnimatorController> named(const std::string& name);

 private:
  AnimatorController& param(std::string name, ParamType t, float def);

  std::vector<ParamDef> params_;
  std::vector<StateDef> states_;
  std::vector<TransitionDef> transitions_;
  std::string default_;
  bool writeDefaults_ = true;
};

using ControllerPtr = std::shared_ptr<const AnimatorController>;

}  // namespace ef
