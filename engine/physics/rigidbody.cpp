/*
 * Keeps a body's settings on the component and mirrors them onto a Box2D body, which exists only
 * between a sync of the physics system and removal. Enabling only registers the component; the
 * next sync creates the body and runs applyAll, then applyMass once the fixtures are built, then
 * applyPending. Without a body, setters store their value and pushes add up in the pending
 * members. Around the world step the system calls beginMove and endMove to carry out requested
 * moves. Angles are degrees in the public methods and radians in Box2D and the pending members.
 */
#include "engine/physics/rigidbody.h"

#include "engine/fields.h"
#include "engine/physics/world_data.h"

namespace ef {

namespace {
b2BodyType toB2(BodyType t) {
  switch (t) {
    case BodyType::Dynamic: return b2_dynamicBody;
    case BodyType::Kinematic: return b2_kinematicBody;
    case BodyType::Static: return b2_staticBody;
  }
  return b2_dynamicBody;
}
}  // namespace

Rigidbody::~Rigidbody() {
  // system_ is null once removeBody has run or the system is gone, so a body already disabled is
  // not removed twice.
  if (system_) system_->removeBody(this);
}

void Rigidbody::onEnable() {
  if (PhysicsSystem* s = PhysicsSystem::of(scene())) s->addBody(this);
}

void Rigidbody::onDisable() {
  if (system_) system_->removeBody(this);
}

// Leaves the mass to the next sync: changing the type or the fixed rotation makes Box2D recompute
// it, and the fixtures it depends on may not be built yet.
void Rigidbody::applyAll() {
  if (!body_) return;
  if (body_->GetType() != toB2(type_)) body_->SetType(toB2(type_));
  body_->SetGravityScale(gravityScale_);
  body_->SetLinearDamping(drag_);
  body_->SetAngularDamping(angularDrag_);
  body_->SetFixedRotation(freezeRotation_);
  body_->SetBullet(continuous_);
  body_->SetSleepingAllowed(sleepingAllowed_);
  if (body_->IsEnabled() != simulated_) body_->SetEnabled(simulated_);
  massDirty_ = true;
}

// Lets Box2D derive mass and inertia from the fixtures, then scales both to the wanted mass. With
// fixtures giving 2 kg and inertia 0.5, a mass_ of 3 yields 0.5 * 3 / 2 = 0.75. Needs the fixtures
// in place, so sync calls it after building them.
void Rigidbody::applyMass() {
  massDirty_ = false;
  if (!body_ || body_->GetType() != b2_dynamicBody) return;
  body_->ResetMassData();
  if (useAutoMass_) return;
  b2MassData md;
  body_->GetMassData(&md);
  // SetMassData turns a mass of zero or less into 1 kg, so a tiny positive floor keeps such a body
  // light.
  float want = mass_ > 0 ? mass_ : 1e-4f;
  if (md.mass > 0) {
    md.I *= want / md.mass;  // same shape, scaled density: inertia scales with the mass
  } else {
    md.I = 0;
  }
  md.mass = want;
  body_->SetMassData(&md);
}

void Rigidbody::setBodyType(BodyType t) {
  if (t == type_) return;
  type_ = t;
  if (body_) {
    body_->SetType(toB2(t));  // keeps the pose; Box2D resets the mass, so it is set again
    if (t == BodyType::Dynamic) body_->SetAwake(true);
    applyMass();
  }
}

void Rigidbody::setSimulated(bool s) {
  simulated_ = s;
  if (body_ && body_->IsEnabled() != s) {
    body_->SetEnabled(s);
    if (!s && system_) system_->endPairsOfBody(this);  // exits now, as for a disabled collider
  }
}

Vec2 Rigidbody::velocity() const { return body_ ? fromB2(body_->GetLinearVelocity()) : pendingVelocity_; }

void Rigidbody::setVelocity(Vec2 v) {
  // Stored even when a body exists, but read only without one; removeBody overwrites it with the
  // body's last velocity.
  pendingVelocity_ = v;
  if (body_) body_->SetLinearVelocity(ef::toUsableB2(v));  // wakes the body when non-zero
}

float Rigidbody::angularVelocity() const {
  return (body_ ? body_->GetAngularVelocity() : pendingAngularVelocity_) * kRadToDeg;
}

void Rigidbody::setAngularVelocity(float degPerSecond) {
  pendingAngularVelocity_ = degPerSecond * kDegToRad;
  if (body_) body_->SetAngularVelocity(usableB2(pendingAngularVelocity_));
}

void Rigidbody::setGravityScale(float g) {
  gravityScale_ = g;
  if (body_) {
    body_->SetGravityScale(g);
    // A sleeping body is not integrated, so without this it would hang still under its new
    // gravity.
    body_->SetAwake(true);
  }
}

void Rigidbody::setDrag(float d) {
  drag_ = d;
  if (body_) body_->SetLinearDamping(d);
}

void Rigidbody::setAngularDrag(float d) {
  angularDrag_ = d;
  if (body_) body_->SetAngularDamping(d);
}

float Rigidbody::mass() const {
  // Box2D reports zero mass for static and kinematic bodies, so those answer with the stored
  // setting instead.
  if (body_ && body_->GetType() == b2_dynamicBody) return body_->GetMass();
  return mass_;
}

void Rigidbody::setMass(float kg) {
  mass_ = kg;
  if (body_) applyMass();
}

void Rigidbody::setUseAutoMass(bool a) {
  if (a == useAutoMass_) return;
  useAutoMass_ = a;
  // Fixture densities depend on it: rebuild the colliders of this body.
  if (system_) system_->rebuildShapesOf(this);
  // rebuildShapesOf only marks the shapes. The next sync builds them with the new densities and
  // then sees this flag, so the mass is taken from the new fixtures.
  massDirty_ = true;
}

float Rigidbody::inertia() const {
  return body_ ? body_->GetInertia() / (kMetresPerUnit * kMetresPerUnit) : 0;
}

Vec2 Rigidbody::worldCenterOfMass() const { return body_ ? fromB2(body_->GetWorldCenter()) : object().position(); }

void Rigidbody::setFreezeRotation(bool f) {
  freezeRotation_ = f;
  if (body_) {
    body_->SetFixedRotation(f);  // resets the mass too
    applyMass();
  }
}

void Rigidbody::setFreezePosition(bool x, bool y) {
  freezeX_ = x;
  freezeY_ = y;
  // The hold point is where the body is at this call. sync moves it along when the object is moved
  // by its transform; otherwise writeBack would pull the body back.
  frozenPos_ = body_ ? fromB2(body_->GetPosition()) : object().position();
}

void Rigidbody::setContinuous(bool c) {
  continuous_ = c;
  if (body_) body_->SetBullet(c);
}

void Rigidbody::addForce(Vec2 force, ForceMode mode) {
  if (!body_) {
    (mode == ForceMode::Force ? pendingForce_ : pendingImpulse_) += force;
    return;
  }
  if (mode == ForceMode::Force) body_->ApplyForceToCenter(ef::toB2(force), true);
  else body_->ApplyLinearImpulseToCenter(ef::toB2(force), true);
}

void Rigidbody::addForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode mode) {
  if (!body_) {
    // Before the shapes exist the centre of mass is taken to be the object's origin.
    addForce(force, mode);
    // A push off the centre equals the same push at the centre plus a torque: an arm of (2, 0)
    // with a force of (0, 3) gives 2 * 3 = 6.
    addTorque(Vec2::cross(worldPoint - object().position(), force), mode);
    return;
  }
  if (mode == ForceMode::Force) body_->ApplyForce(ef::toB2(force), ef::toB2(worldPoint), true);
  else body_->ApplyLinearImpulse(ef::toB2(force), ef::toB2(worldPoint), true);
}

void Rigidbody::addTorque(float torque, ForceMode mode) {
  // inertia() divides by the same square, so the scale cancels and torque / inertia() holds in
  // world units. The pending sums keep the scaled value, which applyPending must not scale again.
  float t = torque * kMetresPerUnit * kMetresPerUnit;
  if (!body_) {
    (mode == ForceMode::Force ? pendingTorque_ : pendingAngularImpulse_) += t;
    return;
  }
  if (mode == ForceMode::Force) body_->ApplyTorque(t, true);
  else body_->ApplyAngularImpulse(t, true);
}

void Rigidbody::applyPending() {
  if (!body_) return;
  if (pendingForce_ != Vec2{}) body_->ApplyForceToCenter(ef::toB2(pendingForce_), true);
  if (pendingImpulse_ != Vec2{}) body_->ApplyLinearImpulseToCenter(ef::toB2(pendingImpulse_), true);
  if (pendingTorque_ != 0) body_->ApplyTorque(pendingTorque_, true);
  if (pendingAngularImpulse_ != 0) body_->ApplyAngularImpulse(pendingAngularImpulse_, true);
  // Clearing makes this a one-time push: sync calls it every time, and a second pass must add
  // nothing.
  pendingForce_ = pendingImpulse_ = {};
  pendingTorque_ = pendingAngularImpulse_ = 0;
}

void Rigidbody::movePosition(Vec2 world) {
  // Only recorded here; a later call before the step replaces the target. It stays waiting if
  // beginMove cannot run, as endMove clears only a move that has begun.
  moveTarget_ = world;
  hasMoveTarget_ = true;
}

void Rigidbody::moveRotation(float deg) {
  rotationTarget_ = deg;
  hasRotationTarget_ = true;
}

// Turns the remaining distance into a velocity for one step: from x = 2 to x = 3 with dt = 0.02 is
// 50 units/s. The old velocities are saved first for endMove.
void Rigidbody::beginMove(float dt) {
  if (!body_ || !(hasMoveTarget_ || hasRotationTarget_) || dt <= 0) return;
  velocityBeforeMove_ = fromB2(body_->GetLinearVelocity());
  angularBeforeMove_ = body_->GetAngularVelocity();
  if (hasMoveTarget_) body_->SetLinearVelocity(ef::toB2((moveTarget_ - fromB2(body_->GetPosition())) / dt));
  if (hasRotationTarget_) {
    float delta = deltaAngle(body_->GetAngle() * kRadToDeg, rotationTarget_);
    body_->SetAngularVelocity(delta * kDegToRad / dt);
  }
  body_->SetAwake(true);
  moving_ = true;
}

void Rigidbody::endMove() {
  if (!moving_) return;
  if (body_) {
    // Only the part that was replaced is restored, so a pure rotation move keeps the linear
    // velocity the solver produced.
    if (hasMoveTarget_) body_->SetLinearVelocity(ef::toB2(velocityBeforeMove_));
    if (hasRotationTarget_) body_->SetAngularVelocity(angularBeforeMove_);
  }
  hasMoveTarget_ = hasRotationTarget_ = moving_ = false;
}

bool Rigidbody::isAwake() const { return body_ && body_->IsAwake(); }
void Rigidbody::wakeUp() {
  if (body_) body_->SetAwake(true);
}
void Rigidbody::sleep() {
  // Putting a body to sleep in Box2D also zeroes its velocities and clears its forces.
  if (body_) body_->SetAwake(false);
}

void Rigidbody::setSleepingAllowed(bool a) {
  sleepingAllowed_ = a;
  if (body_) body_->SetSleepingAllowed(a);
}

Vec2 Rigidbody::position() const { return body_ ? fromB2(body_->GetPosition()) : object().position(); }
float Rigidbody::rotation() const { return body_ ? body_->GetAngle() * kRadToDeg : object().rotation(); }

void Rigidbody::fields(FieldVisitor& v) {
  v.field("bodyType", type_, {"Dynamic", "Kinematic", "Static"});
  v.field("simulated", simulated_);
  v.field("mass", mass_);
  v.field("useAutoMass", useAutoMass_);
  v.field("gravityScale", gravityScale_);
  v.field("drag", drag_);
  v.field("angularDrag", angularDrag_);
  v.field("freezeRotation", freezeRotation_);
  v.field("freezePositionX", freezeX_);
  v.field("freezePositionY", freezeY_);
  v.field("continuous", continuous_);
  v.field("sleepingAllowed", sleepingAllowed_);
  // The members are handed to the visitor directly, past the setters, so whatever they hold now is
  // pushed to the body here.
  applyAll();
}

EF_REGISTER_COMPONENT(Rigidbody);

}  // namespace ef
