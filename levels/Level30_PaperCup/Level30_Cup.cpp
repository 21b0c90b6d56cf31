/*
 * Lets a finger take, carry and drop a cup. A press on a stacked cup is refused unless its
 * curOrder matches the level's; taking it advances that shared counter and opens the next cup. The
 * press may also start an upright turn, which the physics step carries on until it is finished or
 * the cup is let go. Release gives the cup weight and schedules row tests, whose flags the level
 * counts for the win.
 */
#include "levels/Level30_PaperCup/Level30_Cup.h"

#include <cmath>

#include "core/level.h"
#include "engine/fields.h"
#include "engine/scene.h"
#include "levels/Level30_PaperCup/Level30_PaperCup.h"

namespace everyfix {

void Level30_Cup::start() {
  Draggable::start();
  if (!body) body = rigidbody2D;
  clearFlags();
}

bool Level30_Cup::won() const { return levelController && levelController->isWin; }

float Level30_Cup::tilt() const {
  // fmod keeps the sign and stays within 360 either way, so one correction is enough: 350 becomes
  // -10, -200 becomes 160.
  float a = std::fmod(object().rotation(), 360.0f);
  if (a > 180) a -= 360;
  if (a < -180) a += 360;
  return a;
}

void Level30_Cup::CheckCondition() {
  // Cleared first, so each early return below leaves the cup in no row.
  clearFlags();
  if (!levelController || !rigidbody2D) return;
  const Level30_PaperCup& l = *levelController;
  if (std::fabs(tilt()) >= l.uprightDegrees) return;
  if (rigidbody2D->velocity().length() > l.restSpeed) return;  // still falling or sliding
  const float y = object().anchoredPosition().y;
  isTable = y > l.tableMin && y < l.tableMax;
  isCenter = y > l.centerMin && y < l.centerMax;
  isUp = y > l.upMin && y < l.upMax;
}

// Turned upright while carried, a step's worth at a time.
void Level30_Cup::fixedUpdate() {
  Draggable::fixedUpdate();
  if (!straightening_) return;
  const float a = tilt();
  const float step = straightenRate * 0.02f;  // one 50 Hz physics step
  // The margin is wider than a step, so the turn can't overshoot and swing back. At 300 degrees a
  // second a step is 6: 40 goes to 34, 28, 22, 16, 10, 4, then 0.
  if (std::fabs(a) <= 1 + step) {
    object().setRotation(0);
    straightening_ = false;
    return;
  }
  object().setRotation(a - std::copysign(step, a));
}

void Level30_Cup::onPointerDown(const ef::PointerEvent& e) {
  if (won() || !levelController || !boxCollider2D) return;
  clearFlags();
  if (boxCollider2D->isTrigger()) {
    if (curOrder != levelController->curOrder) return;  // deeper in the stack
    // Raised before the call, since AssignCollider enables the collider at the new curOrder.
    ++levelController->curOrder;
    levelController->AssignCollider();
    boxCollider2D->setTrigger(false);
  }
  if (std::fabs(tilt()) > straightenAbove) straightening_ = true;
  Draggable::onPointerDown(e);
  if (!isDragging()) return;
  isDrag = true;
  object().setAsLastSibling();  // carried in front of the others
  levelController->PlayPickSound();
}

void Level30_Cup::onPointerDrag(const ef::PointerEvent& e) {
  if (won() || !isDragging()) return;
  clearFlags();
  if (!isFree()) {
    isDrag = false;
    return;
  }
  isDrag = true;
  Draggable::onPointerDrag(e);
}

void Level30_Cup::onPointerUp(const ef::PointerEvent& e) {
  isDrag = false;
  const bool held = isDragging();
  Draggable::onPointerUp(e);
  if (!held || won()) return;
  clearFlags();
  if (!isFree()) return;
  straightening_ = false;
  if (rigidbody2D) rigidbody2D->setGravityScale(releasedGravity);
  // A cup still falling at 1 s can earn its row at 2 or 3 s.
  for (float t : {1.0f, 2.0f, 3.0f}) invoke("CheckCondition", t, [this] { CheckCondition(); });
  Level::vibrate(VibrationType::rigid);
}

void Level30_Cup::onCollisionEnter(const ef::Collision&) {
  if (!isDrag && levelController) levelController->PlayDropSound();
}

void Level30_Cup::fields(ef::FieldVisitor& v) {
  Draggable::fields(v);
  v.field("levelController", levelController);
  v.field("boxCollider2D", boxCollider2D);
  v.field("rigidbody2D", rigidbody2D);
  v.field("curOrder", curOrder);
  v.field("offset", offset);
  v.field("isDrag", isDrag);
  v.field("isTable", isTable);
  v.field("isCenter", isCenter);
  v.field("isUp", isUp);
  v.field("releasedGravity", releasedGravity);
  v.field("straightenAbove", straightenAbove);
  v.field("straightenRate", straightenRate);
}

EF_REGISTER_COMPONENT(Level30_Cup);

}  // namespace everyfix
