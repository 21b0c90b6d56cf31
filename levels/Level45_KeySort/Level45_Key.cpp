#include "levels/Level45_KeySort/Level45_Key.h"

#include "engine/fields.h"
#include "levels/Level45_KeySort/Level45_KeySort.h"

namespace everyfix {

void Level45_Key::start() {
  Draggable::start();
  if (!body) body = rigidbody2D;
  setSortingOrders(kRestKeyOrder, kRestSubOrder, kRestOrigOrder);
  startPos = position();
  setSubCollider(false);
}

// A released key still sinks (gravity acts within each physics step) but never gathers speed.
void Level45_Key::update() {
  if (!isDrag) stop();
}

// Press: weightless and still from now on, and the grip taken at the body (the drag family);
// then the key is lifted above the others.
void Level45_Key::onPointerDown(const ef::PointerEvent& e) {
  if (won() || isLocked()) return;
  Draggable::onPointerDown(e);
  if (!isDragging()) return;
  isPlaced = false;
  isDrag = true;
  setSubCollider(false);
  setSortingOrders(kHeldKeyOrder, kHeldSubOrder, kHeldOrigOrder);
  setLifted(true);
  Level::vibrate(VibrationType::rigid);
  if (levelController) levelController->PlayPickSound();
}

// Drag: the family moves the body through the physics towards the finger, at the next step.
// Drag steps keep coming after a refused press; the family ignores those.
void Level45_Key::onPointerDrag(const ef::PointerEvent& e) {
  if (!isDragging() || won()) return;
  if (isLocked()) {
    isDrag = false;
    return;
  }
  isDrag = true;
  Draggable::onPointerDrag(e);
}

// Release: the key settles from rest at its own sinking gravity.
void Level45_Key::onPointerUp(const ef::PointerEvent& e) {
  isDrag = false;
  const bool taken = isDragging();
  Draggable::onPointerUp(e);
  if (!taken || isLocked()) return;
  setSortingOrders(kRestKeyOrder, kRestSubOrder, kRestOrigOrder);
  setLifted(false);
  if (rigidbody2D) rigidbody2D->setGravityScale(kReleasedGravity);
  stop();
  setSubCollider(true);
  // Won while this key was still held over its hook: it settles, but quietly.
  if (won()) return;
  Level::vibrate(VibrationType::rigid);
  if (levelController) levelController->PlayDropSound();
}

bool Level45_Key::won() const { return levelController && levelController->isWin; }

void Level45_Key::setSortingOrders(int key, int sub, int orig) {
  const int base = levelController ? levelController->sortingBase() : 0;
  if (keyCanvas) keyCanvas->sortingOrder = base + key;
  if (subCanvas) subCanvas->sortingOrder = base + sub;
  if (keyOrigCanvas) keyOrigCanvas->sortingOrder = base + orig;
}

std::array<int, 3> Level45_Key::sortingOrders() const {
  const int base = levelController ? levelController->sortingBase() : 0;
  auto rel = [base](const ef::Canvas* c) { return c ? c->sortingOrder - base : 0; };
  return {rel(keyCanvas), rel(subCanvas), rel(keyOrigCanvas)};
}

ef::Vec2 Level45_Key::position() const { return rigidbody2D ? rigidbody2D->position() : object().position(); }

void Level45_Key::setSubCollider(bool on) {
  if (subColliderObj) subColliderObj->setActive(on);
}

void Level45_Key::setLifted(bool lifted) {
  if (lifted == lifted_ || !keyCanvas) return;
  lifted_ = lifted;
  ef::Object& shadow = keyCanvas->object();
  shadow.setAnchoredPosition(shadow.anchoredPosition() + (lifted ? liftedShadowShift : -liftedShadowShift));
}

void Level45_Key::stop() {
  if (rigidbody2D) rigidbody2D->setVelocity({});
}

void Level45_Key::fields(ef::FieldVisitor& v) {
  Draggable::fields(v);
  v.field("levelController", levelController);
  v.field("boxCollider2D", boxCollider2D);
  v.field("rigidbody2D", rigidbody2D);
  v.field("subColliderObj", subColliderObj);
  v.field("keyCanvas", keyCanvas);
  v.field("subCanvas", subCanvas);
  v.field("keyOrigCanvas", keyOrigCanvas);
  v.field("Order", Order);
  v.field("offset", offset);
  v.field("isDrag", isDrag);
  v.field("isPlaced", isPlaced);
  v.field("startPos", startPos);
  v.field("liftedShadowShift", liftedShadowShift);
}

EF_REGISTER_COMPONENT(Level45_Key);

}  // namespace everyfix
