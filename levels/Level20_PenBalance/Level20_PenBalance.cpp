/*
 * Runs one balancing try from the first press to its win or fall. StartClock() starts two linear
 * tweens of equal length, and the needle's completion decides the win. The hand calls FailLevel()
 * when the lean reaches a limit, which kills both tweens before they can complete. A fall, or a
 * win in scenario play, then schedules ResetLevel().
 */
#include "levels/Level20_PenBalance/Level20_PenBalance.h"

#include "core/level_registry.h"
#include "engine/fields.h"
#include "levels/Level20_PenBalance/Level20_Hand.h"

namespace everyfix {

void Level20_PenBalance::start() {
  if (_pen) _penStartPos = _pen->position();
  if (!_penRb2D && _pen) _penRb2D = _pen->getComponent<ef::Rigidbody>();
  if (ClockObj) ClockObj->setActive(false);
  if (!isSimple()) ResetDesignEvent(1);
}

void Level20_PenBalance::StartClock() {
  // The hand calls this on each press that starts a drag; a second press in the same try must not
  // restart the tweens.
  if (isClockStart) return;
  isClockStart = true;
  if (ClockObj) ClockObj->setActive(true);
  if (fillImageClock) {
    tween1 = ef::tween::fill(fillImageClock, 1, timeToBalance).ease(ef::Ease::Linear);
  }
  if (needle) {
    // Left alone, the pen reaches 35° at 15° a second in about 2.3 s, well before this 5 s turn
    // ends.
    tween2 = ef::tween::localRotate(needle, -360, timeToBalance).relative().ease(ef::Ease::Linear);
    tween2.onComplete([this] {
      if (isWin || isDeath) return;
      isWin = true;
      levelCleared();
    });
  }
  if (timerAudio) timerAudio->setLoop(true);
  playSound(timerAudio);
}

void Level20_PenBalance::levelCleared() {
  // The pen may be past the warning angle at the win: its vibration must not outlive the try.
  if (_hand) _hand->StopWarning();
  if (timerAudio) timerAudio->stop();
  PlayTimeCompleteSound();
  if (!markCleared()) return;
  if (!isSimple()) invoke("ResetLevel", winResetDelay, [this] { ResetLevel(); });
}

void Level20_PenBalance::FailLevel() {
  if (_hand) {
    // No new press can land on the hand until resetInPlace() enables its collider again.
    if (auto* c = _hand->object().getComponent<ef::Collider>()) c->setEnabled(false);
  }
  stopClock();
  if (ClockObj) ClockObj->setActive(false);
  isDeath = true;
  if (_penRb2D) _penRb2D->setBodyType(ef::BodyType::Dynamic);
  PlayDropSound();
  Level::vibrate(VibrationType::failure);
  invoke("ResetLevel", failResetDelay, [this] { ResetLevel(); });
}

void Level20_PenBalance::stopClock() {
  tween1.kill();
  tween2.kill();
  if (timerAudio) timerAudio->stop();
}

void Level20_PenBalance::ResetLevel() {
  // A won run is latched: only a fresh load lets the next balance count again.
  if (Level::restartPacingFlag() || isWin) {
    ResetLevelWithAd();
    return;
  }
  resetInPlace();
}

void Level20_PenBalance::resetInPlace() {
  stopClock();
  isClockStart = false;
  if (fillImageClock) fillImageClock->setFillAmount(0);
  if (needle) needle->setLocalRotation(0);
  if (_hand) {
    // This also kills the fall tween, whose updates would otherwise keep setting the body's
    // angular velocity after it is zeroed below.
    _hand->ResetAllValues();
    _hand->object().setPosition(_hand->startPos);
    if (auto* c = _hand->object().getComponent<ef::Collider>()) c->setEnabled(true);
  }
  if (_penRb2D) {
    _penRb2D->setBodyType(ef::BodyType::Kinematic);
    _penRb2D->setVelocity({});
    _penRb2D->setAngularVelocity(0);
  }
  if (_pen) {
    _pen->setLocalRotation(0);
    _pen->setPosition(_penStartPos);
  }
  // Clearing isDeath unfreezes the hand, but the lean waits for the next press because
  // ResetAllValues() cleared startTiltig.
  isWin = isDeath = false;
}

void Level20_PenBalance::fields(ef::FieldVisitor& v) {
  Level::fields(v);
  v.field("isWin", isWin);
  v.field("isDeath", isDeath);
  v.field("_hand", _hand);
  v.field("_pen", _pen);
  v.field("_penStartPos", _penStartPos);
  v.field("_penRb2D", _penRb2D);
  v.field("ClockObj", ClockObj);
  v.field("fillImageClock", fillImageClock);
  v.field("needle", needle);
  v.field("isClockStart", isClockStart);
  v.field("timeToBalance", timeToBalance);
  v.field("failResetDelay", failResetDelay);
  v.field("winResetDelay", winResetDelay);
  v.field("timeCompleteAudio", timeCompleteAudio);
  v.field("DropPenAudio", DropPenAudio);
  v.field("timerAudio", timerAudio);
}

EF_REGISTER_LEVEL(Level20_PenBalance);

}  // namespace everyfix
