/*
 * Turns the time the crank is held into the progress of the mincing. The pointer handlers only
 * record the finger, and update() does the work each frame: it aims the crank, starts or holds
 * what turning drives, adds to `time`, then lets dropDue() compare `time` with the schedule. The
 * steps share `time` and the `minceDroped` flags, and finish() ends the loop by reporting to the
 * level.
 */
#include "levels/Level37/Level37MinceHandle.h"

#include <cmath>

#include "engine/animator.h"
#include "engine/fields.h"
#include "engine/time.h"
#include "levels/Level37/Level37.h"

namespace everyfix {

namespace {
constexpr float kDegPerRad = 57.29577951308232f;

void setAnimating(ef::Object* piece, bool on) {
  if (auto* anim = piece ? piece->getComponent<ef::Animator>() : nullptr) anim->setEnabled(on);
}
}  // namespace

// Rows must stay in ascending `after` order, since dropDue() stops at the first one not yet due,
// and the last row must include piece kPieces - 1, which the clear waits for.
const std::array<Level37MinceHandle::Row, 7>& Level37MinceHandle::schedule() {
  static const std::array<Row, 7> rows{{
      {0.0f, 0.5f, 0, 0},
      {0.5f, 0.9f, 1, 1},
      {0.9f, 1.2f, 2, 3},
      {1.2f, 1.5f, 4, 5},
      {1.5f, 1.8f, 6, 7},
      {1.8f, 2.2f, 8, 9},
      {2.2f, 2.5f, 10, 11},
  }};
  return rows;
}

// The meat's sinking: made now and paused at once; only turning plays it on.
void Level37MinceHandle::start() {
  if (machine) shake_ = machine->getComponent<ef::TweenAnimation>();
  if (minceInMachine && minceInMachineEndPos) {
    sink_ = ef::tween::localMoveY(minceInMachine, minceInMachineEndPos->localPosition().y, kSinkTime)
                .ease(ef::Ease::Linear);
    sink_.pause();
  }
}

// The press is recorded even while the crank is locked, so a finger already holding it starts
// turning as soon as `is_dragable` is set.
void Level37MinceHandle::onPointerDown(const ef::PointerEvent& e) {
  isPointerDown = true;
  pointer_ = e.worldPosition;
}

void Level37MinceHandle::onPointerDrag(const ef::PointerEvent& e) { pointer_ = e.worldPosition; }

void Level37MinceHandle::onPointerUp(const ef::PointerEvent&) { isPointerDown = false; }

void Level37MinceHandle::update() {
  if (finished_) return;
  // 1. Held and free: the crank points at the finger. That alone makes this a turning frame.
  const bool turning = is_dragable && isPointerDown;
  if (turning) turnTowards(pointer_);
  // 2./3. Everything that turning drives runs, or holds still.
  canAddTime = turning;
  setRunning(turning);
  // 4.
  if (canAddTime) time += static_cast<float>(ef::Time::deltaTime());
  // 5./6.
  if (dropDue()) return;
  if (time > kClearTime && minceDroped[kPieces - 1]) finish();
}

// The angle runs from the axle to the shifted finger: a difference of (1, 1) gives 45 degrees.
void Level37MinceHandle::turnTowards(ef::Vec2 pointer) {
  const ef::Vec2 d = pointer + offset + offsetToBeAdded - object().position();
  if (d.x == 0 && d.y == 0) return;  // the finger right on the axle points nowhere
  object().setRotation(std::atan2(d.y, d.x) * kDegPerRad);
}

void Level37MinceHandle::setRunning(bool running) {
  if (running) {
    // This runs every turning frame, so the isPlaying() check keeps the sound from restarting each
    // time.
    if (machineSound && !machineSound->isPlaying() && _script) _script->playSound(machineSound);
    sink_.play();
    if (shake_) shake_->play();
  } else {
    if (machineSound) machineSound->stop();
    sink_.pause();
    if (shake_) shake_->pause();
  }
  for (ef::Object* piece : minceObjects) setAnimating(piece, running);
}

bool Level37MinceHandle::dropDue() {
  bool dropped = false;
  for (const Row& row : schedule()) {
    // The bound itself is not enough: 0.5 releases only piece 0, while 0.95 passes three rows and
    // releases pieces 0 to 3.
    if (!(time > row.after)) break;  // rows are in time order: none further is due
    // The first piece's flag stands for its whole row.
    if (row.last >= static_cast<int>(minceDroped.size()) || minceDroped[row.first]) continue;
    for (int i = row.first; i <= row.last; ++i) {
      // Flagged even when the piece is missing, so a gap in `minces` cannot block the clear.
      minceDroped[i] = true;
      ef::Object* piece = i < static_cast<int>(minces.size()) ? minces[i] : nullptr;
      setAnimating(piece, true);
      if (piece) minceObjects.push_back(piece);
    }
    dropped = true;
  }
  return dropped;
}

void Level37MinceHandle::finish() {
  finished_ = true;
  is_dragable = false;
  canAddTime = false;
  // update() returns early from now on, so the sound and tweens must be stopped here.
  setRunning(false);
  if (_script) _script->levelCleared();
}

void Level37MinceHandle::fields(ef::FieldVisitor& v) {
  v.field("_script", _script);
  v.field("offset", offset);
  v.field("offsetToBeAdded", offsetToBeAdded);
  v.field("isPointerDown", isPointerDown);
  v.field("is_dragable", is_dragable);
  v.field("canAddTime", canAddTime);
  v.field("time", time);
  v.field("minces", minces);
  v.field("minceDroped", minceDroped);
  v.field("minceObjects", minceObjects);
  v.field("machine", machine);
  v.field("minceInMachine", minceInMachine);
  v.field("minceInMachineEndPos", minceInMachineEndPos);
  v.field("machineSound", machineSound);
}

EF_REGISTER_COMPONENT(Level37MinceHandle);

}  // namespace everyfix
