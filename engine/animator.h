// Animators: play keyframed clips (engine/animator/clip.h) through a controller of named states
// (engine/animator/controller.h) on an object and its descendants. Levels and scenes write the
// controller as a clip file beside them (engine/animator/clip_file.h) and name it in the scene:
//
//   {"type": "Animator", "fields": {"controller": "levels/Level19/swing.clip.json"}}
//
// From code:
//
//   auto* anim = arm->addComponent<Animator>();
//   anim->setController(loadClipFile("levels/Level19/swing.clip.json"));
//   anim->onEvent("OnHit", [this] { hit(); });
//   anim->setTrigger("Swing");
//   anim->setFloat("animSpeed", progress);   // a state with a time parameter shows that moment
//
// Animators run in game time in the animate phase of the AnimatorSystem (add one to the engine;
// without it each animator steps itself in lateUpdate). Game speed 0 freezes them, as does
// disabling the component: it holds the pose where it is and resumes from there when enabled.
//
// Physics: a collider or body moved by an animator reports its contacts like any moved collider
// (triggers by our overlap pass, bodies through Box2D). With `animatePhysics` the animator steps
// with the physics instead of once a frame: every physics step sees the clip's pose for that step
// (a fast swing is not skipped at a low frame rate), and a body on an animated object is moved by
// velocity (Rigidbody::movePosition / moveRotation), so what it pushes gets real momentum.
//
// Traps:
//  - While enabled, an animator writes its pose every frame (even at game speed 0), overriding
//    code and tweens that move the same values: disable it first. Values already equal are not
//    written, so an idle animator does not bump transform versions.
//  - A track whose path finds no object (or whose object lacks the component it writes) is skipped,
//    with one log line naming the animator, the state and the path, each time the animator binds.
//  - Values that any state animates but the current one does not are held at their values from
//    before the animator first touched them (AnimatorController::writeDefaults turns this off).
//  - Events fire after the frame's pose is written, in clip order (reverse order when playing
//    backwards). They go to `onEvent` handlers and to components on the animator's object that
//    implement AnimationEventReceiver.
//  - A driven object with a kinematic body is moved through its transform; physics follows it
//    (a teleport: what it pushes gets no momentum). With `animatePhysics` its position and
//    rotation tracks move the body instead, and the object follows after each step; rebind still
//    teleports it back.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/animator/clip.h"
#include "engine/animator/controller.h"
#include "engine/component.h"
#include "engine/engine.h"

namespace ef {

/// Implement on a component to hear the animation events of the animator on the same object.
class AnimationEventReceiver {
 public:
  virtual ~AnimationEventReceiver() = default;
  virtual void onAnimationEvent(const std::string& name) = 0;
};

class Animator : public Component {
 public:
  EF_COMPONENT(Animator)
  Animator();
  ~Animator() override;

  /// Sets the controller and starts its default state at its first frame. Parameters go back to
  /// their defaults.
  void setController(ControllerPtr c);
  const AnimatorController* controller() const { return controller_.get(); }

  // --- parameters (unknown names are logged and ignored) --------------------------------------
  void setFloat(const std::string& name, float v);
  float getFloat(const std::string& name) const;
  void setInt(const std::string& name, int v);
  int getInt(const std::string& name) const;
  void setBool(const std::string& name, bool v);
  bool getBool(const std::string& name) const;
  /// Stays set until a transition uses it up (or `resetTrigger`).
  void setTrigger(const std::string& name);
  void resetTrigger(const std::string& name);

  /// Playback rate multiplier for every state; negative plays backwards, 0 holds.
  float speed() const { return speed_; }
  void setSpeed(float s) { speed_ = s; }

  /// Steps with the physics (each fixed step of 0.02 s, before the world steps) rather than once
  /// a frame, and moves the bodies of animated objects by velocity. Off by default.
  bool animatePhysics() const { return animatePhysics_; }
  void setAnimatePhysics(bool on);

  /// Jumps to a state at a normalized time (0 = first frame, 1 = end), measured from now.
  /// Unknown names are logged and ignored.
  void play(const std::string& state, float normalizedTime = 0);
  /// Puts back every value the controller's clips write as it was before the animator first
  /// touched it, resets the parameters and restarts the default state from its first frame.
  void rebind();

  /// Time in the current state over the clip length: 0..1 for clips that play once; a clip
  /// that loops counts passes (2.5 = halfway through the third pass; below 0 backwards).
  float normalizedTime() const;
  /// Name of the current state ("" without a controller).
  const std::string& currentState() const;
  /// In that state and enabled, and not held at the end of a clip that plays once.
  bool isPlaying(const std::string& state) const;

  /// Called whenever the event `name` fires. Several handlers per name run in the order added.
  void onEvent(std::string name, std::function<void()> fn);

  /// Advances by the game time since the last step and writes the pose (the system calls it).
  void step();

  void fields(FieldVisitor& v) override;
  void onEnable() override;
  void onDisable() override;
  void lateUpdate() override;
  void fixedUpdate() override;

 private:
  struct Binding;
  struct Restore;
  void bind();
  /// Resolves a track on `root` (path "" is the root itself); an unresolved binding stays invalid.
  static Binding resolve(Object& root, const Track& t);
  void enterState(int index, float normalizedTime);
  void advance(double dt, std::vector<const std::string*>& fired);
  /// Advances by `dt` seconds, writes the pose and delivers the events it crossed.
  void stepBy(double dt);
  void moveTime(double to, std::vector<const std::string*>& fired);
  bool conditionsHold(const TransitionDef& t) const;
  void consumeTriggers(const TransitionDef& t);
  int takeConditionTransition();
  void applyPose();
  /// One log line for a track that finds nothing to write (a misspelt path, a missing component).
  void reportUnbound(const std::string& state, const Track& t, const Binding& b) const;
  void deliver(const std::vector<const std::string*>& fired);
  float* param(const std::string& name, ParamType type);
  const float* param(const std::string& name, ParamType type) const;
  double clipLength() const;
  double clipTime() const;
  double nowTime() const;
  Clock* clock() const;

  ControllerPtr controller_;
  std::vector<float> params_;
  int state_ = -1;
  double stateTime_ = 0;  // seconds in the current state; clamped to the clip for one-shot clips
  bool fresh_ = true;     // at the very start of a pass: events at this moment still due
  float speed_ = 1;
  bool animatePhysics_ = false;
  double lastTime_ = 0;
  bool bound_ = false;
  bool inSystem_ = false;
  std::vector<std::vector<Binding>> bindings_;  // per state, per track
  std::vector<Restore> restores_;
  std::vector<std::vector<char>> covered_;  // per state, per restore: does the state animate it
  std::vector<std::pair<std::string, std::function<void()>>> handlers_;
  std::string controllerName_;

  friend class AnimatorSystem;
};

/// Steps every enabled animator once per frame, in the animate phase.
class AnimatorSystem : public System {
 public:
  void animate(Engine& e) override;
  /// For the animator itself: joins or leaves the list of animators to step.
  void add(Animator* a);
  void remove(Animator* a);
  size_t count() const;

 private:
  std::vector<Animator*> animators_;
  bool iterating_ = false;
  bool holes_ = false;
};

}  // namespace ef
