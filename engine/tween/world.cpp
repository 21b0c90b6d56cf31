// The tween timeline: moving records along their positions, firing callbacks on exact moments.
#include <algorithm>
#include <cmath>

#include "engine/tween/record.h"

namespace ef::detail {

namespace {
// Loop boundaries (and so callbacks) handled per record per frame; a near-zero duration in an
// endless loop must not hang the frame.
constexpr int kMaxLoopsPerStep = 10000;
}  // namespace

void callAt(Clock& c, double moment, const std::function<void()>& fn) {
  if (!fn) return;
  auto copy = fn;  // the call may kill (and so clear) its own tween
  Clock::MomentScope m(c, moment);
  copy();
}

TweenWorld::~TweenWorld() = default;  // no callbacks at shutdown: whatever they'd touch is gone

TweenRec& TweenWorld::create(std::unique_ptr<TweenDriver> d, double duration, Object* target) {
  auto rec = std::make_unique<TweenRec>();
  TweenRec& r = *rec;
  r.id = nextId_++;
  r.driver = std::move(d);
  r.dur = std::isfinite(duration) && duration > 0 ? duration : 0;
  if (target) {
    r.target = target;
    r.hasTarget = true;
  }
  r.resumedAt = clock_->now();
  all_[r.id] = std::move(rec);
  order_.push_back(&r);
  return r;
}

TweenRec* TweenWorld::find(uint64_t id) const {
  auto it = all_.find(id);
  return it == all_.end() ? nullptr : it->second.get();
}

void TweenWorld::tick() {
  ticking_ = true;
  const double now = clock_->time();
  // Tweens due to start read their start values before any tween writes this frame, so two
  // tweens started together on one property both start from the value it had.
  for (size_t i = 0, n = order_.size(); i < n; ++i) {
    TweenRec& r = *order_[i];
    if (r.killed || r.parent || r.started || !r.playing || !r.alive()) continue;
    if (positionAt(r, now) >= r.delay) begin(r, r.resumedAt - r.base + r.delay);
  }
  // Index loop: tweens created by callbacks in this pass start at their own moment and catch up.
  for (size_t i = 0; i < order_.size(); ++i) {
    TweenRec& r = *order_[i];
    if (r.killed || r.parent) continue;
    if (!r.alive()) {
      killTree(r, now);
      continue;
    }
    if (!r.playing && !r.started) continue;  // created paused: nothing taken yet
    double to = std::max(positionAt(r, now), r.pos);
    MomentMap m{r.resumedAt - r.base, 1};
    if (r.isSequence) {
      stepSequence(r, to, m);
    } else {
      step(r, to, m);
    }
  }
  ticking_ = false;
  sweep();
}

void TweenWorld::begin(TweenRec& r, double moment) {
  Clock::MomentScope scope(*clock_, moment);
  r.started = true;
  if (r.driver) r.driver->begin(r);
  if (r.speedBased && !r.measured) {
    double speed = r.dur;
    double dist = r.driver ? r.driver->distance() : 0;
    r.dur = speed > 0 ? dist / speed : 0;
    r.measured = true;
  }
  if (r.onStart) {
    auto fn = r.onStart;
    fn();
  }
}

void TweenWorld::render(TweenRec& r, double p) {
  if (!r.driver || !r.started) return;
  double t = std::max(0.0, p - r.delay);
  int k = 0;
  double f = 1;
  if (r.dur > 0) {
    if (!r.endless() && t >= double(r.dur) * r.loops) {
      k = r.loops - 1;
    } else {
      k = static_cast<int>(std::floor(t / r.dur));
      f = (t - double(k) * r.dur) / r.dur;
    }
  } else if (!r.endless()) {
    k = r.loops - 1;
  }
  int added = 0;
  if (r.loopType == Loop::Yoyo && (k & 1)) f = 1 - f;
  if (r.loopType == Loop::Incremental) added = k;
  float raw = static_cast<float>(f);
  r.driver->apply(r, easeValue(r.ease, raw), raw, added);
}

void TweenWorld::step(TweenRec& r, double to, MomentMap m) {
  if (r.killed) return;
  const double from = r.pos;
  const double end = r.full();
  to = std::min(to, end);
  if (to < from) {  // going back (rewinds, yoyo sequences): values only, no callbacks
    render(r, to);
    r.pos = to;
    if (to < r.full()) r.complete = false;
    return;
  }
  if (!r.started) {
    if (to < r.delay) {
      r.pos = to;
      return;
    }
    begin(r, m.at(r.delay));
    if (r.killed) return;
  } else if (to == from && (r.complete || to < end)) {
    return;  // nothing moved: leave the property to whoever else writes it
  }
  if (r.onStep && r.dur > 0) {
    double t0 = std::max(0.0, from - r.delay), t1 = to - r.delay;
    long k0 = static_cast<long>(std::floor(t0 / r.dur)) + 1;
    long k1 = static_cast<long>(std::floor(t1 / r.dur));
    if (!r.endless()) k1 = std::min<long>(k1, r.loops - 1);  // the last loop completes instead
    for (long k = k0; k <= k1 && k - k0 < kMaxLoopsPerStep && !r.killed; ++k) {
      if (double(k) * r.dur <= t0) continue;
      callAt(*clock_, m.at(r.delay + double(k) * r.dur), r.onStep);
    }
    if (r.killed) return;
  }
  render(r, to);
  r.pos = to;
  callAt(*clock_, m.at(to), r.onUpdate);
  if (!r.killed && !r.endless() && to >= end && !r.complete) finish(r, m.at(end));
}

void TweenWorld::finish(TweenRec& r, double moment) {
  r.complete = true;
  callAt(*clock_, moment, r.onComplete);
  resumeWaiters(r, moment);
  if (r.autoKill && !r.parent && !r.killed) killTree(r, moment);
}

void TweenWorld::resumeWaiters(TweenRec& r, double moment) {
  auto ws = std::move(r.waiters);
  r.waiters.clear();
  for (auto& w : ws) w(moment);
}

void TweenWorld::killTree(TweenRec& r, double moment) {
  if (r.killed) return;
  r.killed = true;
  r.playing = false;
  for (auto& part : r.parts) killTree(*part.rec, moment);
  callAt(*clock_, moment, r.onKill);
  resumeWaiters(r, moment);
}

void TweenWorld::kill(TweenRec& r, bool complete) {
  if (r.killed) return;
  if (complete && !r.complete) completeNow(r);
  killTree(r, clock_->now());
}

void TweenWorld::pause(TweenRec& r) {
  if (r.killed || !r.playing) return;
  r.base = std::max(positionAt(r, clock_->now()), r.pos);  // the time played so far is kept
  r.playing = false;
}

void TweenWorld::play(TweenRec& r) {
  if (r.killed || r.playing || r.complete) return;
  r.resumedAt = clock_->now();
  r.playing = true;
}

void TweenWorld::gotoStart(TweenRec& r) {
  if (r.killed) return;
  if (r.isSequence) {
    for (auto it = r.parts.rbegin(); it != r.parts.rend(); ++it) gotoStart(*it->rec);
    r.seqLoop = 0;
  } else if (r.started) {
    render(r, 0);
  }
  r.pos = 0;
  r.base = 0;
  r.resumedAt = clock_->now();
  r.complete = false;
}

void TweenWorld::completeNow(TweenRec& r) {
  if (r.killed || r.complete) return;
  const double now = clock_->now();
  if (r.endless()) {
    finish(r, now);
    return;
  }
  MomentMap m{now, 0};
  if (r.isSequence) {
    stepSequence(r, r.full(), m);
  } else {
    step(r, r.full(), m);
  }
  r.base = r.pos;
  r.resumedAt = now;
}

void TweenWorld::addPart(TweenRec& seq, double offset, TweenRec& part) {
  if (&seq == &part || part.parent || part.started || part.killed) {
    Engine::warn("Tween: a part must be a fresh tween of no other sequence");
    return;
  }
  std::erase(order_, &part);
  part.parent = &seq;
  part.playing = true;
  if (part.endless()) {
    Engine::warn("Tween: an endless tween in a sequence plays once");
    part.loops = 1;
  }
  if (part.speedBased && !part.measured && part.driver && part.alive()) {
    part.driver->begin(part);  // measured now; its start values are read again when it starts
    double speed = part.dur;
    part.dur = speed > 0 ? part.driver->distance() / speed : 0;
    part.measured = true;
  }
  offset = std::max(0.0, offset);
  seq.parts.push_back({offset, &part});
  seq.dur = std::max(seq.dur, offset + part.full());
  seq.lastPartStart = offset;
}

namespace {
bool hasAnyTarget(const TweenRec& r) {
  if (r.hasTarget || r.hasExtra) return true;
  for (auto& p : r.parts)
    if (hasAnyTarget(*p.rec)) return true;
  return false;
}
}  // namespace

void TweenWorld::killTargetless() {
  const double now = clock_->now();
  for (auto* r : order_)
    if (!r->killed && !hasAnyTarget(*r)) killTree(*r, now);
}

int TweenWorld::killAll(const Object* o, bool complete) {
  if (!o) return 0;
  int n = 0;
  // Parts of sequences are reached too: a part whose object goes must not be written again.
  std::vector<TweenRec*> hits;
  for (auto& [id, r] : all_)
    if (!r->killed && r->hasTarget && r->target.get() == o) hits.push_back(r.get());
  std::sort(hits.begin(), hits.end(), [](auto* a, auto* b) { return a->id < b->id; });
  for (auto* r : hits) {
    if (r->killed) continue;
    kill(*r, complete && !r->parent);
    ++n;
  }
  return n;
}

int TweenWorld::activeCount() const {
  return static_cast<int>(std::count_if(order_.begin(), order_.end(),
                                        [](auto* r) { return !r->killed && !r->parent; }));
}

int TweenWorld::countOf(const Object* o) const {
  int n = 0;
  for (auto& [id, r] : all_)
    if (!r->killed && r->hasTarget && r->target.get() == o) ++n;
  return n;
}

void TweenWorld::sweep() {
  std::vector<TweenRec*> dead;
  std::erase_if(order_, [&](TweenRec* r) {
    if (!r->killed) return false;
    dead.push_back(r);
    return true;
  });
  // A killed record takes its parts with it.
  for (size_t i = 0; i < dead.size(); ++i)
    for (auto& p : dead[i]->parts) dead.push_back(p.rec);
  for (auto* r : dead) all_.erase(r->id);
}

}  // namespace ef::detail
