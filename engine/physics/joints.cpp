/*
 * Turns joint components into Box2D joints. Enabling one registers it with the scene's physics
 * system, which calls build() to create the Box2D joint from the stored settings. Setters store
 * the value first, so it counts even before a joint exists. Spring, limit and motor settings then
 * go straight to a live joint, while a new anchor or connected body marks it for rebuilding,
 * because Box2D works out those attachments at creation.
 */
#include "engine/physics/joints.h"

#include "engine/fields.h"
#include "engine/physics/world_data.h"

namespace ef {

// --- Joint ----------------------------------------------------------------------------------------

Joint::~Joint() {
  // Covers a component destroyed while still registered, so the system is not left with a dangling
  // pointer.
  if (system_) system_->removeJoint(this);
}

Rigidbody* Joint::body() const { return object().getComponent<Rigidbody>(); }

void Joint::onEnable() {
  if (PhysicsSystem* s = PhysicsSystem::of(scene())) s->addJoint(this);
}

void Joint::onDisable() {
  if (system_) system_->removeJoint(this);
}

// --- TargetJoint ----------------------------------------------------------------------------------

b2Joint* TargetJoint::build(PhysicsSystem& sys) {
  b2Body* b = PhysicsAccess::bodyOf(body());
  if (!b) return nullptr;
  b2Vec2 anchorWorld = toB2(object().transformPoint(anchor_));
  b2MouseJointDef def;
  def.bodyA = PhysicsAccess::ground(sys);
  def.bodyB = b;
  def.target = anchorWorld;  // the joint grips the body here
  def.maxForce = std::max(0.0f, maxForce_);
  auto* j = static_cast<b2MouseJoint*>(sys.world().CreateJoint(&def));
  // Without a call to setTarget() every build takes the anchor's current position again, so a
  // fresh joint starts with no pull.
  if (!targetSet_) target_ = fromB2(anchorWorld);
  // The real target goes in only after creation, because Box2D derives the grip point on the body
  // from def.target. With the anchor at (2, 0) and a target of (5, 0), creating with (5, 0) would
  // grip the body 3 units off and pull nothing.
  j->SetTarget(toB2(target_));
  b->SetAwake(true);
  springOf(j);
  return j;
}

void TargetJoint::applySpring() {
  if (auto* j = static_cast<b2MouseJoint*>(joint())) springOf(j);
}

// Stiffness is m·ω² and damping 2·m·ζ·ω, so the frequency feels the same for light and heavy
// bodies. Mass 2 at 5 Hz and ratio 1 gives ω ≈ 31.4, stiffness ≈ 1974 and damping ≈ 126. Negative
// settings count as zero.
void TargetJoint::springOf(b2MouseJoint* j) const {
  float mass = j->GetBodyB()->GetMass();
  float omega = 2 * kPi * std::max(0.0f, frequency_);
  j->SetStiffness(mass * omega * omega);
  j->SetDamping(2 * mass * std::max(0.0f, dampingRatio_) * omega);
  j->SetMaxForce(std::max(0.0f, maxForce_));
}

void TargetJoint::setTarget(Vec2 world) {
  target_ = world;
  targetSet_ = true;
  if (auto* j = static_cast<b2MouseJoint*>(joint())) {
    applySpring();  // the body's mass may have changed since the joint was built
    j->SetTarget(toB2(world));
  }
}

void TargetJoint::setAnchor(Vec2 local) {
  anchor_ = local;
  markDirty();
}

void TargetJoint::setMaxForce(float n) {
  maxForce_ = n;
  applySpring();
}

void TargetJoint::setFrequency(float hz) {
  frequency_ = hz;
  applySpring();
}

void TargetJoint::setDampingRatio(float r) {
  dampingRatio_ = r;
  applySpring();
}

void TargetJoint::fields(FieldVisitor& v) {
  v.field("anchor", anchor_);
  v.field("target", target_);
  v.field("maxForce", maxForce_);
  v.field("frequency", frequency_);
  v.field("dampingRatio", dampingRatio_);
  applySpring();
}

// --- RevoluteJoint --------------------------------------------------------------------------------

b2Joint* RevoluteJoint::build(PhysicsSystem& sys) {
  b2Body* b = PhysicsAccess::bodyOf(body());
  if (!b) return nullptr;
  b2Body* other = PhysicsAccess::ground(sys);
  if (Rigidbody* rb = connected_.get()) {
    other = PhysicsAccess::bodyOf(rb);
    if (!other) return nullptr;  // wait until the connected body is in the world
  }
  b2RevoluteJointDef def;
  // Initialize takes the present relative angle as zero, so limits and jointAngle() are measured
  // from the pose at the latest build.
  def.Initialize(other, b, toB2(object().transformPoint(anchor_)));
  def.enableLimit = useLimits_;
  // Box2D needs lower <= upper, so swapped limits are ordered here: 45 and -30 become -30 to 45.
  // The fields keep the values as given.
  def.lowerAngle = std::min(lower_, upper_) * kDegToRad;
  def.upperAngle = std::max(lower_, upper_) * kDegToRad;
  def.enableMotor = useMotor_;
  def.motorSpeed = motorSpeed_ * kDegToRad;
  def.maxMotorTorque = maxMotorTorque_;
  return sys.world().CreateJoint(&def);
}

void RevoluteJoint::setConnectedBody(Rigidbody* rb) {
  connected_ = rb;
  markDirty();
}

void RevoluteJoint::setAnchor(Vec2 local) {
  anchor_ = local;
  markDirty();
}

void RevoluteJoint::setLimits(bool use, float lowerDeg, float upperDeg) {
  useLimits_ = use;
  lower_ = lowerDeg;
  upper_ = upperDeg;
  if (auto* j = static_cast<b2RevoluteJoint*>(joint())) {
    j->EnableLimit(use);
    j->SetLimits(std::min(lower_, upper_) * kDegToRad, std::max(lower_, upper_) * kDegToRad);
  }
}

void RevoluteJoint::setMotor(bool use, float speedDeg, float maxTorque) {
  useMotor_ = use;
  motorSpeed_ = speedDeg;
  maxMotorTorque_ = maxTorque;
  if (auto* j = static_cast<b2RevoluteJoint*>(joint())) {
    j->EnableMotor(use);
    j->SetMotorSpeed(speedDeg * kDegToRad);
    j->SetMaxMotorTorque(maxTorque);
  }
}

float RevoluteJoint::jointAngle() const {
  auto* j = static_cast<b2RevoluteJoint*>(joint());
  return j ? j->GetJointAngle() * kRadToDeg : 0;
}

float RevoluteJoint::jointSpeed() const {
  auto* j = static_cast<b2RevoluteJoint*>(joint());
  return j ? j->GetJointSpeed() * kRadToDeg : 0;
}

void RevoluteJoint::fields(FieldVisitor& v) {
  Rigidbody* connected = connected_.get();
  v.field("connectedBody", connected);
  // The visitor edits a plain pointer copy. Going through the setter only on a real change avoids
  // a needless rebuild.
  if (connected != connected_.get()) setConnectedBody(connected);
  v.field("anchor", anchor_);
  v.field("useLimits", useLimits_);
  v.field("lowerAngle", lower_);
  v.field("upperAngle", upper_);
  v.field("useMotor", useMotor_);
  v.field("motorSpeed", motorSpeed_);
  v.field("maxMotorTorque", maxMotorTorque_);
  // The visitor writes the fields directly, so the setters run again to pass the values to a live
  // joint.
  setLimits(useLimits_, lower_, upper_);
  setMotor(useMotor_, motorSpeed_, maxMotorTorque_);
}

EF_REGISTER_COMPONENT(TargetJoint);
EF_REGISTER_COMPONENT(RevoluteJoint);

}  // namespace ef
