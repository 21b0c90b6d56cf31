// The physics system: registration, and keeping bodies and objects in step both ways.
#include "engine/physics/system.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/world_data.h"

namespace ef {

namespace {

// Compares each component within an absolute tolerance, so rounding in the inverse and product
// does not rebuild fixtures on every move. A NaN counts as different.
bool nearlySame(const Affine& m, const Affine& n) {
  constexpr float e = 1e-5f;
  return std::fabs(m.a - n.a) < e && std::fabs(m.b - n.b) < e && std::fabs(m.c - n.c) < e &&
         std::fabs(m.d - n.d) < e && std::fabs(m.tx - n.tx) < e && std::fabs(m.ty - n.ty) < e;
}

// Nearest enabled Rigidbody on the object or above it.
Rigidbody* findBody(const Object& o) {
  // The search starts at the object itself and the nearest match wins. A disabled or dying body is
  // passed over, so its colliders fall to the next body above, or to none.
  for (const Object* p = &o; p; p = p->parent())
    for (auto& comp : p->components())
      if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->isActiveAndEnabled() && !rb->destroyedNow())
        return rb;
  return nullptr;
}

// Works on bounding boxes, so a sleeper that is merely close may wake too. Returning true keeps
// the query going past the first fixture.
struct WakeCallback : b2QueryCallback {
  bool ReportFixture(b2Fixture* f) override {
    b2Body* b = f->GetBody();
    if (b->GetType() == b2_dynamicBody && !b->IsAwake()) b->SetAwake(true);
    return true;
  }
};

}  // namespace

PhysicsSystem::PhysicsSystem() : d_(std::make_unique<PhysicsWorldData>(*this)) {}

PhysicsSystem::~PhysicsSystem() {
  // The world frees every body, fixture and joint; components still registered forget them.
  for (Collider* c : d_->colliders) {
    c->system_ = nullptr;
    c->body_ = nullptr;
    c->staticBody_ = nullptr;
    c->fixtures_.clear();
  }
  for (Rigidbody* rb : d_->bodies) {
    // With system_ null, a Rigidbody that outlives the system skips removeBody in onDisable and in
    // its destructor.
    rb->system_ = nullptr;
    rb->body_ = nullptr;
  }
  for (Joint* j : d_->joints) {
    j->system_ = nullptr;
    j->joint_ = nullptr;
  }
}

PhysicsSystem* PhysicsSystem::of(const Scene& scene) {
  Engine* e = scene.engine();
  return e ? e->system<PhysicsSystem>() : nullptr;
}

PhysicsSystem* PhysicsSystem::current() {
  return Engine::hasCurrent() ? Engine::current().system<PhysicsSystem>() : nullptr;
}

b2World& PhysicsSystem::world() { return d_->world; }

Vec2 PhysicsSystem::gravity() const { return fromB2(d_->world.GetGravity()); }
void PhysicsSystem::setGravity(Vec2 g) { d_->world.SetGravity(toB2(g)); }

size_t PhysicsSystem::activePairCount() const { return d_->pairs.size(); }

// Created on first use and shared afterwards. A default b2BodyDef gives a static body at the
// origin, and the world frees it with the rest.
b2Body* PhysicsSystem::groundBody() {
  if (!d_->ground) {
    b2BodyDef def;
    d_->ground = d_->world.CreateBody(&def);
  }
  return d_->ground;
}

// --- registration -------------------------------------------------------------------------------

void PhysicsSystem::addCollider(Collider* c) {
  // The list stays sorted by serial whatever order colliders are enabled in: serial 5 added to 3,
  // 7, 9 goes before 7. A collider already listed is left untouched.
  auto& list = d_->colliders;
  auto at = std::lower_bound(list.begin(), list.end(), c,
                             [](Collider* x, Collider* y) { return x->serial() < y->serial(); });
  if (at != list.end() && *at == c) return;
  list.insert(at, c);
  c->system_ = this;
  c->body_ = nullptr;
  c->shapeDirty_ = true;
  // Transform versions start at 1, so 0 makes the next sync treat the collider as moved and look
  // up its body.
  c->seenVersion_ = 0;
}

void PhysicsSystem::dropFixtures(Collider* c) {
  // The owner is found through the collider's current links, so call this before changing body_ or
  // destroying staticBody_. Losing fixtures changes the owner's mass, hence the dirty flag.
  b2Body* b = c->body_ ? c->body_->body_ : c->staticBody_;
  if (b)
    for (b2Fixture* f : c->fixtures_) b->DestroyFixture(f);
  c->fixtures_.clear();
  if (c->body_) c->body_->massDirty_ = true;
  c->shapeDirty_ = true;
}

void PhysicsSystem::rebuildShapesOf(Rigidbody* rb) {
  for (Collider* c : d_->colliders)
    if (c->body_ == rb) c->shapeDirty_ = true;
}

void PhysicsSystem::removeCollider(Collider* c, bool raiseExits) {
  std::erase(d_->colliders, c);
  // Must come before the static body is destroyed and the links are cleared, as the fixtures are
  // destroyed through them.
  dropFixtures(c);
  if (c->staticBody_) d_->world.DestroyBody(c->staticBody_);
  c->staticBody_ = nullptr;
  c->body_ = nullptr;
  c->system_ = nullptr;
  // Its pairs end now, while both sides still exist.
  endPairs(c->serial(), raiseExits);
  if (raiseExits) dispatchQueue();
}

// Drops every pair with this serial on either side. Exits are only queued, so the caller has to
// dispatch them; with raiseExits false the pairs vanish silently.
void PhysicsSystem::endPairs(uint64_t s, bool raiseExits) {
  auto& pairs = d_->pairs;
  for (auto it = pairs.begin(); it != pairs.end();) {
    if (it->key.lo != s && it->key.hi != s) { ++it; continue; }
    if (raiseExits) d_->queue.push_back({EventKind::Exit, std::move(*it)});
    it = pairs.erase(it);
  }
}

void PhysicsSystem::endPairsOfBody(Rigidbody* rb) {
  for (Collider* c : d_->colliders)
    if (c->body_ == rb) endPairs(c->serial(), true);
  // Dispatched after the loop because handlers may remove colliders, which would change the list
  // being walked. A pair between two colliders of this body exits once, as the first pass erases
  // it.
  dispatchQueue();
}

void PhysicsSystem::addBody(Rigidbody* rb) {
  if (std::find(d_->bodies.begin(), d_->bodies.end(), rb) != d_->bodies.end()) return;
  d_->bodies.push_back(rb);
  rb->system_ = this;
  // Makes the next sync search again for every collider's nearest body, since this one may now be
  // nearer than the one in use.
  d_->topologyDirty = true;
}

void PhysicsSystem::removeBody(Rigidbody* rb) {
  std::erase(d_->bodies, rb);
  if (b2Body* b = rb->body_) {
    // Box2D frees the joints of a destroyed body, which would leave joint_ dangling. They are
    // destroyed here first and marked dirty so that sync builds them again.
    for (Joint* j : d_->joints)
      if (j->joint_ && (j->joint_->GetBodyA() == b || j->joint_->GetBodyB() == b)) {
        d_->world.DestroyJoint(j->joint_);
        j->joint_ = nullptr;
        j->dirty_ = true;
      }
    for (Collider* c : d_->colliders)
      if (c->body_ == rb) {
        c->fixtures_.clear();  // DestroyBody frees them
        c->body_ = nullptr;
        c->shapeDirty_ = true;
      }
    // Keep the last velocity so that re-enabling the body carries on.
    rb->pendingVelocity_ = fromB2(b->GetLinearVelocity());
    rb->pendingAngularVelocity_ = b->GetAngularVelocity();
    d_->world.DestroyBody(b);
  }
  rb->body_ = nullptr;
  rb->system_ = nullptr;
  // Colliders that hung on this body find another one above them, or get a static body of their
  // own, in the next sync.
  d_->topologyDirty = true;
}

void PhysicsSystem::addJoint(Joint* j) {
  if (std::find(d_->joints.begin(), d_->joints.end(), j) == d_->joints.end()) d_->joints.push_back(j);
  j->system_ = this;
  j->dirty_ = true;
}

void PhysicsSystem::removeJoint(Joint* j) {
  std::erase(d_->joints, j);
  // joint_ may already be null here, as removeBody destroys the joints of a body it takes out.
  if (j->joint_) d_->world.DestroyJoint(j->joint_);
  j->joint_ = nullptr;
  j->system_ = nullptr;
}

// --- object → world -----------------------------------------------------------------------------

void PhysicsSystem::wakeTouching(b2Body* moved) {
  // Queries the boxes where the body is now, so call it after SetTransform. A shape with several
  // children, such as a chain, has one box per child.
  WakeCallback wake;
  for (b2Fixture* f = moved->GetFixtureList(); f; f = f->GetNext())
    for (int i = 0; i < f->GetShape()->GetChildCount(); ++i) d_->world.QueryAABB(&wake, f->GetAABB(i));
}

// The order matters: bodies first, then colliders that attach to them, then mass from the finished
// fixtures, then pending pushes that depend on the mass, and last the joints that link bodies.
// Version numbers tell which objects moved since they were last seen, so unmoved ones cost little.
void PhysicsSystem::sync() {
  auto& d = *d_;
  for (Rigidbody* rb : d.bodies) {
    Object& o = rb->object();
    uint64_t v = o.transformVersion();
    if (!rb->body_) {
      b2BodyDef def;
      def.position = toUsableB2(o.position());
      def.angle = usableAngle(o.rotation());
      def.linearVelocity = toUsableB2(rb->pendingVelocity_);
      def.angularVelocity = usableB2(rb->pendingAngularVelocity_);
      def.userData.pointer = reinterpret_cast<uintptr_t>(rb);
      rb->body_ = d.world.CreateBody(&def);
      rb->frozenPos_ = o.position();
      rb->applyAll();
    } else if (v != rb->seenVersion_) {
      // Reached only when something other than writeBack moved the object, as writeBack records
      // the version it leaves behind. The velocity is kept.
      rb->body_->SetTransform(toUsableB2(o.position()), usableAngle(o.rotation()));
      rb->frozenPos_ = o.position();
      // A dynamic body meets its new neighbours once awake. A static or kinematic one would not
      // rouse sleepers by itself, so they are woken directly.
      if (rb->body_->GetType() == b2_dynamicBody) rb->body_->SetAwake(true);
      else wakeTouching(rb->body_);
    }
    rb->seenVersion_ = v;
  }

  for (Collider* c : d.colliders) {
    Object& o = c->object();
    uint64_t v = o.transformVersion();
    bool moved = v != c->seenVersion_;
    if (moved || d.topologyDirty || (!c->body_ && !c->staticBody_)) {
      Rigidbody* want = findBody(o);
      if (want != c->body_ || (!want && !c->staticBody_)) {
        dropFixtures(c);
        if (c->staticBody_ && want) {
          d.world.DestroyBody(c->staticBody_);
          c->staticBody_ = nullptr;
        }
        c->body_ = want;
        if (!want && !c->staticBody_) {
          b2BodyDef def;
          def.position = toUsableB2(o.position());
          def.angle = usableAngle(o.rotation());
          c->staticBody_ = d.world.CreateBody(&def);
        }
      } else if (!want && moved) {
        c->staticBody_->SetTransform(toUsableB2(o.position()), usableAngle(o.rotation()));
        // A moved solid shoves what sleeps against it; a moved trigger leaves it asleep, as
        // its overlaps are found without waking anything.
        if (!c->isTrigger_) wakeTouching(c->staticBody_);
      }
    }
    b2Body* body = c->body_ ? c->body_->body_ : c->staticBody_;
    // The wanted body may not have been built yet. seenVersion_ is left alone, so a later sync
    // tries again.
    if (!body) continue;
    if (moved || c->shapeDirty_) {
      const Object& poseOf = c->body_ ? c->body_->object() : o;
      // Fixtures are built in the body's frame, so only a change relative to the body matters: a
      // child 1 unit right of its body keeps that offset when the body goes from x = 5 to x = 8,
      // and nothing is rebuilt.
      Affine rel = rigidPose(poseOf).inverse() * o.localToWorld();
      if (!nearlySame(rel, c->builtRel_)) c->shapeDirty_ = true;
      if (c->followsRect() && o.rectSize() != c->builtRectSize_) c->shapeDirty_ = true;
      if (c->shapeDirty_) {
        dropFixtures(c);
        bool autoMass = c->body_ && c->body_->useAutoMass();
        int dropped = buildFixtures(*c, body, rel, autoMass, d.scratchShapes, c->fixtures_);
        // A shape squashed by a zero scale (a pop-in tween starting at 0) is normal and quiet;
        // one that is degenerate at full size is a scene mistake, said once.
        float det = rel.a * rel.d - rel.b * rel.c;
        // The determinant is the area scale: 0.0005 on both axes gives 2.5e-7 and stays quiet,
        // while an unscaled shape gives 1 and warns.
        if (dropped > 0 && std::fabs(det) > 1e-6f && !c->warnedDegenerate_) {
          c->warnedDegenerate_ = true;
          logWarning("Physics: " + std::to_string(dropped) + " shape(s) too small or thin to build on " + o.path());
        }
        c->builtRel_ = rel;
        c->builtRectSize_ = o.isRect() ? o.rectSize() : Vec2{};
        c->builtTrigger_ = c->isTrigger_;
        c->builtLayer_ = o.layer();
        c->shapeDirty_ = false;
      }
    }
    // A changed trigger flag or layer alone needs no new fixtures: they are switched in place, and
    // Refilter makes Box2D judge their contacts afresh.
    if (c->isTrigger_ != c->builtTrigger_ || o.layer() != c->builtLayer_) {
      for (b2Fixture* f : c->fixtures_) {
        f->SetSensor(c->isTrigger_);
        f->Refilter();
      }
      if (c->body_ && c->body_->body_->GetType() == b2_dynamicBody) c->body_->body_->SetAwake(true);
      c->builtTrigger_ = c->isTrigger_;
      c->builtLayer_ = o.layer();
    }
    c->seenVersion_ = v;
  }
  d.topologyDirty = false;
  // A changed layer table can alter which layers meet, so every fixture is filtered again, even
  // those whose own layer stayed the same.
  if (layers_.version() != d.layerVersion) {
    d.layerVersion = layers_.version();
    for (Collider* c : d.colliders)
      for (b2Fixture* f : c->fixtures_) f->Refilter();
  }

  for (Rigidbody* rb : d.bodies) {
    if (rb->massDirty_) rb->applyMass();
    rb->applyPending();  // needs the mass
  }
  // A joint whose build gave null is tried again on each sync, until it succeeds.
  for (Joint* j : d.joints)
    if (j->dirty_ || !j->joint_) {
      if (j->joint_) d.world.DestroyJoint(j->joint_);
      j->joint_ = j->build(*this);
      j->dirty_ = false;
    }
}

}  // namespace ef
