// The fixed step: pushes before it, Box2D's step, and simulated poses written back after it.
#include <cmath>

#include "engine/physics/world_data.h"

namespace ef {

// --- the step -------------------------------------------------------------------------------------

void PhysicsSystem::fixedStep(Engine&) { step(Clock::kFixedDeltaTime); }

void PhysicsSystem::step(float dt) {
  sync();
  for (Rigidbody* rb : d_->bodies) {
    b2Body* b = rb->body_;
    if (!b || b->GetType() == b2_staticBody || !(rb->freezeX_ || rb->freezeY_)) continue;
    b2Vec2 v = b->GetLinearVelocity();
    if (rb->freezeX_) v.x = 0;
    if (rb->freezeY_) v.y = 0;
    b->SetLinearVelocity(v);
  }
  for (Rigidbody* rb : d_->bodies) rb->beginMove(dt);
  d_->recorder.impacts.clear();
  d_->world.Step(dt, 8, 3);
  for (Rigidbody* rb : d_->bodies) rb->endMove();
  writeBack();
  updatePairs();
  dispatchQueue();
}

void PhysicsSystem::writeBack() {
  for (Rigidbody* rb : d_->bodies) {
    b2Body* b = rb->body_;
    rb->preWriteVersion_ = 0;  // versions start at 1: matches no collider
    if (!b || b->GetType() == b2_staticBody || !b->IsEnabled()) continue;
    if (rb->freezeX_ || rb->freezeY_) {
      b2Vec2 p = b->GetPosition(), v = b->GetLinearVelocity();
      b2Vec2 held = toB2(rb->frozenPos_);
      if (rb->freezeX_) { p.x = held.x; v.x = 0; }
      if (rb->freezeY_) { p.y = held.y; v.y = 0; }
      if (p != b->GetPosition()) b->SetTransform(p, b->GetAngle());
      b->SetLinearVelocity(v);
    }
    Object& o = rb->object();
    Vec2 p = fromB2(b->GetPosition());
    float deg = b->GetAngle() * kRadToDeg;
    rb->preWriteVersion_ = o.transformVersion();
    if ((p - o.position()).lengthSquared() > 1e-12f) o.setPosition(p);
    if (std::fabs(deg - o.rotation()) > 1e-4f) o.setRotation(deg);
    rb->seenVersion_ = o.transformVersion();
  }
  // A body's own shapes move with it: that move needs no look at them in the next sync.
  for (Collider* c : d_->colliders) {
    Rigidbody* rb = c->body_;
    if (rb && &rb->object() == &c->object() && c->seenVersion_ == rb->preWriteVersion_)
      c->seenVersion_ = rb->seenVersion_;
  }
}

}  // namespace ef
