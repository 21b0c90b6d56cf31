// Tweens: values that move from where they are to an end value over time, named like a script.
//
//   tween::localMove(lid, {0, 2}, 0.5f).ease(Ease::OutBack).delay(0.2f).onComplete([] { ... });
//   tween::localRotate(cap, 180, 0.2f).relative().loops(-1, Loop::Incremental);  // keeps spinning
//   co_await tween::fade(sprite, 0, 0.25f).finished();                           // inside a Sequence
//
// Every builder returns a `Tween`, a small non-owning handle (an id): once the tween is gone every
// call on it does nothing. Options are set right after creation, in the same piece of code.
//
// Timing rules:
//  - Tweens run in game time: game speed 0 freezes them. They keep running on inactive objects.
//  - A tween starts at `clock.now()` of the code that created it, so a tween created where a wait
//    ended, or from another tween's completion, ends on an exact moment whatever the frame size;
//    callbacks run with `clock.now()` at their own exact moment.
//  - Start values are read when the tween actually starts, after its delay, not at creation.
//  - A tween dies with its target object (or component) and never touches it once destroyed.
//  - Several tweens may drive one property; the one created last wins each frame.
//  - A scene load kills tweens that have no target (delayed calls, getter/setter tweens): they
//    would otherwise call into the level that just went away. Bind them with `.target(obj)` to a
//    persistent object to keep them.
// Traps: the default ease is OutQuad; shakes, paths and delayed calls default to Linear.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/engine.h"
#include "engine/math.h"
#include "engine/props.h"
#include "engine/sequence.h"

namespace ef {

class Component;

enum class Ease {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
};
/// Names of the eases in enum order (scene files and the inspector use them).
const std::vector<const char*>& easeNames();
/// Eased fraction for a raw fraction `t` in 0..1; exactly 0 at 0 and 1 at 1 (back and elastic
/// overshoot in between).
float easeValue(Ease e, float t);

/// What a loop does at its end. Incremental adds the whole change again each loop (moves go on,
/// spins keep turning); on sequences it behaves as Restart.
enum class Loop { Restart, Yoyo, Incremental };

/// How a rotation reaches an absolute angle: Shortest turns at most 180°; Beyond360 turns by
/// exactly (end − start), so 0 → 720 makes two turns.
enum class RotateMode { Shortest, Beyond360 };

/// Handle of a running tween or tween sequence. Copyable, never owns; a default one is empty.
class Tween {
 public:
  Tween() = default;
  explicit Tween(uint64_t id) : id_(id) {}
  uint64_t id() const { return id_; }

  // --- options (call right after creation; they return the handle for chaining) ---------------
  Tween& ease(Ease e);
  /// Seconds of game time before the tween starts (once, not per loop).
  Tween& delay(double seconds);
  /// Number of loops, −1 for endless; `type` says what each loop does at its end.
  Tween& loops(int count, Loop type = Loop::Restart);
  /// End value is an offset from the start value (an angle change for rotations).
  Tween& relative(bool on = true);
  /// The duration given at creation is a speed instead (units, degrees or alpha per second); the
  /// real duration is distance ÷ speed, measured when the tween starts.
  Tween& speedBased(bool on = true);
  Tween& rotateMode(RotateMode m);
  /// Paths: turn the target along the path; `offsetDeg` is added to the direction's angle.
  Tween& orientToPath(bool on = true, float offsetDeg = 0);
  /// When false the tween stays after completing, so it can be rewound or restarted.
  Tween& autoKill(bool on);
  /// Ties the tween's life to an object (for target-less tweens; killAll(obj) reaches it too).
  Tween& target(Object* obj);
  Tween& onStart(std::function<void()> fn);
  Tween& onUpdate(std::function<void()> fn);
  /// After each loop but the last.
  Tween& onStepComplete(std::function<void()> fn);
  Tween& onComplete(std::function<void()> fn);
  /// When killed, completed or not, or when its target dies.
  Tween& onKill(std::function<void()> fn);

  // --- control -----------------------------------------------------------------------------------
  /// Stops the tween; with `complete` it first jumps to its end and runs onComplete.
  void kill(bool complete = false) const;
  void pause() const;
  void play() const;
  /// Back to the start (start values restored if taken) and playing, delay included.
  void restart() const;
  /// Back to the start and paused.
  void rewind() const;
  /// Jumps to the end and runs onComplete (an endless tween ends its current loop).
  void complete() const;

  bool isActive() const;
  bool isPlaying() const;
  bool isComplete() const;
  /// Seconds played since the start, delay excluded, loops included.
  double elapsed() const;
  /// Seconds of one loop (known for speed-based tweens only once started).
  double duration() const;

  /// Awaitable for a Sequence: resumes at the moment the tween completes or dies (at once when it
  /// is already gone). Trap: tweens end in the animate phase, after sequences ran, so the script
  /// goes on in the next frame's sequence pass, with `clock.now()` set back to the end moment.
  struct Finished : WaitExternal {
    bool done = false;
    bool await_ready() const { return done; }
  };
  Finished finished() const;

  explicit operator bool() const { return isActive(); }

 protected:
  uint64_t id_ = 0;
};

/// A timeline of tweens: parts appended one after another, joined in parallel, or inserted at a
/// time. It has its own loops, delay and callbacks; its timeline has no ease. Parts are taken out
/// of the free tweens; a speed-based part measures its distance when appended.
class TweenSequence : public Tween {
 public:
  TweenSequence() = default;
  explicit TweenSequence(uint64_t id) : Tween(id) {}
  /// After everything so far.
  TweenSequence& append(Tween t);
  /// In parallel with the last appended, joined or inserted part.
  TweenSequence& join(Tween t);
  /// At `seconds` from the sequence's start.
  TweenSequence& insert(double seconds, Tween t);
  /// A pause at the end.
  TweenSequence& interval(double seconds);
  TweenSequence& appendCallback(std::function<void()> fn);
  TweenSequence& insertCallback(double seconds, std::function<void()> fn);
};

namespace detail {
class TweenWorld;
}

/// Advances every tween once a frame, in the animate phase. One per engine; the tween functions
/// add one to the running engine when it has none.
class TweenSystem : public System {
 public:
  TweenSystem();
  ~TweenSystem() override;
  void animate(Engine& e) override;
  void beforeSceneLoad(Engine& e) override;
  /// The running engine's system (added on first use).
  static TweenSystem& current();
  detail::TweenWorld& world() { return *world_; }

 private:
  std::unique_ptr<detail::TweenWorld> world_;
};

namespace tween {

// World position, local position, anchored position of interface objects (reference pixels).
Tween move(Object* o, Vec2 to, double duration);
Tween moveX(Object* o, float x, double duration);
Tween moveY(Object* o, float y, double duration);
Tween localMove(Object* o, Vec2 to, double duration);
Tween localMoveX(Object* o, float x, double duration);
Tween localMoveY(Object* o, float y, double duration);
Tween anchorMove(Object* o, Vec2 to, double duration);
Tween anchorMoveX(Object* o, float x, double duration);
Tween anchorMoveY(Object* o, float y, double duration);

/// World / local rotation in degrees, the shortest way unless `rotateMode(Beyond360)`/`relative()`.
Tween rotate(Object* o, float deg, double duration);
Tween localRotate(Object* o, float deg, double duration);

/// Local scale.
Tween scale(Object* o, Vec2 to, double duration);
Tween scale(Object* o, float uniform, double duration);
Tween scaleX(Object* o, float x, double duration);
Tween scaleY(Object* o, float y, double duration);

/// Alpha of a colour (other channels untouched), or a volume. The Object forms use the object's
/// first HasColor component (an empty handle when there is none). A value living on a component
/// dies with it; one living on anything else is not watched (bind it with `.target(obj)`).
Tween fade(HasColor* c, float alpha, double duration);
Tween fade(HasVolume* v, float volume, double duration);
Tween fade(Object* o, float alpha, double duration);
Tween color(HasColor* c, Color to, double duration);
Tween color(Object* o, Color to, double duration);
Tween fill(HasFill* f, float amount, double duration);
Tween fill(Object* o, float amount, double duration);

/// Hops to a world position: x and y move to `to` while y rises `power` units above the straight
/// line in `jumps` parabolic hops (the hops ignore the ease; the travel follows it).
Tween jump(Object* o, Vec2 to, float power, int jumps, double duration);
Tween localJump(Object* o, Vec2 to, float power, int jumps, double duration);

/// Shakes the local position around where it is, ending back there. `vibrato`: shakes per second;
/// `randomness`: 0..180°, how far each kick turns from straight back; `fadeOut` shrinks the kicks
/// to zero. A new shake on an object already shaking that way takes over its rest position.
Tween shakePosition(Object* o, double duration, Vec2 strength, int vibrato = 10,
                    float randomness = 90, bool fadeOut = true);
/// Same for the local rotation; `strength` in degrees.
Tween shakeRotation(Object* o, double duration, float strength, int vibrato = 10,
                    float randomness = 90, bool fadeOut = true);

/// Constant-speed Catmull-Rom path from the current world position through `points`.
/// `resolution`: samples per segment for the length table (more = more even speed).
Tween path(Object* o, std::vector<Vec2> points, double duration, int resolution = 10);

/// Any value through a getter and a setter (bind a lifetime with `.target(obj)`).
Tween to(std::function<float()> get, std::function<void(float)> set, float end, double duration);
Tween to(std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 end, double duration);
/// Calls `fn` after `seconds` of game time.
Tween delayedCall(double seconds, std::function<void()> fn);

TweenSequence sequence();

/// Kills every tween whose target is `o` (sequences parts included); safe from callbacks.
int killAll(Object* o, bool complete = false);
/// Tweens and sequences alive at the top level (parts of sequences not counted).
int activeCount();
/// Tweens alive whose target is `o`.
int countOf(Object* o);

}  // namespace tween
}  // namespace ef
