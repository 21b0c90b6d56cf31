/*
 * Carries a card with the finger and, on release over the slot, starts a timed sequence that moves
 * it in and, unless its ID is 0, out again. Trigger events and a refresh at release choose the
 * target. The level's canTakeInput is shared by the cards: the sequence clears it first and sets
 * it again only once a wrong card is home.
 */
#include "levels/Level73/Level73_AtmCard.h"

#include "engine/fields.h"
#include "engine/physics.h"
#include "engine/tween.h"
#include "levels/Level73/Level73.h"

namespace everyfix {

void Level73_AtmCard::awake() {
  mode = ef::DragMode::Interface;
  if (!canvas) canvas = scene().findComponent<ef::Canvas>();
  if (!rectTransform) rectTransform = &object();
}

ef::Image* Level73_AtmCard::picture() const {
  ef::Object* first = object().child(0);
  return first ? first->getComponent<ef::Image>() : nullptr;
}

void Level73_AtmCard::setBoxEnabled(bool on) {
  if (auto* box = object().getComponent<ef::BoxCollider>()) box->setEnabled(on);
}

// False without a level, which is why the press handler can use _script unchecked after this test.
bool Level73_AtmCard::takesFinger() const { return is_dragable && _script && _script->canTakeInput; }

void Level73_AtmCard::onPointerDown(const ef::PointerEvent& e) {
  if (!takesFinger()) return;
  Draggable::onPointerDown(e);
  setBoxEnabled(true);
  object().setAsLastSibling();  // over the other cards while carried
  ef::tween::scale(&object(), kHeldScale, kGrowTime);
  _script->playSound(_script->pickSound);
}

// Asked again on each movement, so a card already held stops following once canTakeInput is
// cleared.
void Level73_AtmCard::onPointerDrag(const ef::PointerEvent& e) {
  if (!takesFinger()) return;
  Draggable::onPointerDrag(e);
}

void Level73_AtmCard::onPointerUp(const ef::PointerEvent& e) {
  if (!isDragging()) return;  // a refused press
  if (auto* box = object().getComponent<ef::BoxCollider>(); box && !isMoving) {
    slots_.refresh(*box, isSlot);
    ef::Collider* slot = slots_.newest(isSlot);
    targetObj = slot ? &slot->object() : nullptr;
  }
  if (targetObj && takesFinger()) {
    isMoving = true;  // before the box goes off: leaving the slot must not forget it
    setBoxEnabled(false);
    SwipeCard();                // clears the way back before the drag ends
    Draggable::onPointerUp(e);
    return;
  }
  // Also reached over the slot when input has closed since the press: the card then goes home
  // instead of in.
  if (is_allowed_to_return) ef::tween::scale(&object(), 1.0f, kGrowTime);
  Draggable::onPointerUp(e);  // back to its place
}

bool Level73_AtmCard::isSlot(const ef::Collider& c) { return c.object().name() == kSlotName; }

void Level73_AtmCard::onTriggerEnter(ef::Collider& other) {
  if (!isSlot(other)) return;
  slots_.enter(other);
  targetObj = &other.object();
}

void Level73_AtmCard::onTriggerExit(ef::Collider& other) {
  if (!isSlot(other) || isMoving) return;
  slots_.exit(other);
  targetObj = slots_.newestObject();
}

ef::Sequence Level73_AtmCard::swipe() {
  Level73* level = _script;
  if (level) level->canTakeInput = false;
  is_dragable = false;
  is_allowed_to_return = false;
  co_await ef::wait(0.1);

  ef::tween::scale(&object(), 1.0f, 0.2);
  // Each wait lasts as long as the move before it, so change the two together or the next step
  // starts early or late.
  if (pos1) ef::tween::move(&object(), pos1->position(), 0.2);
  co_await ef::wait(0.2);

  ef::Image* pic = picture();
  if (pic) pic->maskInteraction = ef::MaskInteraction::VisibleOutsideMask;
  if (level) level->playSound(level->swipeSound);
  if (pos2) ef::tween::move(&object(), pos2->position(), 0.5);
  co_await ef::wait(0.5);

  // Returning here leaves canTakeInput false and isMoving true, so no card can be taken after the
  // right one.
  if (ID == 0) {
    if (level) level->CorrectInputAnim();
    co_return;  // it stays in the machine
  }
  co_await ef::wait(0.2);
  if (level) level->WrongInputAnim();
  // Matches the level's kShakeTime of 1.0 s, so the card starts out as the shake ends; the level
  // does not signal that end.
  co_await ef::wait(1.0);
  if (pos1) ef::tween::move(&object(), pos1->position(), 0.2);
  co_await ef::wait(0.2);
  // Out of the slot: whole again wherever it is carried next.
  if (pic) pic->maskInteraction = ef::MaskInteraction::None;
  // old_position is relative to the parent, hence localMove, unlike the moves to pos1 and pos2.
  ef::tween::localMove(&object(), old_position, 0.2);
  co_await ef::wait(0.2);

  is_dragable = true;
  is_allowed_to_return = true;
  isMoving = false;
  slots_.clear();  // its box went off inside the slot: no exit will ever forget it
  targetObj = nullptr;
  if (level) level->canTakeInput = true;
}

void Level73_AtmCard::fields(ef::FieldVisitor& v) {
  Draggable::fields(v);
  v.field("_script", _script);
  v.field("pos1", pos1);
  v.field("pos2", pos2);
  v.field("ID", ID);
  v.field("canvas", canvas);
  v.field("rectTransform", rectTransform);
  v.field("old_position", old_position);
  v.field("isMoving", isMoving);
  v.field("targetObj", targetObj);
}

EF_REGISTER_COMPONENT(Level73_AtmCard);

}  // namespace everyfix
