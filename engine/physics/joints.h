// Joints. Each sits on an object that has a Rigidbody and is built once both bodies exist; a
// joint whose body goes away is rebuilt when the body comes back.
#pragma once

#include "engine/component.h"
#include "engine/physics/types.h"

class b2Joint;
class b2MouseJoint;

namespace ef {

class PhysicsSystem;
class Rigidbody;

class Joint : public Component {
 public:
  ~Joint() override;
  /// The body the joint drives (the Rigidbody on this object).
  Rigidbody* body() const;
  /// True once the joint exists in the world.
  bool active() const { return joint_ != nullptr; }
  void onEnable() override;
  void onDisable() override;

 protected:
  /// Marks the joint for rebuilding at the next step.
  void markDirty() { dirty_ = true; }
  b2Joint* joint() const { return joint_; }

 private:
  friend class PhysicsSystem;
  virtual b2Joint* build(PhysicsSystem& sys) = 0;  // null when it cannot be built yet
  PhysicsSystem* system_ = nullptr;
  b2Joint* joint_ = nullptr;
  bool dirty_ = true;
};

/// Pulls a point of the body towards a world target with a spring (mouse-style drag).
class TargetJoint : public Joint {
 public:
  EF_COMPONENT(TargetJoint)
  Vec2 target() const { return target_; }
  /// World position to pull towards; move it every frame to drag.
  void setTarget(Vec2 world);
  /// Point on the body that is pulled, in the object's local units.
  Vec2 anchor() const { return anchor_; }
  void setAnchor(Vec2 local);
  /// Newtons. The pull never exceeds it.
  float maxForce() const { return maxForce_; }
  void setMaxForce(float n);
  /// Spring frequency in Hz and damping ratio (1 = critically damped).
  float frequency() const { return frequency_; }
  void setFrequency(float hz);
  float dampingRatio() const { return dampingRatio_; }
  void setDampingRatio(float r);
  void fields(FieldVisitor& v) override;

 private:
  b2Joint* build(PhysicsSystem& sys) override;
  void applySpring();
  void springOf(b2MouseJoint* j) const;
  Vec2 target_{};
  bool targetSet_ = false;  // until set, the target is where the anchor was when built
  Vec2 anchor_{};
  float maxForce_ = 1000;
  float frequency_ = 5;
  float dampingRatio_ = 1;
};

/// Pins the body to the world (or to the world again once the connected body is destroyed) or to another body at an anchor; optional limits and motor.
class RevoluteJoint : public Joint {
 public:
  EF_COMPONENT(RevoluteJoint)
  /// Null pins to the world.
  Rigidbody* connectedBody() const { return connected_.get(); }
  void setConnectedBody(Rigidbody* rb);
  /// Pivot in this object's local units.
  Vec2 anchor() const { return anchor_; }
  void setAnchor(Vec2 local);
  bool useLimits() const { return useLimits_; }
  /// Angles in degrees relative to the pose when the joint was built.
  void setLimits(bool use, float lowerDeg, float upperDeg);
  float lowerAngle() const { return lower_; }
  float upperAngle() const { return upper_; }
  bool useMotor() const { return useMotor_; }
  /// Motor speed in degrees/s, torque in N·m.
  void setMotor(bool use, float speedDeg, float maxTorque);
  float motorSpeed() const { return motorSpeed_; }
  float maxMotorTorque() const { return maxMotorTorque_; }
  /// Current joint angle (degrees) and speed (degrees/s); 0 when not built.
  float jointAngle() const;
  float jointSpeed() const;
  void fields(FieldVisitor& v) override;

 private:
  b2Joint* build(PhysicsSystem& sys) override;
  Ref<Rigidbody> connected_;
  Vec2 anchor_{};
  bool useLimits_ = false;
  float lower_ = 0, upper_ = 0;
  bool useMotor_ = false;
  float motorSpeed_ = 0, maxMotorTorque_ = 10000;
};

}  // namespace ef
