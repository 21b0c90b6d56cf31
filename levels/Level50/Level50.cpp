/*
 * Keeps the state of the keypad and judges each attempt at the combination. A press adds to count,
 * pinCode and EnterPinCode together; a release that finds three digits compares pinCode with abc.
 * A match sets isMoveLock, which the wheel waits for, and a miss empties all three for the next
 * attempt.
 */
#include "levels/Level50/Level50.h"

#include "core/level_registry.h"
#include "engine/fields.h"
#include "engine/tween.h"
#include "levels/Level50/Level50Buttons.h"

namespace everyfix {

void Level50::onEnable() {
  // Once per visit: a restart builds the level afresh.
  if (setUp_) return;
  setUp_ = true;
  if (isSimple()) {
    abc = combinationOf(0);
    return;
  }
  ChangeHint();
}

int Level50::ChangeHint() {
  const int n = static_cast<int>(allHints.size());
  design_ = nextDesign(n);
  // With no design to show, the note keeps its sprite, and allHints is not indexed with a negative
  // number.
  if (design_ < 0) {
    abc = combinationOf(0);
    return design_;
  }
  if (hintRender) hintRender->sprite = allHints[design_];
  abc = combinationOf(design_);
  return design_;
}

std::string Level50::combinationOf(int design) const {
  // With five combinations, designs 1 to 4 have their own, while 0, 7 and -1 fall through to the
  // first. An empty list gives an empty string.
  if (design > 0 && design < static_cast<int>(combinations.size())) return combinations[design];
  return combinations.empty() ? std::string() : combinations[0];
}

bool Level50::keyPressed(Level50Buttons& key) {
  Level::vibrate(VibrationType::rigid);
  // Three digits wait for the third key's release (or the safe is open): a press more counts
  // nothing, so the count never passes three.
  if (count >= 3) return false;
  ++count;
  playSound(buttonDialSond);
  if (ef::Text* t = key.label()) t->setColor(pressedColor);
  pinChecker(key.digit());
  EnterPinCode.push_back(key.gameObject());
  return true;
}

void Level50::pinChecker(const std::string& text) { pinCode += text; }

void Level50::keyReleased() {
  // Any key's release will do: with three keys held at once, the first let go starts the
  // comparison. The order of the digits matters, so 253 does not open 352.
  if (count != 3 || isMoveLock) return;
  if (abc == pinCode) rightCombination();
  else wrongCombination();
}

void Level50::rightCombination() {
  // count stays at three, so keyPressed goes on refusing digits.
  isMoveLock = true;
  if (canPlaySounds()) {
    Level::vibrate(VibrationType::success);
    playSound(correctPinSound);
  }
  if (SafeLock) {
    if (lockOpenSprite)
      if (auto* image = SafeLock->getComponent<ef::Image>()) image->sprite = lockOpenSprite;
    // At the defaults, four loops of 0.5 s make two pulses in 2 s, and the even count ends at the
    // starting size.
    ef::tween::scale(SafeLock, lockPulseScale, lockPulseTime).loops(lockPulseLoops, ef::Loop::Yoyo);
  }
  Level::vibrate(VibrationType::success);
}

void Level50::wrongCombination() {
  if (canPlaySounds()) {
    Level::vibrate(VibrationType::warning);
    playSound(wrongPinSound);
  }
  // Must run before the list is emptied, as it alone tells which keys to recolour. A key tapped
  // twice is in it twice, which does no harm.
  for (ef::Object* o : EnterPinCode)
    if (auto* key = o ? o->getComponent<Level50Buttons>() : nullptr)
      if (ef::Text* t = key->label()) t->setColor(idleColor);
  count = 0;
  EnterPinCode.clear();
  pinCode.clear();
}

void Level50::levelCleared() { clearAfter(completeDelay, resetDelay); }

void Level50::fields(ef::FieldVisitor& v) {
  Level::fields(v);
  v.field("abc", abc);
  v.field("pinCode", pinCode);
  v.field("EnterPinCode", EnterPinCode);
  v.field("count", count);
  v.field("isMoveLock", isMoveLock);
  v.field("SafeLock", SafeLock);
  v.field("buttonDialSond", buttonDialSond);
  v.field("safeHandleSound", safeHandleSound);
  v.field("wrongPinSound", wrongPinSound);
  v.field("correctPinSound", correctPinSound);
  v.field("diamonShineSound", diamonShineSound);
  v.field("hintRender", hintRender);
  ef::spriteListField(v, "allHints", allHints);
  v.field("combinations", combinations);
  ef::spriteField(v, "lockOpenSprite", lockOpenSprite);
  v.field("pressedColor", pressedColor);
  v.field("idleColor", idleColor);
  v.field("lockPulseScale", lockPulseScale);
  v.field("lockPulseTime", lockPulseTime);
  v.field("lockPulseLoops", lockPulseLoops);
  v.field("completeDelay", completeDelay);
  v.field("resetDelay", resetDelay);
}

EF_REGISTER_LEVEL(Level50);

}  // namespace everyfix
