// Trigger and collision pairs after each step, and delivering their events to components.
//
// Box2D reports only contacts with a dynamic body, none for a sleeping body moved by its
// transform, and nothing while a sensor is switched on over something. So trigger pairs come
// from our own pass: every trigger fixture is tested against what its box meets, at the current
// transforms. Solid pairs come from Box2D's touching contacts. Comparing this step's pairs with
// the last step's gives enter, stay and exit; nothing is delivered inside Box2D's callbacks.
#include <algorithm>

#include "engine/physics/world_data.h"

namespace ef {

namespace {

bool awakeDynamic(const b2Body* b) { return b->GetType() == b2_dynamicBody && b->IsAwake(); }

struct CandidateCollector : b2QueryCallback {
  std::vector<b2Fixture*>* out;
  bool ReportFixture(b2Fixture* f) override {
    out->push_back(f);
    return true;
  }
};

Collision mirrored(const Collision& v) {
  Collision m = v;
  std::swap(m.self, m.other);
  m.relativeVelocity = -v.relativeVelocity;
  m.normal = -v.normal;
  return m;
}

}  // namespace

// --- Box2D callbacks (record only) ---------------------------------------------------------------

void ContactRecorder::BeginContact(b2Contact* contact) {
  b2Fixture* fa = contact->GetFixtureA();
  b2Fixture* fb = contact->GetFixtureB();
  if (fa->IsSensor() || fb->IsSensor()) return;
  Collider* a = colliderOf(fa);
  Collider* b = colliderOf(fb);
  if (!a || !b) return;
  Collider* lo = a->serial() < b->serial() ? a : b;
  Collider* hi = lo == a ? b : a;
  Impact imp;
  imp.key = {lo->serial(), hi->serial(), PairKind::Collision};
  PhysicsAccess::buildCollisionView(contact, lo, imp.view);
  impacts.push_back(imp);
}

bool ContactRecorder::ShouldCollide(b2Fixture* fa, b2Fixture* fb) {
  if (fa->IsSensor() || fb->IsSensor()) return false;  // triggers are our own pass
  Collider* a = colliderOf(fa);
  Collider* b = colliderOf(fb);
  if (!a || !b) return true;
  return sys_.layers().collides(a->object().layer(), b->object().layer());
}

void PhysicsAccess::buildCollisionView(b2Contact* c, Collider* lo, Collision& out) {
  b2Fixture* fa = c->GetFixtureA();
  b2Fixture* fb = c->GetFixtureB();
  bool loIsA = colliderOf(fa) == lo;
  b2Fixture* self = loIsA ? fa : fb;
  b2Fixture* other = loIsA ? fb : fa;
  b2WorldManifold wm;
  c->GetWorldManifold(&wm);
  int n = c->GetManifold()->pointCount;
  out.self = lo;
  out.other = colliderOf(other);
  out.otherBody = out.other ? out.other->attachedRigidbody() : nullptr;
  out.contactCount = n;
  out.normal = n > 0 ? fromB2(loIsA ? wm.normal : -wm.normal) : Vec2{};
  b2Vec2 at = n > 0 ? wm.points[0] : self->GetBody()->GetWorldCenter();
  for (int i = 0; i < n && i < 2; ++i) out.contacts[i] = {fromB2(wm.points[i]), fromB2Len(wm.separations[i])};
  b2Vec2 rel = self->GetBody()->GetLinearVelocityFromWorldPoint(at) -
               other->GetBody()->GetLinearVelocityFromWorldPoint(at);
  out.relativeVelocity = fromB2(rel);
}

ActivePair PhysicsAccess::makePair(PairKey key, Collider* a, Collider* b) {
  ActivePair p;
  p.key = key;
  p.a = a;
  p.b = b;
  if (Rigidbody* rb = a->body_; rb && &rb->object() != &a->object()) p.aBodyObj = &rb->object();
  if (Rigidbody* rb = b->body_; rb && &rb->object() != &b->object()) p.bBodyObj = &rb->object();
  return p;
}

// --- pairs after the step -------------------------------------------------------------------------

void PhysicsSystem::updatePairs() {
  auto& d = *d_;
  auto& seen = d.scratchSeen;
  seen.clear();
  auto& candidates = d.scratchFixtures;
  CandidateCollector collect;
  collect.out = &candidates;

  for (Collider* c : d.colliders) {
    if (!c->isTrigger_ || c->fixtures_.empty() || !c->fixtures_[0]->GetBody()->IsEnabled()) continue;
    const int layer = c->object().layer();
    for (b2Fixture* f : c->fixtures_) {
      const b2Transform& xf = f->GetBody()->GetTransform();
      for (int i = 0; i < f->GetShape()->GetChildCount(); ++i) {
        candidates.clear();
        d.world.QueryAABB(&collect, f->GetAABB(i));
        for (b2Fixture* g : candidates) {
          Collider* o = colliderOf(g);
          if (!o || o == c) continue;
          if (o->isTrigger_ && o->serial() < c->serial()) continue;  // that trigger's own pass found it
          if (c->body_ && c->body_ == o->body_) continue;           // parts of one body never meet
          if (&c->object() == &o->object()) continue;               // nor shapes of one object
          if (!layers_.collides(layer, o->object().layer())) continue;
          bool hit = false;
          for (int j = 0; j < g->GetShape()->GetChildCount() && !hit; ++j)
            hit = b2TestOverlap(f->GetShape(), i, g->GetShape(), j, xf, g->GetBody()->GetTransform());
          if (!hit) continue;
          Collider* lo = c->serial() < o->serial() ? c : o;
          Collider* hi = lo == c ? o : c;
          seen.push_back({{lo->serial(), hi->serial(), PairKind::Trigger}, lo, hi, nullptr, false});
        }
      }
    }
  }

  for (b2Contact* ct = d.world.GetContactList(); ct; ct = ct->GetNext()) {
    if (!ct->IsTouching()) continue;
    b2Fixture* fa = ct->GetFixtureA();
    b2Fixture* fb = ct->GetFixtureB();
    if (fa->IsSensor() || fb->IsSensor()) continue;
    Collider* a = colliderOf(fa);
    Collider* b = colliderOf(fb);
    if (!a || !b) continue;
    Collider* lo = a->serial() < b->serial() ? a : b;
    Collider* hi = lo == a ? b : a;
    bool sleeping = !awakeDynamic(fa->GetBody()) && !awakeDynamic(fb->GetBody());
    seen.push_back({{lo->serial(), hi->serial(), PairKind::Collision}, lo, hi, ct, sleeping});
  }

  // One entry per pair of colliders, however many fixtures touch.
  std::stable_sort(seen.begin(), seen.end(), [](const SeenPair& x, const SeenPair& y) { return x.key < y.key; });
  seen.erase(std::unique(seen.begin(), seen.end(), [](const SeenPair& x, const SeenPair& y) { return x.key == y.key; }),
             seen.end());

  auto impactFor = [&](const PairKey& k) -> const Impact* {
    for (const Impact& imp : d.recorder.impacts)
      if (imp.key == k) return &imp;
    return nullptr;
  };

  // Merge with the last step's pairs: new ones enter, kept ones stay, missing ones exit.
  auto& prev = d.pairs;
  std::vector<ActivePair> next;
  next.reserve(seen.size());
  size_t i = 0, j = 0;
  while (i < prev.size() || j < seen.size()) {
    if (j == seen.size() || (i < prev.size() && prev[i].key < seen[j].key)) {
      d.queue.push_back({EventKind::Exit, std::move(prev[i++])});
      continue;
    }
    const SeenPair& s = seen[j++];
    if (i == prev.size() || s.key < prev[i].key) {
      ActivePair p = PhysicsAccess::makePair(s.key, s.lo, s.hi);
      if (s.contact) {
        PhysicsAccess::buildCollisionView(s.contact, s.lo, p.view);
        if (const Impact* imp = impactFor(s.key)) {
          p.view.relativeVelocity = imp->view.relativeVelocity;
          if (p.view.contactCount == 0) p.view = imp->view;
        }
      }
      p.sleeping = s.sleeping;
      d.queue.push_back({EventKind::Enter, p});
      next.push_back(std::move(p));
    } else {
      ActivePair& p = prev[i++];
      p.sleeping = s.sleeping;
      if (!s.sleeping) {
        if (s.contact) PhysicsAccess::buildCollisionView(s.contact, s.lo, p.view);
        d.queue.push_back({EventKind::Stay, p});
      }
      next.push_back(std::move(p));
    }
  }
  prev = std::move(next);
}

// --- delivery -------------------------------------------------------------------------------------

namespace {

void deliverTo(std::vector<Component*>& scratch, Object* o, EventKind kind, PairKind pk, Collider& other,
               const Collision& view) {
  if (!o || o->destroying()) return;
  scratch.clear();
  for (auto& comp : o->components()) scratch.push_back(comp.get());
  for (Component* comp : scratch) {
    if (comp->destroying() || comp->destroyedNow()) continue;
    if (pk == PairKind::Trigger) {
      if (kind == EventKind::Enter) comp->onTriggerEnter(other);
      else if (kind == EventKind::Stay) comp->onTriggerStay(other);
      else comp->onTriggerExit(other);
    } else {
      if (kind == EventKind::Enter) comp->onCollisionEnter(view);
      else if (kind == EventKind::Stay) comp->onCollisionStay(view);
      else comp->onCollisionExit(view);
    }
    if (o->destroying()) return;  // the handler destroyed its own object
  }
}

}  // namespace

void PhysicsSystem::dispatchQueue() {
  auto& d = *d_;
  if (d.dispatching > 0) return;  // the running loop below picks new events up
  ++d.dispatching;
  // Handlers may queue more events (exits of what they disable); they are delivered in turn.
  for (size_t n = 0; n < d.queue.size(); ++n) {
    PendingEvent ev = d.queue[n];
    Collider* a = ev.pair.a.get();
    Collider* b = ev.pair.b.get();
    if (!a || !b) continue;
    Collision va = ev.pair.view;
    va.self = a;
    va.other = b;
    va.otherBody = b->attachedRigidbody();
    if (ev.kind == EventKind::Exit) {
      va.contactCount = 0;
      va.normal = {};
    }
    Collision vb = mirrored(va);
    vb.otherBody = a->attachedRigidbody();
    PairKind pk = ev.pair.key.kind;
    deliverTo(d.scratchReceivers, &a->object(), ev.kind, pk, *b, va);
    deliverTo(d.scratchReceivers, ev.pair.aBodyObj.get(), ev.kind, pk, *b, va);
    if (!ev.pair.b.get() || !ev.pair.a.get()) continue;
    deliverTo(d.scratchReceivers, &b->object(), ev.kind, pk, *a, vb);
    deliverTo(d.scratchReceivers, ev.pair.bBodyObj.get(), ev.kind, pk, *a, vb);
  }
  d.queue.clear();
  --d.dispatching;
}

}  // namespace ef
