/*
 * Pointer events move the burger and start the timer, while update moves the man and counts the
 * time down. The `isDragging` field is not the base's isDragging(): it means the chase is on, and
 * it outlives the release until a catch or the timer's end clears it. Time running down leads to
 * win and then timerEnded; the man's touch leads through caught to backToStart, a path that
 * `isWin` shuts off.
 */
#include "levels/Level40/Level40Burger.h"

#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "levels/Level40/Level40.h"

namespace everyfix {

void Level40Burger::start() {
  is_allowed_to_return = false;
  DragSpeed = 1;
  if (minXBound && MaxXBound) {
    clampX = true;
    clampSpace = ef::DragSpace::World;
    clampMinObject = minXBound;
    clampMaxObject = MaxXBound;
  }
  Draggable::start();
  initialPoss = object().position();
  if (man) fatManPoss = man->position();
  if (crossSign) crossSign->setActive(false);
}

// The man's children are read by index: 0 is the standing figure, 1 holds the running poses, 2 is
// the end pose. Their order in the scene must stay so.
ef::Object* Level40Burger::manChild(int i) const { return man ? man->child(i) : nullptr; }

ef::Object* Level40Burger::pose(int i) const {
  ef::Object* poses = manChild(1);
  return poses ? poses->child(i) : nullptr;
}

void Level40Burger::hidePoses() {
  for (int i = 0; i < 4; ++i)
    if (ef::Object* p = pose(i)) p->setActive(false);
}

// `i` must be 0 or 1, since the pose to hide is found as 1 - i.
void Level40Burger::showPose(int i) {
  if (ef::Object* stand = manChild(0)) stand->setActive(false);
  if (ef::Object* other = pose(1 - i)) other->setActive(false);
  if (ef::Object* p = pose(i)) p->setActive(true);
}

void Level40Burger::play(ef::AudioSource* s) {
  if (_script) _script->playSound(s);
}

void Level40Burger::update() {
  if (isDragging && !isWin) chaseStep();
  if (isTimerOn) tickTimer();
}

// Goes at most one step along the straight line: at 1.2 units per second a frame of 0.05 s gives
// 0.06, so a gap of 3 is cut by 0.06 / 3 of itself. A gap no longer than the step puts him right
// on the burger, which prevents overshooting and keeps a zero length out of the division.
void Level40Burger::chaseStep() {
  if (!man) return;
  const ef::Vec2 from = man->position();
  const ef::Vec2 gap = object().position() - from;
  const float step = moveSpeed * ef::Time::deltaTime();
  const float d = gap.length();
  man->setPosition(d <= step || d <= 0 ? object().position() : from + gap * (step / d));
}

// With 0.6 s left, a frame of 0.2 s leaves 0.4 and only wins; one of 0.7 s goes below zero, so win
// and timerEnded both run in this call. The win must come first: it switches the timer on, and
// timerEnded switches it off.
void Level40Burger::tickTimer() {
  if (timeLeft > 0) timeLeft -= ef::Time::deltaTime();
  // A frame long enough to jump past the half second still wins before the timer ends.
  if (timeLeft <= kWinTime && !levelCleared) win();
  if (timeLeft <= 0) timerEnded();
}

void Level40Burger::onPointerDown(const ef::PointerEvent& e) {
  if (!is_dragable) return;
  Draggable::onPointerDown(e);
  if (!Draggable::isDragging()) return;
  Level::vibrate(VibrationType::rigid);
  if (sweatParticle && !isWin) sweatParticle->play();
}

void Level40Burger::onPointerDrag(const ef::PointerEvent& e) {
  if (!is_dragable || !Draggable::isDragging()) return;
  Draggable::onPointerDrag(e);  // the band, then moveTowards
  // The man faces the way the burger went from its place.
  const float x = object().position().x;
  // An equal x, as after a snap back home, leaves the pose as it is.
  if (x > initialPoss.x) showPose(0);
  else if (x < initialPoss.x) showPose(1);
  if (timeLeft <= kWinTime && !levelCleared) win();
  if (isDragging && !isWin) chaseStep();
}

// Distance is measured from home, not from the burger's present place. The early return leaves the
// timer and chase flags as they were, so carrying the burger home does not end a chase already
// begun.
void Level40Burger::moveTowards(ef::Vec2 target) {
  if ((target - initialPoss).length() <= kHomeRadius) {
    object().setPosition(initialPoss);
    return;
  }
  isTimerOn = true;
  object().setPosition(target);
  isDragging = true;
  const bool footsteps = runningSource && runningSource->isPlaying();
  const bool panting = breathingSource && breathingSource->isPlaying();
  // Starting only when both are silent keeps repeated drag events from restarting the sounds.
  if (Level::canPlaySounds() && !footsteps && !panting) {
    if (runningSource) runningSource->play();
    if (breathingSource) breathingSource->playDelayed(kBreathDelay);
  }
}

void Level40Burger::onPointerUp(const ef::PointerEvent& e) {
  // Once won, the timer runs its last half second out whatever the finger does.
  if (!isWin) isTimerOn = false;
  if (sweatParticle) sweatParticle->stop();
  Draggable::onPointerUp(e);
}

void Level40Burger::win() {
  if (sweatParticle) sweatParticle->stop();
  isWin = true;
  levelCleared = true;
  // tickTimer has to keep running to reach timerEnded, which shows the end pose.
  isTimerOn = true;
  if (_script) _script->levelCleared();
  hidePoses();
  if (breathingSource) breathingSource->stop();
  // The puff hides the man while he changes into his end pose; it shows whatever the sound setting.
  if (smoeBlastParticle && !smoeBlastParticle->isPlaying()) {
    smoeBlastParticle->play();
    play(cloudSoundSource);
    play(relaxBreathingSound);
    Level::vibrate(VibrationType::rigid);
  }
}

void Level40Burger::timerEnded() {
  is_dragable = false;
  timeLeft = 0;
  isTimerOn = false;
  isDragging = false;
  hidePoses();
  if (ef::Object* stand = manChild(0)) stand->setActive(false);
  if (ef::Object* end = manChild(2)) end->setActive(true);
  if (runningSource) runningSource->stop();
  if (relaxBreathingSound) relaxBreathingSound->stop();
}

// `is_dragable` is off while the cross shows, so a second touch in that pause is not another
// catch.
void Level40Burger::onTriggerEnter(ef::Collider& other) {
  if (isWin || !is_dragable || !other.gameObject() || !other.gameObject()->compareTag("FatMan")) return;
  caught();
}

void Level40Burger::caught() {
  Level::vibrate(VibrationType::rigid);
  isDragging = false;
  is_dragable = false;
  timeLeft = catchTime;
  if (breathingSource) breathingSource->stop();
  if (runningSource) runningSource->stop();
  if (relaxBreathingSound) relaxBreathingSound->stop();
  play(crossSoundSource);
  if (crossSign) crossSign->setActive(true);
  if (sweatParticle) sweatParticle->stop();
  invoke("BackToStart", kCatchPause, [this] { backToStart(); });
}

void Level40Burger::backToStart() {
  // The timer may go on counting during the pause; a win in that time must not be undone by making
  // the burger draggable again.
  if (isWin) return;
  if (crossSign) crossSign->setActive(false);
  is_dragable = true;
  if (ef::Object* stand = manChild(0)) stand->setActive(true);
  if (man) man->setPosition(fatManPoss);
  object().setPosition(initialPoss);
  hidePoses();
}

void Level40Burger::fields(ef::FieldVisitor& v) {
  Draggable::fields(v);
  v.field("_script", _script);
  v.field("offset", offset);
  v.field("initialPoss", initialPoss);
  v.field("fatManPoss", fatManPoss);
  v.field("isTimerOn", isTimerOn);
  v.field("isDragging", isDragging);
  v.field("isWin", isWin);
  v.field("levelCleared", levelCleared);
  v.field("man", man);
  v.field("moveSpeed", moveSpeed);
  v.field("minManOffset", minManOffset);
  v.field("maxManOffset", maxManOffset);
  v.field("timeLeft", timeLeft);
  v.field("catchTime", catchTime);
  v.field("minXBound", minXBound);
  v.field("MaxXBound", MaxXBound);
  v.field("crossSign", crossSign);
  v.field("sweatParticle", sweatParticle);
  v.field("smoeBlastParticle", smoeBlastParticle);
  v.field("runningSource", runningSource);
  v.field("breathingSource", breathingSource);
  v.field("cloudSoundSource", cloudSoundSource);
  v.field("relaxBreathingSound", relaxBreathingSound);
  v.field("crossSoundSource", crossSoundSource);
}

EF_REGISTER_COMPONENT(Level40Burger);

}  // namespace everyfix
