/*
 * Turns a drag on a leaf into either a snap back home or a fall. The drag handler sets dragging
 * once the leaf passes the snap distance, and the release reads it to start the spin and drop.
 * From then on falling_ refuses new presses.
 */
#include "levels/Level51/Level51Leaf.h"

#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/physics.h"
#include "engine/tween.h"
#include "levels/Level51/Level51.h"

namespace everyfix {

void Level51Leaf::start() {
  Draggable::start();
  initialPoss = object().position();
}

void Level51Leaf::onPointerDown(const ef::PointerEvent& e) {
  if (falling_) return;
  Draggable::onPointerDown(e);
}

void Level51Leaf::onPointerDrag(const ef::PointerEvent& e) {
  if (!isDragging()) return;
  Draggable::onPointerDrag(e);
  // dragging stays set here, so a leaf pulled loose and brought back home still falls on release.
  if ((object().position() - initialPoss).length() <= kSnapDistance) {
    object().setPosition(initialPoss);
    return;
  }
  if (!hasPlayedSound) {
    hasPlayedSound = true;
    if (_script && _script->leafPluckSound && !_script->leafPluckSound->isPlaying()) _script->playSound(_script->leafPluckSound);
  }
  object().setLocalRotation(0);
  dragging = true;
}

void Level51Leaf::onPointerUp(const ef::PointerEvent& e) {
  const bool held = isDragging();
  Draggable::onPointerUp(e);
  if (!held || !dragging || falling_) return;
  falling_ = true;
  // Switched off at release, so the leaf stops taking presses while it is still falling.
  if (auto* box = object().getComponent<ef::BoxCollider>()) box->setEnabled(false);
  ef::Random& random = ef::Engine::current().random();
  ef::Object* leaf = &object();
  ef::tween::rotate(leaf, static_cast<float>(random.range(-360, 360)), random.range(4.0f, 5.0f));
  // Without endPoss the target is the current height: the leaf turns in place for 2 to 3 seconds,
  // then disappears.
  const float y = endPoss ? endPoss->position().y : leaf->position().y;
  ef::tween::moveY(leaf, y, random.range(2.0f, 3.0f)).onComplete([leaf] { leaf->setActive(false); });
}

void Level51Leaf::fields(ef::FieldVisitor& v) {
  Draggable::fields(v);
  v.field("_script", _script);
  v.field("offset", offset);
  v.field("initialPoss", initialPoss);
  v.field("dragging", dragging);
  v.field("endPoss", endPoss);
  v.field("hasPlayedSound", hasPlayedSound);
}

EF_REGISTER_COMPONENT(Level51Leaf);

}  // namespace everyfix
