/*
 * Runs coroutine sequences and delayed calls from the Scheduler's per-frame tick. Each started
 * sequence has a SeqRecord: root is the outermost frame, to be destroyed at the end, and leaf is
 * the innermost one, to be resumed next. Awaitables write into the record what is waited for, and
 * tick resumes the leaf once that holds. An awaited child shares its parent's record and returns
 * control through its continuation. During a tick, stopping or cancelling only marks entries; the
 * sweep at its end frees them.
 */
#include "engine/sequence.h"

#include <algorithm>
#include <cstdio>
#include <exception>

#include "engine/component.h"
#include "engine/engine.h"
#include "engine/time.h"

namespace ef {

using detail::SeqRecord;
using detail::WaitKind;

// --- Sequence ----------------------------------------------------------------------------------

std::coroutine_handle<> Sequence::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
  // A finished child makes its parent the leaf again and returns the parent's handle, which
  // resumes it at once without a trip through tick. Only a sequence with no continuation marks the
  // record finished; the no-op handle then returns control to resumeRecord.
  auto& p = h.promise();
  if (p.continuation) {
    if (p.record) p.record->leaf = p.continuation;
    return p.continuation;
  }
  if (p.record) p.record->finished = true;
  return std::noop_coroutine();
}

// An exception that escapes a sequence body ends the process, so a sequence must catch what it can
// handle itself.
void Sequence::promise_type::unhandled_exception() {
  std::fprintf(stderr, "Sequence: unhandled exception in a timed sequence\n");
  std::terminate();
}

// The frame held so far is destroyed first, and o is emptied so that one object alone owns the new
// frame.
Sequence& Sequence::operator=(Sequence&& o) noexcept {
  if (this != &o) {
    if (h_) h_.destroy();
    h_ = o.h_;
    o.h_ = {};
  }
  return *this;
}

Sequence::~Sequence() {
  if (h_) h_.destroy();
}

// The child starts suspended, so returning its handle is what starts it. It becomes the leaf, and
// its own waits land in the record shared with the parent.
std::coroutine_handle<> Sequence::await_suspend(Handle parent) noexcept {
  auto& child = h_.promise();
  child.record = parent.promise().record;
  child.continuation = parent;
  if (child.record) child.record->leaf = h_;
  return h_;
}

void SequenceHandle::stop() const {
  // Id 0 means no sequence, as the scheduler counts from 1. The engine test lets a handle be used
  // after the engine has gone.
  if (id_ && Engine::hasCurrent()) Engine::current().scheduler().stop(id_);
}
bool SequenceHandle::running() const {
  return id_ && Engine::hasCurrent() && Engine::current().scheduler().running(id_);
}

// --- awaitables ----------------------------------------------------------------------------------

void WaitSeconds::await_suspend(std::coroutine_handle<Sequence::promise_type> h) const {
  SeqRecord* r = recordOf(h);
  r->leaf = h;
  r->wait = WaitKind::Time;
  // Counted from the clock's current moment, which tick sets to the deadline of the wait that just
  // ended. Late frames therefore do not add up over a chain of waits.
  r->until = Scheduler::current().clock().now() + seconds;
}

void WaitRealtime::await_suspend(std::coroutine_handle<Sequence::promise_type> h) const {
  SeqRecord* r = recordOf(h);
  r->leaf = h;
  r->wait = WaitKind::Unscaled;
  // This deadline is on the unscaled clock, and tick must compare it with unscaled time only.
  r->until = Scheduler::current().clock().nowUnscaled() + seconds;
}

void WaitFrame::await_suspend(std::coroutine_handle<Sequence::promise_type> h) const {
  SeqRecord* r = recordOf(h);
  r->leaf = h;
  r->wait = WaitKind::Frame;
  r->frame = Scheduler::current().clock().frameCount();
}

void WaitUntil::await_suspend(std::coroutine_handle<Sequence::promise_type> h) const {
  SeqRecord* r = recordOf(h);
  r->leaf = h;
  r->wait = WaitKind::Until;
  // Tick asks the predicate only when this number is below the current frame, so the first check
  // falls on the next frame and repeats each frame after that.
  r->frame = Scheduler::current().clock().frameCount();
  r->pred = pred;
}

void WaitExternal::await_suspend(std::coroutine_handle<Sequence::promise_type> h) const {
  SeqRecord* r = recordOf(h);
  r->leaf = h;
  r->wait = WaitKind::External;
  // The callback keeps the id and not the record, because the record may be freed before the call
  // comes. Ids are not reused, so find() then returns null.
  uint64_t id = r->id;
  Scheduler* sched = &Scheduler::current();
  // The wait is already recorded, so arm may call back immediately; the sequence still resumes
  // from a tick. A second call while the first awaits that tick finds ExternalReady and changes
  // nothing.
  arm([sched, id](double moment) {
    if (!Engine::hasCurrent() || &Engine::current().scheduler() != sched) return;
    if (SeqRecord* rec = sched->find(id); rec && rec->wait == WaitKind::External) {
      rec->wait = WaitKind::ExternalReady;
      rec->until = moment;
    }
  });
}

// --- Scheduler -----------------------------------------------------------------------------------

Scheduler& Scheduler::current() { return Engine::current().scheduler(); }

Scheduler::~Scheduler() { clear(); }

void Scheduler::clear() {
  for (auto& r : records_)
    if (r->root && !r->running) r->root.destroy();
  records_.clear();
  invokes_.clear();
}

SequenceHandle Scheduler::start(Sequence seq, Component* owner) {
  if (!seq.valid()) return {};
  auto rec = std::make_unique<SeqRecord>();
  rec->id = nextId_++;
  rec->owner = owner;
  auto h = seq.release();
  // Must be set before the first resume, since every awaitable reaches the record through the
  // promise.
  h.promise().record = rec.get();
  rec->root = h;
  rec->leaf = h;
  SeqRecord* r = rec.get();
  // Copied now because the sweep below may free the record before the handle is built.
  const uint64_t id = r->id;
  records_.push_back(std::move(rec));
  resumeRecord(*r);  // runs at once up to the first wait
  if (r->finished && !ticking_) sweep();  // frees r when it ran to its end without waiting
  return SequenceHandle(id);
}

void Scheduler::resumeRecord(SeqRecord& r) {
  // Cleared before resuming, because the next awaitable writes its own wait kind during the call.
  r.wait = WaitKind::None;
  r.running = true;
  r.leaf.resume();
  r.running = false;
}

// Cancelled and finished records count as gone even while they still await a sweep.
SeqRecord* Scheduler::find(uint64_t id) const {
  for (auto& r : records_)
    if (r->id == id && !r->cancelled && !r->finished) return r.get();
  return nullptr;
}

// A sequence that stops itself runs on to its next suspension and is not resumed after it.
void Scheduler::stop(uint64_t id) {
  for (auto& r : records_)
    if (r->id == id) r->cancelled = true;
  if (!ticking_) sweep();
}

void Scheduler::stopOwnedBy(const Component* owner) {
  bool any = false;
  for (auto& r : records_)
    if (r->owner == owner && !r->finished) {
      r->cancelled = true;
      any = true;
    }
  if (any && !ticking_) sweep();
}

bool Scheduler::running(uint64_t id) const { return find(id) != nullptr; }

size_t Scheduler::runningCount() const {
  return std::count_if(records_.begin(), records_.end(),
                       [](auto& r) { return !r->cancelled && !r->finished; });
}

void Scheduler::sweep() {
  // Frames still executing (a sequence that stopped itself) are destroyed on a later sweep.
  std::erase_if(records_, [](std::unique_ptr<SeqRecord>& r) {
    if ((r->finished || r->cancelled) && !r->running) {
      // Destroying the root is enough: an awaited child is held by a Sequence object inside its
      // parent's frame and goes with it.
      if (r->root) r->root.destroy();
      return true;
    }
    return false;
  });
  std::erase_if(invokes_, [](std::unique_ptr<Invoke>& i) { return i->cancelled; });
}

void Scheduler::invoke(Component* owner, std::string name, double delay, double rate,
                       std::function<void()> fn) {
  auto inv = std::make_unique<Invoke>();
  inv->owner = owner;
  // The weak pointer lets tick notice a destroyed owner without touching the raw pointer.
  if (owner) inv->ownerAlive = owner->life().watch();
  inv->name = std::move(name);
  // A negative delay counts as zero, so the call is due at the next tick.
  inv->at = clock_.now() + std::max(0.0, delay);
  inv->rate = rate;
  inv->fn = std::move(fn);
  invokes_.push_back(std::move(inv));
}

// An empty name matches every delayed call of the owner.
void Scheduler::cancelInvoke(const Component* owner, std::string_view name) {
  for (auto& i : invokes_)
    if (i->owner == owner && (name.empty() || i->name == name)) i->cancelled = true;
  if (!ticking_) sweep();
}

bool Scheduler::isInvoking(const Component* owner, std::string_view name) const {
  for (auto& i : invokes_)
    if (!i->cancelled && i->owner == owner && (name.empty() || i->name == name)) return true;
  return false;
}

void Scheduler::tick() {
  ticking_ = true;
  const double t = clock_.time();
  const double ut = clock_.unscaledTime();
  const uint64_t frame = clock_.frameCount();
  // Index loop: sequences started meanwhile are appended and looked at in this pass too.
  for (size_t i = 0; i < records_.size(); ++i) {
    SeqRecord* r = records_[i].get();
    // One sequence may pass several waits in a frame. At t = 2.5 a wait due at 2.1 ends; a
    // following wait(0.3) is due at 2.4 and ends too; the next is due at 2.7 and leaves the loop.
    while (!r->finished && !r->cancelled) {
      double at = t;
      bool unscaled = false;
      bool ready = false;
      switch (r->wait) {
        case WaitKind::Time: ready = t >= r->until; at = r->until; break;
        case WaitKind::Unscaled: ready = ut >= r->until; at = r->until; unscaled = true; break;
        case WaitKind::Frame: ready = r->frame < frame; break;
        case WaitKind::Until: ready = r->frame < frame && r->pred && r->pred(); break;
        case WaitKind::ExternalReady: ready = true; at = r->until; break;
        case WaitKind::External:
        case WaitKind::None: break;
      }
      if (!ready) break;
      r->pred = nullptr;
      if (unscaled) {
        Clock::MomentScope m(clock_, at, true);
        resumeRecord(*r);
      } else {
        Clock::MomentScope m(clock_, at);
        resumeRecord(*r);
      }
      r = records_[i].get();  // the vector may have grown
      // A new wait of these kinds carries the current frame number and cannot be met before the
      // next frame.
      if (r->wait == WaitKind::Frame || r->wait == WaitKind::Until) break;
    }
  }
  // Delayed calls, each at its own moment; repeating ones catch up within the frame.
  for (size_t i = 0; i < invokes_.size(); ++i) {
    Invoke* inv = invokes_[i].get();
    // With rate 0.5, at 1.0 and t 2.2, the call runs for 1.0, 1.5 and 2.0, and 2.5 is left for a
    // later frame.
    while (!inv->cancelled && inv->at <= t) {
      if (inv->owner && inv->ownerAlive.expired()) {
        inv->cancelled = true;
        break;
      }
      double at = inv->at;
      // The entry is updated before the call, so a one-shot function already sees itself as no
      // longer pending and a repeating one can cancel its next run.
      if (inv->rate > 0) {
        inv->at += inv->rate;
      } else {
        inv->cancelled = true;
      }
      auto fn = inv->fn;  // the call may cancel (and so free) its own entry's function
      {
        Clock::MomentScope m(clock_, at);
        fn();
      }
      inv = invokes_[i].get();
    }
  }
  ticking_ = false;
  sweep();
}

}  // namespace ef
