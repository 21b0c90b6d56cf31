#include "levels/Level56/Level56FishingRod.h"

#include <algorithm>

#include "engine/fields.h"
#include "engine/time.h"

namespace everyfix {

void Level56FishingRod::start() {
  if (!FishingRod) FishingRod = &object();
  setLength(length());
}

void Level56FishingRod::onPointerDown(const ef::PointerEvent& e) {
  if (!FishingRod) return;
  offset = e.worldPosition;
  rodPos = FishingRod->position();
  distance = (offset - rodPos).length();
  istap = true;
  FishingRod->setLocalRotation(e.worldPosition.x * kSwing);
}

void Level56FishingRod::update() {
  if (!lineSprite) return;
  // The steps are per frame at 60 frames a second; scaled by the frame time they keep their
  // speed at any frame rate.
  const float frames = ef::Time::deltaTime() * 60.0f;
  const float target = kReach * distance;
  if (istap) {
    if (length() < target) setLength(length() + kCastStep * frames);
    // >= rather than >: a cast that lands exactly on its target must still end, or the line
    // would hang there and never reel back.
    if (length() >= target) istap = false;
  } else if (length() > kRestLength) {
    setLength(std::max(kRestLength, length() - kReelStep * frames));
  }
}

void Level56FishingRod::setLength(float h) {
  if (!lineSprite) return;
  lineSprite->size.y = h;
  if (&lineSprite->object() != FishingRod) lineSprite->object().setLocalPosition({0, -h / 2});
  if (FishingRod)
    if (auto* box = FishingRod->getComponent<ef::BoxCollider>()) box->setOffset({0, -h});
  if (tip) tip->setLocalPosition({0, -h});
}

void Level56FishingRod::fields(ef::FieldVisitor& v) {
  v.field("FishingRod", FishingRod);
  v.field("lineSprite", lineSprite);
  v.field("tip", tip);
  v.field("offset", offset);
  v.field("rodPos", rodPos);
  v.field("distance", distance);
  v.field("istap", istap);
}

EF_REGISTER_COMPONENT(Level56FishingRod);

}  // namespace everyfix
