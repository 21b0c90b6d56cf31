// The frog: takes the taps on its box collider (the whole pond) and shoots the tongue.
//
// A shot turns the tongue to (pointer world x × anglePerUnit) degrees — the frog aims by the
// tap's side, not at the tap itself — and grows it by `tongueStep` every frame until it is longer
// than `reach` × the distance from the mouth to the tap, then shrinks it by the same step back
// to nothing. The steps are per frame, not per second: the tongue is as quick as the frame rate.
// Heights are in the tongue object's own units; its scale in the scene sets how far that reaches.
//
// While the tongue is out the tap collider is off, so taps go nowhere until it is home.
#pragma once

#include "engine/component.h"
#include "engine/math.h"
#include "engine/physics.h"
#include "engine/render.h"

namespace everyfix {

class Level57;

class Level57FrogController : public ef::Component {
 public:
  EF_COMPONENT(Level57FrogController)

  Level57* _script = nullptr;
  /// The mouth: its own sprite is the closed mouth.
  ef::Object* frogMouth = nullptr;
  ef::Object* openMouth = nullptr;
  /// The tongue: turned at the mouth; carries the trigger at its tip (its collider).
  ef::Object* tongue = nullptr;
  /// The tiled strip whose height is the tongue's length, and the round tip at its end.
  ef::SpriteRenderer* tongueStrip = nullptr;
  ef::Object* tongueTip = nullptr;

  ef::Vec2 offset;   ///< world position of the tap
  ef::Vec2 froPos;   ///< the mouth at the tap
  float distance = 0;  ///< mouth to tap, world units
  bool isTap = false;  ///< the tongue is going out

  float tongueStep = 1.08f;    ///< tongue units per frame, out and back
  float reach = 2.05f;         ///< the tongue stops growing past reach × distance
  float anglePerUnit = -10.0f; ///< degrees of tongue turn per world unit of tap x

  // Idle: the body breathes (y scale to breathScaleY and back, a random 0.5..1 s each way);
  // the pupils glance to the x of their markers and back, 1 s each way.
  ef::Object* frogBody = nullptr;
  ef::Object* frogEye1 = nullptr;
  ef::Object* frogEye2 = nullptr;
  ef::Object* eyePos = nullptr;
  ef::Object* eyePos2 = nullptr;
  float breathScaleY = 1.05f;

  void start() override;
  void update() override;
  void onPointerDown(const ef::PointerEvent& e) override;
  void fields(ef::FieldVisitor& v) override;

  /// The shot at a world point (what a tap does while the tongue is home).
  void shoot(ef::Vec2 worldPoint);
  /// One frame of the tongue.
  void tongueMovement();
  float tongueHeight() const { return tongueStrip ? tongueStrip->size.y : 0; }
  /// The tongue is home and a tap would shoot.
  bool ready() const;

 private:
  void setTongueHeight(float h);
  void tongueHome();
  ef::BoxCollider* tapArea() const;
  bool out_ = false;  // a shot is under way (set at the tap, cleared when the tongue is home)
};

}  // namespace everyfix
