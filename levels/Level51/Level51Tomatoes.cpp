/*
 * Carries a tomato from stem to jar through a few flags. A drag past the snap distance sets
 * dragging; the release then runs letFall(), which sets isDrop and turns gravity on, and isDrop
 * makes later presses move the body through the physics. Separately, contacts with the jar's mouth
 * lead to enterJar(), which locks the tomato on its first entry, ends a hold still in progress and
 * reports to the level.
 */
#include "levels/Level51/Level51Tomatoes.h"

#include <algorithm>

#include "engine/animator.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/render.h"
#include "engine/time.h"
#include "engine/tween.h"
#include "levels/Level51/Level51.h"

namespace everyfix {

ef::CircleCollider* Level51Tomatoes::solid() const {
  for (ef::CircleCollider* c : object().getComponents<ef::CircleCollider>())
    if (!c->isTrigger()) return c;
  return nullptr;
}

ef::CircleCollider* Level51Tomatoes::trigger() const {
  for (ef::CircleCollider* c : object().getComponents<ef::CircleCollider>())
    if (c->isTrigger()) return c;
  return nullptr;
}

void Level51Tomatoes::start() {
  Draggable::start();
  rb = object().getComponent<ef::Rigidbody>();
  body = rb;
  // Taken before any sway, because stemBack() returns the stem to this angle.
  if (parentBranch) initialBranchPoss = parentBranch->localRotation();
  initialPoss = object().position();
}

void Level51Tomatoes::update() {
  // The height is relative to the current parent, so it stops measuring against the plant once
  // enterJar() re-parents the tomato.
  if (object().localPosition().y < kSolidBelowY)
    if (ef::CircleCollider* c = solid()) c->setEnabled(true);
}

void Level51Tomatoes::stemBack() {
  if (parentBranch) parentBranch->setLocalRotation(initialBranchPoss);
}

void Level51Tomatoes::onPointerDown(const ef::PointerEvent& e) {
  if (!is_dragable) return;
  if (auto* anim = object().getComponent<ef::Animator>()) anim->setEnabled(false);
  // On the stem the tomato sits on the finger; dropped, its body follows it through the physics.
  physics = isDrop ? ef::DragPhysics::Velocity : ef::DragPhysics::None;
  // With dragSpeed 0.2 and the finger at rest, a gap of 1 unit shrinks to 0.8 after one frame and
  // 0.64 after two; the clamp keeps a step from passing the finger.
  DragSpeed = isDrop && _script ? std::clamp(_script->dragSpeed, 0.0f, 1.0f) : 1.0f;
  is_allowed_to_return = false;
  Draggable::onPointerDown(e);
}

void Level51Tomatoes::onPointerDrag(const ef::PointerEvent& e) {
  if (!is_dragable || !isDragging()) return;
  if (auto* sprite = object().getComponent<ef::SpriteRenderer>()) sprite->sortingOrder = heldOrder;
  move = e.worldPosition + offset;
  Draggable::onPointerDrag(e);
  if (!isDrop && parentBranch)
    parentBranch->setLocalRotation(parentBranch->localRotation() + kSwayRate * ef::Time::deltaTime());
  ef::AudioSource* stretched = _script ? _script->stretchedSound : nullptr;
  // Measured from the starting place even after a drop. A pull of 0.08 goes back to it, one of
  // 0.15 plucks.
  if ((object().position() - initialPoss).length() > kSnapDistance) {
    if (!isPlaySound) {
      isPlaySound = true;
      Level::vibrate(VibrationType::rigid);
      if (_script && _script->fruitPluckSound && !_script->fruitPluckSound->isPlaying()) _script->playSound(_script->fruitPluckSound);
    }
    if (stretched) stretched->stop();
    dragging = true;
    if (ef::CircleCollider* c = solid()) c->setEnabled(false);
    // Undoes the sway added above, so the stem stays at rest once the tomato is free.
    stemBack();
  } else {
    // Still on its stem: it creaks while pulled, and sits exactly where it grew.
    if (!isDrop && stretched && !stretched->isPlaying()) _script->playSound(stretched);
    if (ef::CircleCollider* c = solid()) c->setEnabled(true);
    object().setPosition(initialPoss);
  }
}

void Level51Tomatoes::onPointerUp(const ef::PointerEvent& e) {
  // Read before the base call ends the drag. If enterJar() already ended the hold, this is false
  // and lifting the finger does not drop the tomato a second time.
  const bool held = isDragging();
  Draggable::onPointerUp(e);
  if (!held) return;
  isPlaySound = false;
  if (_script && _script->stretchedSound) _script->stretchedSound->stop();
  stemBack();
  if (rb) {
    rb->setFreezeRotation(false);
    rb->setFreezePosition(false, false);
  }
  // Nothing here clears dragging, so a dropped tomato taken again falls again however short the
  // new pull is.
  if (dragging) {
    letFall();
  } else if (auto* anim = object().getComponent<ef::Animator>(); anim && _script && _script->tomatoesCount == 0) {
    anim->setEnabled(true);
  }
}

void Level51Tomatoes::letFall() {
  isDrop = true;
  if (_script && _script->fruitPluckSound) _script->fruitPluckSound->stop();
  if (rb) {
    rb->setFreezeRotation(false);
    rb->setFreezePosition(false, false);
    rb->setGravityScale(1);
  }
  if (auto* sprite = object().getComponent<ef::SpriteRenderer>()) sprite->sortingOrder = heldOrder;
  ef::Random& random = ef::Engine::current().random();
  ef::tween::rotate(&object(), static_cast<float>(random.range(-60, 60)), random.range(0.5f, 1.0f));
}

void Level51Tomatoes::onTriggerEnter(ef::Collider& other) {
  if (!other.gameObject()->compareTag("jarTop")) return;
  // Only the step from 0 to 1 is an entry: when both circles touch, the counter goes to 2 but
  // enterJar() runs once.
  if (mouthTouches_++ == 0) enterJar();
}

void Level51Tomatoes::onTriggerExit(ef::Collider& other) {
  // The guard stops the counter at zero; at -1 the next touch would fail the zero test and the
  // entry would be missed.
  if (other.gameObject()->compareTag("jarTop") && mouthTouches_ > 0) --mouthTouches_;
}

void Level51Tomatoes::enterJar() {
  if (!_script) return;
  if (_script->FallenTomatoes) object().setParent(_script->FallenTomatoes, true);
  _script->playSound(_script->jarSound);
  ++count;
  _script->stopHint();
  // In the jar it lies on what is below it, whatever height the plant's rule last saw.
  if (ef::CircleCollider* c = solid()) c->setEnabled(true);
  // Later entries end here: after two bounces out and back count is 3, yet the level has been told
  // once.
  if (count != 1) return;
  is_dragable = false;
  if (isDragging()) {
    // Met the mouth under the finger: the hold ends here and the tomato falls in.
    Draggable::onPointerUp(ef::PointerEvent{});
    // The base handler called above bypasses this class's onPointerUp(), so the plucked state and
    // the fall are set here.
    dragging = true;
    letFall();
  }
  // Comes last, with the tomato already locked and released, because this report may clear the
  // level.
  _script->tomatoIn();
}

void Level51Tomatoes::fields(ef::FieldVisitor& v) {
  Draggable::fields(v);
  v.field("_script", _script);
  v.field("offset", offset);
  v.field("initialPoss", initialPoss);
  v.field("initialBranchPoss", initialBranchPoss);
  v.field("parentBranch", parentBranch);
  v.field("dragging", dragging);
  v.field("rb", rb);
  v.field("isDrop", isDrop);
  v.field("count", count);
  v.field("move", move);
  v.field("isPlaySound", isPlaySound);
  v.field("heldOrder", heldOrder);
}

EF_REGISTER_COMPONENT(Level51Tomatoes);

}  // namespace everyfix
