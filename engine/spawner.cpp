/*
 * Sends pooled objects along a route, one per pass of a timed loop, and parks them for reuse. A
 * pass picks an idle member or makes a copy from the template, spawn places it and starts its
 * tween, and the tween's end or the level leads to giveBack, which makes it idle again. All of
 * this works on members_, where the `live` flag decides what is idle and what counts against
 * maxLive. Receivers and listeners are called in the middle of these steps, so state is updated
 * before they run.
 */
#include "engine/spawner.h"

#include <algorithm>

#include "engine/asset_path.h"
#include "engine/engine.h"
#include "engine/fields.h"

namespace ef {

EF_REGISTER_COMPONENT(Spawner);

namespace {

// Falls back to the current engine when the component has no object or its scene has no engine.
Random& randomOf(const Component& c) {
  Engine* e = c.gameObject() ? c.scene().engine() : nullptr;
  return e ? e->random() : Engine::current().random();
}

template <class F>
void eachReceiver(Object& o, F&& f) {
  // By index: a receiver may add components to its object.
  for (size_t i = 0; i < o.components().size(); ++i)
    if (auto* r = dynamic_cast<SpawnReceiver*>(o.components()[i].get())) f(*r);
}

}  // namespace

// --- lifecycle ---------------------------------------------------------------------------------

void Spawner::awake() {
  syncPool();
  // The pattern is copied as it stands in the file, before anything plays with it, and hidden.
  if (templateFile.empty() && templateObject) {
    // Only the scene object is read this early; a template file waits until the first copy is
    // needed.
    readTemplate();
    templateObject->setActive(false);
  }
}

void Spawner::start() {
  if (playOnStart) play();
}

void Spawner::onEnable() {
  // playing_ records that the loop is wanted, loop_ whether it runs. Disabling stops only loop_,
  // so enabling can resume from playing_.
  if (playing_ && !loop_.running()) loop_ = startSequence(loop());
}

void Spawner::onDisable() { loop_.stop(); }

void Spawner::play() {
  // Set even while disabled: the loop then starts in onEnable.
  playing_ = true;
  if (isActiveAndEnabled() && !loop_.running()) loop_ = startSequence(loop());
}

void Spawner::stop() {
  playing_ = false;
  loop_.stop();
}

Sequence Spawner::loop() {
  for (;;) {
    // The pause comes first, so nothing is sent at the moment the loop starts.
    co_await wait(randomOf(*this).range(minSpawnTime, maxSpawnTime));
    Object* sent = spawnNext();
    passed(sent);
  }
}

// --- the pool ----------------------------------------------------------------------------------

Spawner::Member* Spawner::find(const Object& o) const {
  // The pointer goes into members_, so it is good only until a member is added or erased.
  for (auto& m : members_)
    if (m.object.get() == &o) return &m;
  return nullptr;
}

// Only adds: an object taken out of `pool` later remains a member, and one listed twice is adopted
// once.
void Spawner::syncPool() {
  // `pool` may be filled or extended by code after the spawner woke.
  for (Object* o : pool)
    if (o && !find(*o)) adopt(*o);
}

void Spawner::adopt(Object& o) {
  if (find(o)) return;
  Member m;
  m.object = &o;
  // The parent at adoption is the one giveBack restores, wherever the level moves the object in
  // between.
  m.home = o.parent();
  members_.push_back(std::move(m));
}

// A live object that was destroyed no longer counts, which frees its place under maxLive.
int Spawner::liveCount() const {
  return static_cast<int>(std::count_if(members_.begin(), members_.end(), [](const Member& m) {
    return m.live && m.object;
  }));
}

int Spawner::size() const {
  return static_cast<int>(std::count_if(members_.begin(), members_.end(), [](const Member& m) { return m.object; }));
}

bool Spawner::isLive(const Object& o) const {
  const Member* m = find(o);
  return m && m->live;
}

Tween Spawner::travelOf(const Object& o) const {
  const Member* m = find(o);
  return m && m->live ? m->travel : Tween{};
}

bool Spawner::maySpawn(Object& o) const {
  bool ok = true;
  // After the first refusal the remaining receivers are not asked. An object without receivers may
  // always go.
  eachReceiver(o, [&](SpawnReceiver& r) { ok = ok && r.maySpawn(); });
  return ok;
}

void Spawner::readTemplate() {
  if (templateState_ != TemplateState::Unread) return;
  // Set before the attempt, so every early exit leaves it Broken: the template is read once at
  // most and a failure is logged once.
  templateState_ = TemplateState::Broken;
  try {
    if (!templateFile.empty()) template_ = SceneFile::read(assetPath(templateFile));
    else if (templateObject) template_ = SceneFile::capture(*templateObject);
    else return;
  } catch (const SceneFileError& e) {
    logWarning(std::string("Spawner \"") + object().path() + "\": " + e.what());
    return;
  }
  templateState_ = TemplateState::Ready;
}

Object* Spawner::make() {
  readTemplate();
  if (templateState_ != TemplateState::Ready) return nullptr;
  Object* home = parent ? parent : &object();
  Object* o = nullptr;
  try {
    o = instantiate(scene(), template_, home, assetRoot());
  } catch (const SceneFileError& e) {
    logWarning(std::string("Spawner \"") + object().path() + "\": " + e.what());
    templateState_ = TemplateState::Broken;  // it would fail the same way at every pass
    return nullptr;
  }
  // A new copy joins the pool inactive, in the same state as a parked one.
  o->setActive(false);
  ++made_;
  adopt(*o);
  return o;
}

Object* Spawner::spawnNext() {
  syncPool();
  std::erase_if(members_, [](const Member& m) { return !m.object; });  // destroyed by the level
  if (liveCount() >= maxLive) return nullptr;
  Object* next = nullptr;
  for (auto& m : members_)
    if (!m.live && maySpawn(*m.object)) {
      next = m.object.get();
      break;
    }
  // Idle members that refuse still take up room. With maxLive 4, two live and one refusing make a
  // size of 3, so one copy is made; at size 4 the pass sends nothing. The new copy is sent without
  // being asked maySpawn.
  if (!next && size() < maxLive) next = make();
  if (!next) return nullptr;
  spawn(*next);
  // A receiver or listener may have given the object back during spawn; the pass then reports
  // null.
  return isLive(*next) ? next : nullptr;
}

SpawnRoute Spawner::route() const {
  SpawnRoute r;
  r.start = startMarker;
  r.end = endMarker;
  r.laneMin = laneMin;
  r.laneMax = laneMax;
  r.axis = axis;
  r.minTravelTime = minTravelTime;
  r.maxTravelTime = maxTravelTime;
  r.ease = ease;
  return r;
}

Tween Spawner::spawn(Object& o) {
  SpawnRoute r = route();
  // Receivers run in component order on the same route, so a later one sees and can override what
  // an earlier one set.
  eachReceiver(o, [&](SpawnReceiver& rec) { rec.adjustRoute(r); });
  return spawn(o, r);
}

Tween Spawner::spawnFromHere(Object& o) {
  SpawnRoute r = route();
  eachReceiver(o, [&](SpawnReceiver& rec) { rec.adjustRoute(r); });
  // Cleared after the receivers, because they may have set markers of their own.
  r.start = nullptr;
  r.laneMin = r.laneMax = nullptr;
  return spawn(o, r);
}

Tween Spawner::spawn(Object& o, const SpawnRoute& r) {
  syncPool();
  Member* m = find(o);
  if (!m) {
    logWarning("Spawner \"" + object().path() + "\": \"" + o.path() + "\" is not in its pool");
    return {};
  }
  if (m->live || liveCount() >= maxLive) return {};
  // Marked before activation and callbacks, so a nested spawn of the same object is refused and
  // the limit already counts it.
  m->live = true;
  m->park = r.start;
  const bool alongY = r.axis == SpawnAxis::Y;
  Vec2 p = r.start ? r.start->position() : o.position();
  // The lane is drawn first, then the travel time: the order the stream's levels always used.
  if (r.laneMin || r.laneMax) {
    auto across = [alongY](Object* marker) { return alongY ? marker->position().x : marker->position().y; };
    // A single marker serves as both ends, which fixes the coordinate. On axis Y, markers at x =
    // -2 and x = 3 give an x between them, while y stays the start marker's.
    const float low = across(r.laneMin ? r.laneMin : r.laneMax);
    const float high = across(r.laneMax ? r.laneMax : r.laneMin);
    (alongY ? p.x : p.y) = randomOf(*this).range(low, high);
  }
  // Placed before it is activated, so it never becomes active at its old position.
  o.setPosition(p);
  o.setActive(true);
  m->travel = {};
  if (r.end) {
    const double time = randomOf(*this).range(r.minTravelTime, r.maxTravelTime);
    Tween t = alongY ? tween::moveY(&o, r.end->position().y, time) : tween::moveX(&o, r.end->position().x, time);
    // The tween may outlast the spawner or the object, so the callback holds Refs and checks them
    // instead of keeping raw pointers.
    Ref<Spawner> self(this);
    Ref<Object> target(&o);
    t.ease(r.ease).onComplete([self, target] {
      if (self) self->arrive(target);
    });
    m->travel = t;
  }
  // Copied before the callbacks: they may give the object back, which empties the handle, or grow
  // members_, which would leave `m` dangling.
  Tween travel = m->travel;
  eachReceiver(o, [&](SpawnReceiver& rec) { rec.onSpawned(*this); });
  spawned(o);
  return travel;
}

void Spawner::arrive(Ref<Object> o) {
  if (!o) return;
  if (Member* m = find(*o)) m->travel = {};  // it is ending: nothing left to stop
  giveBack(*o);
}

void Spawner::giveBack(Object& o) {
  Member* m = find(o);
  if (!m) {
    logWarning("Spawner \"" + object().path() + "\": \"" + o.path() + "\" is not in its pool");
    return;
  }
  if (!m->live) return;
  // Idle from here on, so a nested giveBack from the steps below returns at once.
  m->live = false;
  Tween travel = m->travel;
  m->travel = {};
  travel.kill();
  // The parent is restored before the position, so the marker's place is set last. Without a
  // surviving home it stays under its current parent.
  if (Object* home = m->home.get(); home && o.parent() != home) o.setParent(home, true);
  // No park marker, as after spawnFromHere, leaves the object where it stands.
  if (Object* park = m->park.get()) o.setPosition(park->position());
  o.setActive(false);
  eachReceiver(o, [&](SpawnReceiver& rec) { rec.onReturned(*this); });
  returned(o);
}

void Spawner::fields(FieldVisitor& v) {
  v.field("pool", pool);
  v.field("templateFile", templateFile);
  v.field("templateObject", templateObject);
  v.field("parent", parent);
  v.field("maxLive", maxLive);
  v.field("minSpawnTime", minSpawnTime);
  v.field("maxSpawnTime", maxSpawnTime);
  v.field("startMarker", startMarker);
  v.field("endMarker", endMarker);
  v.field("laneMin", laneMin);
  v.field("laneMax", laneMax);
  // The names are listed in the order of the SpawnAxis enumerators; keep the two in step.
  v.field("axis", axis, {"X", "Y"});
  v.field("minTravelTime", minTravelTime);
  v.field("maxTravelTime", maxTravelTime);
  v.field("ease", ease, easeNames());
  v.field("playOnStart", playOnStart);
}

}  // namespace ef
