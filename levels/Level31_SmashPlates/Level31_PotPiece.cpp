#include "levels/Level31_SmashPlates/Level31_PotPiece.h"

#include <cmath>

#include "core/level.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/input.h"
#include "levels/Level31_SmashPlates/Level31_Pot.h"
#include "levels/Level31_SmashPlates/Level31_SmashPlates.h"

namespace everyfix {

void Level31_PotPiece::awake() { rb_ = object().getComponent<ef::Rigidbody>(); }

void Level31_PotPiece::update() {
  // Fallen out of sight for good: the piece rests instead of falling for ever.
  if (isBroken() && levelController && object().position().y < levelController->fallOutY) object().setActive(false);
}

void Level31_PotPiece::onPointerDown(const ef::PointerEvent& e) {
  if (!levelController) return;
  ef::Tween flight = levelController->ThrowStone(e.worldPosition);
  ef::Ref<Level31_PotPiece> self(this);
  // The flight dies with its stone (and the stone with the scene): no landing after the level went.
  flight.onComplete([self] {
    if (self) self->HitByStone();
  });
}

void Level31_PotPiece::HitByStone() {
  if (ef::Object* pot = object().parent())
    if (auto* whole = pot->getComponent<ef::SpriteRenderer>(); whole && whole->enabled()) whole->setEnabled(false);
  Drop();
}

void Level31_PotPiece::ChangeLayer() {
  auto* physics = ef::PhysicsSystem::of(scene());
  if (!physics) return;
  const int layer = physics->layers().index(layerName);
  if (layer >= 0) object().setLayer(layer);
}

void Level31_PotPiece::Drop() {
  ChangeLayer();
  if (!rb_) return;
  rb_->setBodyType(ef::BodyType::Dynamic);
  ApplyRandomForce(rb_);
}

void Level31_PotPiece::ApplyRandomForce(ef::Rigidbody* rb) {
  if (!rb) return;
  ef::Random& random = ef::Engine::current().random();
  // A random point inside the unit circle, made a direction (none when it is the centre).
  ef::Vec2 p;
  do {
    p = {random.range(-1.0f, 1.0f), random.range(-1.0f, 1.0f)};
  } while (p.x * p.x + p.y * p.y > 1.0f);
  const float length = std::sqrt(p.x * p.x + p.y * p.y);
  const ef::Vec2 direction = length > 1e-5f ? ef::Vec2{p.x / length, p.y / length} : ef::Vec2{};
  const float strength = static_cast<float>(random.range(kMinForce, kMaxForce));
  rb->addForce(direction * strength);
  Level::vibrate(VibrationType::rigid);
  if (levelController) levelController->PlaySmashSound();
}

void Level31_PotPiece::fields(ef::FieldVisitor& v) {
  v.field("levelController", levelController);
  v.field("layerName", layerName);
}

EF_REGISTER_COMPONENT(Level31_PotPiece);

}  // namespace everyfix
