// The Tween handle, the sequence builder and the tween system.
#include "engine/component.h"
#include "engine/tween/record.h"

namespace ef {

using detail::TweenRec;
using detail::TweenWorld;

namespace {
TweenWorld* worldOrNull() {
  if (!Engine::hasCurrent()) return nullptr;
  auto* s = Engine::current().system<TweenSystem>();
  return s ? &s->world() : nullptr;
}
// Ids start at 1, so 0 stands for an empty handle. A killed record can stay in the world until the
// sweep at the end of a tick, so finding it isn't enough: the `killed` test makes handles go dead
// at once.
TweenRec* live(uint64_t id) {
  TweenWorld* w = worldOrNull();
  TweenRec* r = w && id ? w->find(id) : nullptr;
  return r && !r->killed ? r : nullptr;
}
}  // namespace

// --- system -------------------------------------------------------------------------------------

TweenSystem::TweenSystem() {
  // Static because the world keeps a pointer to the clock it is given, not a copy.
  static Clock detached;  // until the first frame tells us the engine's clock
  world_ = std::make_unique<detail::TweenWorld>(Engine::hasCurrent() ? Engine::current().clock()
                                                                     : detached);
}
TweenSystem::~TweenSystem() = default;

void TweenSystem::animate(Engine& e) {
  // Has to come before `tick`, which reads the time from whatever clock the world holds.
  world_->setClock(e.clock());
  world_->tick();
}

void TweenSystem::beforeSceneLoad(Engine&) { world_->killTargetless(); }

// Adds the system on first use, unlike `worldOrNull`, which leaves a missing system missing so
// that calls on old handles do nothing.
TweenSystem& TweenSystem::current() {
  Engine& e = Engine::current();
  if (auto* s = e.system<TweenSystem>()) return *s;
  return *e.addSystem(std::make_unique<TweenSystem>());
}

// --- options ------------------------------------------------------------------------------------

#define EF_TWEEN_OPTION(sig, body) \
  Tween& Tween::sig {              \
    if (TweenRec* r = live(id_)) { body; } \
    return *this;                  \
  }

// Options write straight into the live record; on a dead handle the chain runs through without
// effect. Loop counts are normalised: 0 becomes 1 and -3 becomes -1 (endless). `speedBased` is
// fixed once measured, because `dur` then holds seconds instead of a speed.
EF_TWEEN_OPTION(ease(Ease e), r->ease = e)
EF_TWEEN_OPTION(delay(double s), r->delay = s > 0 ? s : 0)
EF_TWEEN_OPTION(loops(int count, Loop type), {
  r->loops = count < 0 ? -1 : (count == 0 ? 1 : count);
  r->loopType = type;
})
EF_TWEEN_OPTION(relative(bool on), r->relative = on)
EF_TWEEN_OPTION(speedBased(bool on), if (!r->measured) r->speedBased = on)
EF_TWEEN_OPTION(rotateMode(RotateMode m), r->rotateMode = m)
EF_TWEEN_OPTION(orientToPath(bool on, float offsetDeg), {
  r->orient = on;
  r->orientOffset = offsetDeg;
})
EF_TWEEN_OPTION(autoKill(bool on), r->autoKill = on)
EF_TWEEN_OPTION(target(Object* obj), {
  r->target = obj;
  r->hasTarget = obj != nullptr;
})
EF_TWEEN_OPTION(onStart(std::function<void()> fn), r->onStart = std::move(fn))
EF_TWEEN_OPTION(onUpdate(std::function<void()> fn), r->onUpdate = std::move(fn))
EF_TWEEN_OPTION(onStepComplete(std::function<void()> fn), r->onStep = std::move(fn))
EF_TWEEN_OPTION(onComplete(std::function<void()> fn), r->onComplete = std::move(fn))
EF_TWEEN_OPTION(onKill(std::function<void()> fn), r->onKill = std::move(fn))
#undef EF_TWEEN_OPTION

// --- control ------------------------------------------------------------------------------------

void Tween::kill(bool complete) const {
  // Parts may be killed on their own, as the sequence skips dead ones. The controls below ignore
  // parts, whose position belongs to the parent.
  if (TweenRec* r = live(id_)) worldOrNull()->kill(*r, complete);
}
void Tween::pause() const {
  if (TweenRec* r = live(id_); r && !r->parent) worldOrNull()->pause(*r);
}
void Tween::play() const {
  if (TweenRec* r = live(id_); r && !r->parent) worldOrNull()->play(*r);
}
void Tween::restart() const {
  if (TweenRec* r = live(id_); r && !r->parent) {
    // Start values and the `started` flag survive, so `onStart` doesn't fire again, but the delay
    // is waited out once more.
    worldOrNull()->gotoStart(*r);
    r->playing = true;
  }
}
void Tween::rewind() const {
  if (TweenRec* r = live(id_); r && !r->parent) {
    worldOrNull()->gotoStart(*r);
    r->playing = false;
  }
}
void Tween::complete() const {
  // An endless tween finishes where it stands. With `autoKill` on, the handle is dead afterwards.
  if (TweenRec* r = live(id_); r && !r->parent) worldOrNull()->completeNow(*r);
}

bool Tween::isActive() const { return live(id_) != nullptr; }
bool Tween::isPlaying() const {
  TweenRec* r = live(id_);
  // Finishing leaves `playing` set, so completion is tested first. A part's own flag stays true,
  // so the outermost sequence decides.
  if (!r || r->complete) return false;
  while (r->parent) r = r->parent;
  return r->playing;
}
bool Tween::isComplete() const {
  TweenRec* r = live(id_);
  // An `autoKill` tween dies as it finishes and then answers false; one kept alive, or held as a
  // part, answers true.
  return r && r->complete;
}
double Tween::elapsed() const {
  TweenRec* r = live(id_);
  // Loops count, the delay doesn't: position 2 with a 0.5 delay gives 1.5.
  return r ? std::max(0.0, r->pos - r->delay) : 0.0;
}
double Tween::duration() const {
  TweenRec* r = live(id_);
  return r && (!r->speedBased || r->measured) ? r->dur : 0.0;
}

Tween::Finished Tween::finished() const {
  Finished f;
  TweenRec* r = live(id_);
  f.done = !r || r->complete;
  uint64_t id = id_;
  f.arm = [id](std::function<void(double)> resume) {
    // Looked up again by id, since the record may have finished or been erased after `finished()`
    // returned. In that case `resume` runs immediately, as nothing would call it later. Waiters
    // are also resumed by a kill, not just by completion.
    TweenRec* rec = live(id);
    if (!rec || rec->complete) {
      resume(Engine::current().clock().now());
    } else {
      rec->waiters.push_back(std::move(resume));
    }
  };
  return f;
}

// --- sequences ----------------------------------------------------------------------------------

namespace {
void addTo(uint64_t seqId, Tween t, double offset, bool atEnd, bool join) {
  TweenRec* s = live(seqId);
  TweenRec* p = live(t.id());
  if (!s || !p || !s->isSequence) return;
  // Appending 1 s and then 2 s puts the second part at 1 and the end at 3; joining 0.5 s also
  // starts at 1 and leaves the end at 3.
  double at = atEnd ? s->dur : (join ? s->lastPartStart : offset);
  worldOrNull()->addPart(*s, at, *p);
}
void addCallback(uint64_t seqId, double offset, bool atEnd, std::function<void()> fn) {
  TweenRec* s = live(seqId);
  if (!s || !s->isSequence) return;
  // With no length and no driver, the record completes as soon as the sequence reaches its offset,
  // which makes `onComplete` the callback.
  TweenRec& c = worldOrNull()->create(nullptr, 0, nullptr);
  c.ease = Ease::Linear;
  c.onComplete = std::move(fn);
  double keep = s->lastPartStart;  // a callback is not something to join with
  worldOrNull()->addPart(*s, atEnd ? s->dur : offset, c);
  s->lastPartStart = keep;
}
}  // namespace

TweenSequence& TweenSequence::append(Tween t) { addTo(id_, t, 0, true, false); return *this; }
TweenSequence& TweenSequence::join(Tween t) { addTo(id_, t, 0, false, true); return *this; }
TweenSequence& TweenSequence::insert(double seconds, Tween t) {
  addTo(id_, t, seconds, false, false);
  return *this;
}
TweenSequence& TweenSequence::interval(double seconds) {
  // Only the end moves, so the next append starts later while a join still pairs with the last
  // part.
  if (TweenRec* s = live(id_); s && seconds > 0) s->dur += seconds;
  return *this;
}
TweenSequence& TweenSequence::appendCallback(std::function<void()> fn) {
  addCallback(id_, 0, true, std::move(fn));
  return *this;
}
TweenSequence& TweenSequence::insertCallback(double seconds, std::function<void()> fn) {
  addCallback(id_, seconds, false, std::move(fn));
  return *this;
}

}  // namespace ef
