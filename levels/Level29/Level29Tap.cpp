/*
 * Closes or reopens a running tap step by step while Level29TapDrag keeps isBeingDrag set.
 * update() picks close() or open() from IsLevelClear; both turn the wheel, resize stream and
 * splash through setFlow() and switch sounds through rush(). IsLevelClear flips at the end of a
 * full change, so an interrupted one resumes in the same direction on the next push. Both ends go
 * through finishChange(), whose stopOnCompletion blocks further change until the grip is pressed
 * again. The stream's own scale holds the progress; there is no separate counter.
 */
#include "levels/Level29/Level29Tap.h"

#include "engine/fields.h"
#include "engine/time.h"
#include "levels/Level29/Level29.h"
#include "levels/Level29/Level29TapDrag.h"

namespace everyfix {

namespace {
ef::Object* at(const std::vector<ef::Object*>& list, size_t i) { return i < list.size() ? list[i] : nullptr; }
void stop(ef::AudioSource* s) {
  if (s) s->stop();
}
}  // namespace

void Level29Tap::start() {
  animator_ = object().getComponent<ef::Animator>();
  if (animator_) animator_->setEnabled(false);
  if (_script) _script->playSound(highFlowSound);
}

float Level29Tap::width() const {
  ef::Object* stream = at(objects, 0);
  return stream ? stream->localScale().x : 0;
}

void Level29Tap::update() {
  const float dt = ef::Time::deltaTime();
  // stopOnCompletion must be tested too: a grip still held after a full change can set isBeingDrag
  // again, which would reverse the tap at once.
  if (isBeingDrag && !stopOnCompletion) {
    if (!IsLevelClear) close(dt);
    else if (!Level::isSimple()) open(dt);
  }
  // The water runs down the stream while there is any.
  if (ef::Object* stream = at(objects, 0); stream && width() > 0)
    if (auto* sprite = stream->getComponent<ef::SpriteRenderer>()) sprite->uvOffset.y -= flowScroll * dt;
}

void Level29Tap::close(float dt) {
  turn(1);
  // Taken before setFlow() changes the width, so w is the width after this step: at 60 frames a
  // second, 100 becomes about 98.33. With no stream, width() is 0 and the first step already
  // counts as closed.
  const float w = width() - kRate * dt;
  setFlow(-kRate * dt);
  // The flags make each drop happen once and in order: a long frame from 75 to 35 starts the
  // medium rush, and the next closing frame the low one.
  if (w < kLowBelow && isMedSound) rush(lowFlowSound);
  else if (w < kMedBelow && isHighSound) rush(medFlowSound);
  if (w > kClosedAt) return;
  // Snaps to exactly 0, since the last step can overshoot: 1 - 1.67 would leave a negative width.
  if (ef::Object* stream = at(objects, 0)) stream->setLocalScale({0, stream->localScale().y});
  if (ef::Object* splash = at(objects, 1)) splash->setLocalScale({0, 0});
  finishChange();
  fadeWater(0, 0.25);
  IsLevelClear = true;
  waterBack_ = false;
  for (ef::AudioSource* s : {highFlowSound, medFlowSound, lowFlowSound}) stop(s);
  isHighSound = isMedSound = isLowSound = false;
  if (!_script) return;
  // The main sequence's completion runs from markCleared(); scenario play only records it.
  _script->markCleared();
  if (Level::isSimple()) return;
  _script->ResetDesignEvent(1);
  if (Level::restartPacingFlag()) _script->ResetLevelWithAd();
}

void Level29Tap::open(float dt) {
  // A full close cleared all three flags, so the first opening frame gets in here and rush() sets
  // isHighSound, which shuts out later frames.
  turn(-1);
  // Back to the full rush as soon as the opening begins, once.
  if (!isHighSound) rush(highFlowSound);
  const float w = width() + kRate * dt;
  setFlow(kRate * dt);
  // waterBack_ stays set until the next full close, so an opening paused at 50 and resumed starts
  // no second fade.
  if (w >= kWaterBackAt && !waterBack_) {
    waterBack_ = true;
    fadeWater(1, 0.2);
  }
  if (w < kFull) return;
  if (ef::Object* stream = at(objects, 0)) stream->setLocalScale({kFull, kFull});
  if (ef::Object* splash = at(objects, 1)) splash->setLocalScale({kFull, kFull});
  finishChange();
  IsLevelClear = false;
  if (highFlowSound && !highFlowSound->isPlaying() && _script) _script->playSound(highFlowSound);
  stop(medFlowSound);
  stop(lowFlowSound);
  isHighSound = true;
  isMedSound = isLowSound = false;
  if (!_script) return;
  _script->ResetDesignEvent(1);
  if (Level::restartPacingFlag()) _script->ResetLevelWithAd();
}

void Level29Tap::finishChange() {
  if (animator_) animator_->setEnabled(false);
  stop(tapSound);
  isBeingDrag = false;
  ReleaseCallback();
  stopOnCompletion = true;
}

void Level29Tap::turn(float direction) {
  if (animator_) {
    animator_->setEnabled(true);
    animator_->setFloat("multi", direction);
  }
  // Runs on every turning frame; without the isPlaying() test the squeak would restart each time.
  if (tapSound && !tapSound->isPlaying() && _script) _script->playSound(tapSound);
}

void Level29Tap::setFlow(float change) {
  if (ef::Object* stream = at(objects, 0)) {
    ef::Vec2 s = stream->localScale();
    stream->setLocalScale({s.x + change, s.y});
  }
  if (ef::Object* splash = at(objects, 1)) splash->setLocalScale(splash->localScale() + ef::Vec2{change, change});
}

void Level29Tap::rush(ef::AudioSource* to) {
  isHighSound = to == highFlowSound;
  isMedSound = to == medFlowSound;
  isLowSound = to == lowFlowSound;
  for (ef::AudioSource* s : {highFlowSound, medFlowSound, lowFlowSound})
    if (s != to) stop(s);
  if (_script) _script->playSound(to);
}

void Level29Tap::fadeWater(float alpha, double seconds) {
  if (!waterLayer) return;
  // Ends the previous fade first, so a fade-out and a fade-in never both drive the alpha.
  fade_.kill();
  fade_ = ef::tween::fade(static_cast<ef::HasColor*>(waterLayer), alpha, seconds);
}

void Level29Tap::ReleaseCallback() {
  isBeingDrag = false;
  if (animator_) animator_->setEnabled(false);
  stop(tapSound);
}

void Level29Tap::fields(ef::FieldVisitor& v) {
  v.field("_script", _script);
  v.field("tapDrag", tapDrag);
  v.field("objects", objects);
  v.field("waterLayer", waterLayer);
  v.field("IsLevelClear", IsLevelClear);
  v.field("isBeingDrag", isBeingDrag);
  v.field("tapSound", tapSound);
  v.field("highFlowSound", highFlowSound);
  v.field("medFlowSound", medFlowSound);
  v.field("lowFlowSound", lowFlowSound);
  v.field("isHighSound", isHighSound);
  v.field("isMedSound", isMedSound);
  v.field("isLowSound", isLowSound);
  v.field("stopOnCompletion", stopOnCompletion);
  v.field("flowScroll", flowScroll);
}

EF_REGISTER_COMPONENT(Level29Tap);

}  // namespace everyfix
