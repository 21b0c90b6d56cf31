// Inside the tween system: one record per tween or sequence, and the drivers that write values.
// A record's state is its position on its own timeline (delay included); once its start values
// are taken, the value it writes is a pure function of that position, so pausing, rewinding,
// restarting, completing and sequences all come down to "go to position p".
#pragma once

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/tween.h"

namespace ef::detail {

struct TweenRec;

/// Writes one kind of value. `begin` reads the start values (it may run twice for a speed-based
/// part of a sequence: once to measure, once when it really starts).
struct TweenDriver {
  virtual ~TweenDriver() = default;
  virtual void begin(TweenRec& /*r*/) {}
  /// `eased` and `raw` are fractions of the current loop; `loop` counts the whole changes already
  /// added (non-zero only for incremental loops).
  virtual void apply(TweenRec& /*r*/, float /*eased*/, float /*raw*/, int /*loop*/) {}
  /// Distance covered by one loop, for speed-based tweens (valid after begin).
  virtual float distance() const { return 0; }
};

/// Maps positions on a record's timeline to moments of game time: moment = a + s × position.
struct MomentMap {
  double a = 0, s = 1;
  double at(double p) const { return a + s * p; }
};

struct TweenRec {
  uint64_t id = 0;
  std::unique_ptr<TweenDriver> driver;  // null for sequences and callbacks

  // options
  double dur = 0;   // one loop, seconds (a speed while speedBased and not yet begun)
  double delay = 0;
  Ease ease = Ease::OutQuad;
  int loops = 1;    // −1 endless
  Loop loopType = Loop::Restart;
  bool relative = false, speedBased = false, autoKill = true;
  RotateMode rotateMode = RotateMode::Shortest;
  bool orient = false;
  float orientOffset = 0;
  std::function<void()> onStart, onUpdate, onStep, onComplete, onKill;
  std::vector<std::function<void(double)>> waiters;

  // life
  Ref<Object> target;
  bool hasTarget = false;
  std::weak_ptr<char> extra;  // a component the value lives on
  bool hasExtra = false;

  // state
  bool started = false, complete = false, killed = false, playing = true;
  bool measured = false;  // speed-based duration fixed
  double pos = 0;         // position last rendered
  double base = 0, resumedAt = 0;  // position(now) = base + (playing ? now − resumedAt : 0)
  TweenRec* parent = nullptr;

  // sequences
  bool isSequence = false;
  struct Part { double offset; TweenRec* rec; };
  std::vector<Part> parts;
  double lastPartStart = 0;
  int seqLoop = 0;  // loop being played

  bool alive() const {
    if (hasTarget && !target) return false;
    if (hasExtra && extra.expired()) return false;
    return true;
  }
  bool endless() const { return loops < 0; }
  /// Delay plus all loops (infinity when endless).
  double full() const {
    if (endless()) return std::numeric_limits<double>::infinity();
    return delay + double(dur) * loops;
  }
};

/// All records of one engine; the public handles and builders talk to it.
class TweenWorld {
 public:
  explicit TweenWorld(Clock& clock) : clock_(&clock) {}
  ~TweenWorld();

  TweenRec& create(std::unique_ptr<TweenDriver> d, double duration, Object* target);
  TweenRec* find(uint64_t id) const;
  /// Advances every free tween to the current game time.
  void tick();
  void kill(TweenRec& r, bool complete);
  void pause(TweenRec& r);
  void play(TweenRec& r);
  void gotoStart(TweenRec& r);
  void completeNow(TweenRec& r);
  void addPart(TweenRec& seq, double offset, TweenRec& part);
  /// Kills the tweens that have no target (scene loads).
  void killTargetless();
  int killAll(const Object* o, bool complete);
  int activeCount() const;
  int countOf(const Object* o) const;
  /// First live free tween that `pred` accepts.
  TweenRec* findIf(const std::function<bool(const TweenRec&)>& pred) const {
    for (auto* r : order_)
      if (!r->killed && pred(*r)) return r;
    return nullptr;
  }
  Clock& clock() { return *clock_; }
  void setClock(Clock& c) { clock_ = &c; }

 private:
  double positionAt(const TweenRec& r, double now) const {
    return r.playing ? r.base + (now - r.resumedAt) : r.base;
  }
  void step(TweenRec& r, double to, MomentMap m);
  void stepSequence(TweenRec& r, double to, MomentMap m);
  void render(TweenRec& r, double p);
  void driveParts(TweenRec& r, double local, bool backward, double loopStart, MomentMap m);
  void begin(TweenRec& r, double moment);
  void finish(TweenRec& r, double moment);
  void resumeWaiters(TweenRec& r, double moment);
  void killTree(TweenRec& r, double moment);
  void sweep();

  Clock* clock_;
  uint64_t nextId_ = 1;
  std::unordered_map<uint64_t, std::unique_ptr<TweenRec>> all_;
  std::vector<TweenRec*> order_;  // free tweens, creation order (later ones win)
  bool ticking_ = false;
};

/// Runs `fn` (if set) at `moment`.
void callAt(Clock& c, double moment, const std::function<void()>& fn);

}  // namespace ef::detail
