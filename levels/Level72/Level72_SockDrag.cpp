/*
 * Carries one sock from press to release and, when it is let go over another clip, exchanges it
 * with the sock on the same side there. The press switches on the trigger boxes, trigger events
 * record the clip in targetObj, and the release either starts the swap or drops the sock the
 * ordinary way. During a swap the level's counter holds off new presses until both socks have
 * settled.
 */
#include "levels/Level72/Level72_SockDrag.h"

#include "engine/fields.h"
#include "engine/physics.h"
#include "engine/tween.h"
#include "levels/Level72/Level72.h"
#include "levels/Level72/Level72_SockSet.h"

namespace everyfix {

void Level72_SockDrag::awake() {
  mode = ef::DragMode::Interface;
  if (!canvas) canvas = scene().findComponent<ef::Canvas>();
  if (!rectTransform) rectTransform = &object();
  if (!_sockSet && object().parent()) _sockSet = object().parent()->getComponent<Level72_SockSet>();
}

void Level72_SockDrag::setBoxEnabled(bool on) {
  if (auto* box = object().getComponent<ef::BoxCollider>()) box->setEnabled(on);
}

void Level72_SockDrag::lift(bool on) {
  if (!liftCanvas) return;
  liftCanvas->overrideSorting = on;
  if (on && _script) liftCanvas->sortingOrder = _script->liftedSortingOrder;
}

void Level72_SockDrag::onPointerDown(const ef::PointerEvent& e) {
  // A press refused here does not reach the base, so no drag begins and onPointerUp() ignores the
  // matching release.
  if (!is_dragable || !_script || !_script->acceptsInput()) return;
  Draggable::onPointerDown(e);
  targetObj = nullptr;
  setBoxEnabled(true);
  _script->EnableSockSets();
  lift(true);
  _script->playSound(_script->pickSound);
}

void Level72_SockDrag::onPointerUp(const ef::PointerEvent& e) {
  if (!isDragging()) return;  // a refused press
  if (targetObj && is_dragable && _script && _script->canTakeInput) {
    isMoving = true;  // before the triggers go off: their exits must not forget the target
    _script->DisableSockSets();
    setBoxEnabled(false);
    if (SwapSocks()) {
      Draggable::onPointerUp(e);  // ends the drag; the swap cleared the way back
      return;
    }
    // No swap was possible, so the flag is taken back and the release continues as an ordinary
    // drop.
    isMoving = false;
  }
  if (_script) _script->DisableSockSets();
  setBoxEnabled(false);
  targetObj = nullptr;
  Draggable::onPointerUp(e);  // back where it was taken, when allowed
  lift(false);
}

Level72_SockSet* Level72_SockDrag::clipOf(ef::Collider& c) {
  ef::Object& o = c.object();
  return o.compareTag(Level72_SockSet::kTag) ? o.getComponent<Level72_SockSet>() : nullptr;
}

void Level72_SockDrag::onTriggerEnter(ef::Collider& other) {
  if (!other.object().compareTag(Level72_SockSet::kTag)) return;
  // The sock's own clip is not a target, although its box is switched on together with the others
  // at the press.
  if (clipOf(other) != _sockSet) targetObj = &other.object();
}

void Level72_SockDrag::onTriggerExit(ef::Collider& other) {
  if (other.object().compareTag(Level72_SockSet::kTag) && !isMoving) targetObj = nullptr;
}

// Returns false before anything has changed when there is no other clip or no partner on this
// side, which lets the caller fall back to a plain drop.
bool Level72_SockDrag::SwapSocks() {
  Level72_SockSet* to = targetObj ? targetObj->getComponent<Level72_SockSet>() : nullptr;
  Level72_SockSet* from = _sockSet;
  if (!to || !from || to == from) return false;
  Level72_SockDrag* other = isLeft ? to->leftSock : to->rightSock;
  if (!other || other == this) return false;
  startSequence(swap(other, from, to));
  return true;
}

ef::Sequence Level72_SockDrag::swap(Level72_SockDrag* other, Level72_SockSet* from, Level72_SockSet* to) {
  is_allowed_to_return = false;
  _script->swapStarted();
  _script->playSound(_script->swapSound);
  object().setParent(&to->object(), true);
  ef::tween::move(&object(), other->object().position(), kSwapTime);
  // The partner must be under its new clip before the local move below, because old_position is
  // then taken relative to that clip.
  other->object().setParent(&from->object(), true);
  other->lift(true);
  ef::Tween arrival = ef::tween::localMove(&other->object(), old_position, kSwapTime);
  other->_sockSet = from;
  _sockSet = to;
  from->UpdateReferences();
  to->UpdateReferences();
  // Comes after swapStarted(), so the count is at least 1 and the check waits; asked for earlier,
  // it could find the count at 0 and test before the socks land.
  _script->CheckWithWait();

  // One wait covers both socks, as the two moves start together and last kSwapTime each.
  co_await arrival.finished();
  isMoving = false;
  is_allowed_to_return = true;
  targetObj = nullptr;
  lift(false);
  other->lift(false);
  // Last, because lowering the count can open the input again; by now both socks are back in
  // normal sorting and this one's drag state is reset.
  _script->swapLanded(from, to);
}

void Level72_SockDrag::fields(ef::FieldVisitor& v) {
  Draggable::fields(v);
  v.field("_script", _script);
  v.field("_sockSet", _sockSet);
  v.field("sockID", sockID);
  v.field("isLeft", isLeft);
  v.field("canvas", canvas);
  v.field("rectTransform", rectTransform);
  v.field("old_position", old_position);
  v.field("isMoving", isMoving);
  v.field("targetObj", targetObj);
  v.field("liftCanvas", liftCanvas);
}

EF_REGISTER_COMPONENT(Level72_SockDrag);

}  // namespace everyfix
