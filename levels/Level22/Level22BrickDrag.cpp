#include "levels/Level22/Level22BrickDrag.h"

#include <algorithm>

#include "engine/fields.h"
#include "engine/physics.h"
#include "engine/tween.h"
#include "levels/Level22/Level22.h"

namespace everyfix {

void Level22BrickDrag::onEnable() { object().setAnchoredPosition(startAnchored); }

// It drops onto the ground: a thud, a puff of dust and a knock in the hand.
void Level22BrickDrag::start() {
  Draggable::start();
  // The hint picture is one frame: it shows the brick where the player will find it.
  if (Level::capturingHint()) {
    object().setAnchoredPosition(landAnchored);
    return;
  }
  busy_ = true;
  ef::tween::anchorMove(&object(), landAnchored, landTime).ease(ef::Ease::Linear).onComplete([this] { landed(); });
}

void Level22BrickDrag::landed() {
  busy_ = false;
  if (_script) _script->playSound(brickFixInWallSound);
  if (dustPar) dustPar->play();
  Level::vibrate(VibrationType::rigid);
}

void Level22BrickDrag::onPointerDown(const ef::PointerEvent& e) {
  if (!is_dragable || busy_ || (_script && _script->ended())) return;
  Draggable::onPointerDown(e);
  if (_script) _script->playSound(brickPickupSound);
}

void Level22BrickDrag::onPointerUp(const ef::PointerEvent& e) {
  // Let go on the mouth in a frame the physics has not reported yet: it goes in all the same.
  if (isDragging() && !isInBrickHole && is_dragable) {
    auto* physics = ef::PhysicsSystem::of(scene());
    auto* box = object().getComponent<ef::BoxCollider>();
    if (physics && box)
      for (ef::Collider* c : physics->overlapping(*box))
        if (c->object().name() == kHoleName) {
          intoHole(*c);
          break;
        }
  }
  setScraping(false);
  Draggable::onPointerUp(e);
}

void Level22BrickDrag::onTriggerEnter(ef::Collider& other) {
  if (isInBrickHole || !isDragging() || other.object().name() != kHoleName) return;
  intoHole(other);
}

void Level22BrickDrag::intoHole(ef::Collider& mouth) {
  mouth.setEnabled(false);
  if (initialPos) object().setPosition(initialPos->position());
  isInBrickHole = true;
  DragSpeed = holeDragSpeed;
  is_allowed_to_return = false;
  if (_script) _script->playSound(brickFixInWallSound);
}

void Level22BrickDrag::moveTowards(ef::Vec2 target) {
  if (isInBrickHole) {
    push(target.x);
    return;
  }
  const ef::Vec2 cur = currentPosition();
  const float lo = minX ? minX->position().x : -1e9f, hi = maxX ? maxX->position().x : 1e9f;
  if (target.x > lo && target.x < hi) {
    object().setPosition(target);
    return;
  }
  // Beyond the band: against its edge, sliding up or down after the finger.
  const float y = cur.y + (target.y - cur.y) * ef::clamp01(DragSpeed);
  object().setPosition({std::clamp(target.x, lo, hi), y});
}

void Level22BrickDrag::push(float targetX) {
  ef::Vec2 at = currentPosition();
  if (targetX <= at.x) {
    setScraping(false);
    return;
  }
  const float gap = targetX - at.x;
  at.x += std::min(gap, std::max(gap * ef::clamp01(DragSpeed), minPushStep));
  object().setPosition(at);
  setScraping(true);
  if (finalPos && at.x > finalPos->position().x - finalSlack) {
    is_dragable = false;
    object().setPosition(finalPos->position());
    setScraping(false);
    if (_script) _script->levelCleared();
  }
}

void Level22BrickDrag::setScraping(bool on) {
  if (on) {
    if (brickDragSound && !brickDragSound->isPlaying() && _script) _script->playSound(brickDragSound);
    if (par && !par->isEmitting()) par->play();
    return;
  }
  if (brickDragSound) brickDragSound->stop();
  if (par) par->stop();
}

// Back to where it was picked up at a steady speed; it lands there as it landed at the start.
void Level22BrickDrag::returnToStart() {
  const ef::Object* parent = object().parent();
  const ef::Vec2 home = parent ? parent->transformPoint(old_position) : old_position;
  busy_ = true;
  ef::tween::move(&object(), home, returnSpeed).speedBased().ease(ef::Ease::Linear).onComplete([this] { landed(); });
}

void Level22BrickDrag::fields(ef::FieldVisitor& v) {
  Draggable::fields(v);
  v.field("_script", _script);
  v.field("isInBrickHole", isInBrickHole);
  v.field("initialPos", initialPos);
  v.field("finalPos", finalPos);
  v.field("minX", minX);
  v.field("maxX", maxX);
  v.field("brickPickupSound", brickPickupSound);
  v.field("brickFixInWallSound", brickFixInWallSound);
  v.field("brickDragSound", brickDragSound);
  v.field("par", par);
  v.field("dustPar", dustPar);
  v.field("startAnchored", startAnchored);
  v.field("landAnchored", landAnchored);
  v.field("landTime", landTime);
  v.field("holeDragSpeed", holeDragSpeed);
  v.field("minPushStep", minPushStep);
  v.field("finalSlack", finalSlack);
  v.field("returnSpeed", returnSpeed);
  v.field("old_position", old_position);
  v.field("offset", offset);
}

EF_REGISTER_COMPONENT(Level22BrickDrag);

}  // namespace everyfix
