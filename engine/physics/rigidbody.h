// Rigidbody: puts its object, and every collider on it or below it, under the physics world.
//
// A dynamic body is moved by the simulation and writes its pose back to its object after each
// step (whatever its parents). Moving the object (or a parent, or the canvas) by its transform
// teleports the body and wakes it. Kinematic bodies move by their velocity or by their
// transform; static bodies only by their transform.
//
// Units: positions in world units, velocities in world units/s, angles in degrees, angular
// velocity in degrees/s, mass in kg. Forces in N, torque in N·m (a torque impulse J changes the
// angular velocity by J / inertia radians/s — that is ×57.3 in degrees/s).
//
// Traps:
//  - By default the mass is `mass()` whatever the colliders' sizes (so tuned forces stay right
//    when a shape changes); set `useAutoMass` to take it from the colliders' densities.
//  - Frozen position axes are held after each step: forces along them do nothing.
//  - Setters, forces and impulses work before the body exists; they apply when it is built.
#pragma once

#include "engine/component.h"
#include "engine/physics/types.h"

class b2Body;

namespace ef {

class PhysicsSystem;

class Rigidbody : public Component {
 public:
  EF_COMPONENT(Rigidbody)
  ~Rigidbody() override;

  BodyType bodyType() const { return type_; }
  /// Switchable at run time; keeps the position, rotation and (for dynamic) the velocity.
  void setBodyType(BodyType t);
  bool isKinematic() const { return type_ == BodyType::Kinematic; }

  /// An unsimulated body takes part in nothing (no contacts, no triggers, no queries).
  bool simulated() const { return simulated_; }
  void setSimulated(bool s);

  Vec2 velocity() const;
  void setVelocity(Vec2 v);
  /// Degrees per second, counter-clockwise.
  float angularVelocity() const;
  void setAngularVelocity(float degPerSecond);
  float gravityScale() const { return gravityScale_; }
  void setGravityScale(float g);
  /// Linear and angular damping (1/s).
  float drag() const { return drag_; }
  void setDrag(float d);
  float angularDrag() const { return angularDrag_; }
  void setAngularDrag(float d);

  float mass() const;
  void setMass(float kg);
  bool useAutoMass() const { return useAutoMass_; }
  void setUseAutoMass(bool a);
  /// Rotational inertia about the centre of mass, kg·units².
  float inertia() const;
  Vec2 worldCenterOfMass() const;

  bool freezeRotation() const { return freezeRotation_; }
  void setFreezeRotation(bool f);
  bool freezePositionX() const { return freezeX_; }
  bool freezePositionY() const { return freezeY_; }
  void setFreezePosition(bool x, bool y);
  /// Continuous collision against other moving bodies (for fast small things).
  bool continuous() const { return continuous_; }
  void setContinuous(bool c);

  void addForce(Vec2 force, ForceMode mode = ForceMode::Force);
  void addForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode mode = ForceMode::Force);
  void addTorque(float torque, ForceMode mode = ForceMode::Force);

  /// Moves the body to the pose during the next step by giving it the velocity that gets it
  /// there, so what it pushes on the way gets real momentum (a teleport by transform gives none).
  /// The velocity it had is restored after that step. Meant for kinematic bodies.
  void movePosition(Vec2 world);
  /// Same for the rotation (degrees), turning the shortest way.
  void moveRotation(float deg);

  bool isAwake() const;
  void wakeUp();
  void sleep();
  bool sleepingAllowed() const { return sleepingAllowed_; }
  void setSleepingAllowed(bool a);

  /// The body's world position and rotation (degrees); the object's when not in the world yet.
  Vec2 position() const;
  float rotation() const;

  void onEnable() override;
  void onDisable() override;
  void fields(FieldVisitor& v) override;

 private:
  friend class PhysicsSystem;
  friend struct PhysicsAccess;
  void applyAll();   // pushes every stored setting onto the body
  void applyMass();

  BodyType type_ = BodyType::Dynamic;
  bool simulated_ = true;
  float gravityScale_ = 1;
  float drag_ = 0;
  float angularDrag_ = 0.05f;
  float mass_ = 1;
  bool useAutoMass_ = false;
  bool freezeRotation_ = false;
  bool freezeX_ = false, freezeY_ = false;
  bool continuous_ = false;
  bool sleepingAllowed_ = true;
  Vec2 pendingVelocity_{};
  float pendingAngularVelocity_ = 0;  // rad/s
  // Pushes given before the body exists (say, in start()), applied once it is built.
  Vec2 pendingForce_{}, pendingImpulse_{};
  float pendingTorque_ = 0, pendingAngularImpulse_ = 0;
  void applyPending();
  void beginMove(float dt);  // before the step: velocity for the requested moves
  void endMove();            // after it: the velocity it had before

  bool hasMoveTarget_ = false, hasRotationTarget_ = false;
  Vec2 moveTarget_{};
  float rotationTarget_ = 0;  // degrees
  Vec2 velocityBeforeMove_{};
  float angularBeforeMove_ = 0;  // rad/s
  bool moving_ = false;
  uint64_t preWriteVersion_ = 0;  // transformVersion() before the last write-back

  PhysicsSystem* system_ = nullptr;
  b2Body* body_ = nullptr;
  uint64_t seenVersion_ = 0;
  Vec2 frozenPos_{};  // where frozen axes are held
  bool massDirty_ = true;
};

}  // namespace ef
