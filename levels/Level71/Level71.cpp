/*
 * Keeps a typed number in two parallel forms, the values in dialedNumbers and one picture per
 * value in the display row, and judges it when the call key is pressed. Digit and delete keys
 * change both forms together and then lay the row out again. The call key sets calling_, which
 * shuts out further keys, stores the verdict and starts a coroutine that rings, then either
 * completes the level or shows red and restarts it. The sticker works on its own and has no effect
 * on the verdict.
 */
#include "levels/Level71/Level71.h"

#include <filesystem>

#include "core/level_registry.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/scene_file.h"

namespace everyfix {

void Level71::start() {
  // The index is the digit's value and is captured by copy, so each handler keeps its own number.
  // An empty slot is skipped without shifting the others: with slot 3 empty, slot 4 still types a
  // 4.
  for (size_t d = 0; d < digitBtns.size(); ++d)
    if (digitBtns[d]) digitBtns[d]->onClick.subscribe([this, d] { OnClickDialerNumberBtn(static_cast<int>(d)); });
  if (backSpaceBtn) backSpaceBtn->onClick.subscribe([this] { OnClickBackSpace(); });
  if (dialBtn) dialBtn->onClick.subscribe([this] { OnClickDial(); });
  if (sticker)
    if (auto* b = sticker->getComponent<ef::Button>()) b->onClick.subscribe([this] { OnClickSticker(); });
}

void Level71::OnClickSticker() {
  if (!sticker) return;
  ef::Object* label = sticker->child(0);
  // An inactive label means the sticker is already off, so a repeated call ends here without a
  // second sound.
  if (!label || !label->activeSelf()) return;
  playSound(paperPullSound);
  // Disabled rather than made not interactable: the note keeps its colours.
  if (auto* b = sticker->getComponent<ef::Button>()) b->setEnabled(false);
  label->setActive(false);
  if (ef::Object* number = sticker->child(1)) number->setActive(true);
}

void Level71::OnClickDialerNumberBtn(int n) {
  if (calling_ || numberOfInputDigits >= kMaxDigits) return;
  // The bound is the sprite list, because makeDigit() indexes it with n unchecked.
  if (n < 0 || n >= static_cast<int>(numberSprites.size())) return;
  if (!makeDigit(n)) return;
  playSound(dotSound);
  ++numberOfInputDigits;
  dialedNumbers.push_back(n);
  layoutRow();
}

// Builds the picture for one digit from the template file and gives it the sample's geometry. It
// returns null, and the key press then changes nothing, when the row or the sample is not set or
// the template fails to load.
ef::Object* Level71::makeDigit(int n) {
  if (!numbersParent || !sampleNumber) return nullptr;
  const std::filesystem::path assets(EVERYFIX_ASSET_DIR);
  ef::Object* digit = nullptr;
  try {
    digit = ef::instantiate(scene(), assets / digitTemplate, numbersParent, assets);
  } catch (const ef::SceneFileError& e) {
    ef::logLine(std::string("Digit template broken: ") + e.what());
    return nullptr;
  }
  digit->setName("Digit");
  if (const ef::RectData* r = sampleNumber->rectData()) {
    digit->setAnchors(r->anchorMin, r->anchorMax);
    digit->setPivot(r->pivot);
    digit->setSizeDelta(r->sizeDelta);
  }
  // Only a starting place: layoutRow() moves the digit as soon as the key handler has counted it.
  digit->setAnchoredPosition(sampleNumber->anchoredPosition());
  digit->setLocalRotation(0);
  digit->setLocalScale(sampleNumber->localScale());
  if (auto* img = digit->getComponent<ef::Image>()) img->sprite = numberSprites[static_cast<size_t>(n)];
  // Puts the newest digit at the front of the children. digitImages() returns them in that order,
  // and both the delete key and layoutRow() rely on it: after typing 4, 7, 2 the row holds 2, 7,
  // 4.
  digit->setAsFirstSibling();
  digit->setActive(true);
  return digit;
}

void Level71::OnClickBackSpace() {
  if (calling_) return;
  const std::vector<ef::Object*> digits = digitImages();
  if (digits.empty() || dialedNumbers.empty()) return;
  playSound(dotSound);
  dialedNumbers.pop_back();
  --numberOfInputDigits;
  ef::Object* newest = digits.front();
  // Hiding comes before layoutRow() below, since digitImages() leaves out inactive children; the
  // remaining digits are centred without a gap for the deleted one.
  newest->setActive(false);
  scene().destroy(newest);
  layoutRow();
}

// Reads the row afresh on each call instead of keeping a list. The sample is skipped by identity,
// so it would not count as a digit even if it were active.
std::vector<ef::Object*> Level71::digitImages() const {
  std::vector<ef::Object*> out;
  if (!numbersParent) return out;
  for (ef::Object* c : numbersParent->children())
    if (c != sampleNumber && c->activeSelf() && !c->destroying()) out.push_back(c);
  return out;
}

// Newest at the right end, the whole row centred where the sample digit stands.
void Level71::layoutRow() {
  const std::vector<ef::Object*> digits = digitImages();
  if (digits.empty() || !sampleNumber) return;
  const ef::Vec2 centre = sampleNumber->anchoredPosition();
  // Half the row's width to the right of the centre. With three digits, a spacing of 80 and the
  // centre at 0, right is 80 and the digits land at 80, 0 and -80; a single digit lands on 0.
  const float right = centre.x + digitSpacing * static_cast<float>(digits.size() - 1) * 0.5f;
  for (size_t i = 0; i < digits.size(); ++i)
    digits[i]->setAnchoredPosition({right - digitSpacing * static_cast<float>(i), centre.y});
}

void Level71::tintDigits(ef::Color c) {
  for (ef::Object* d : digitImages())
    if (auto* img = d->getComponent<ef::Image>()) img->setColor(c);
}

// Compares values and length, so a leading zero counts: 0, 1 is not the same number as 1.
bool Level71::Matches(const std::vector<int>& dialed, const std::vector<int>& number) { return dialed == number; }

void Level71::OnClickDial() {
  if (calling_) return;
  // Nothing in this class clears the flag again; after a wrong number, typing becomes possible
  // through the restart.
  calling_ = true;
  playSound(dialBtnSound);
  for (ef::Button* b : allBtns)
    if (b) b->setInteractable(false);
  // The verdict is fixed before the ringing; the digits cannot change afterwards because the key
  // handlers return while calling_ is set.
  isCorrectNumber = Matches(dialedNumbers, numberToCompare);
  startSequence(MakeCall());
}

ef::Sequence Level71::MakeCall() {
  co_await ef::wait(kRingDelay);
  playSound(ringingSound);
  co_await ef::wait(kRingTime);
  if (isCorrectNumber) {
    // When the ending has already been claimed, the coroutine stops before the tint, the sound and
    // the completion.
    if (!endOnce()) co_return;
    tintDigits(rightColor);
    playSound(answerSound);
    levelCleared();
    co_return;
  }
  tintDigits({1, 0, 0, 1});
  playSound(wrongSound);
  // Holds the red digits on the display; the restart is requested 0.2 + 2.0 + 1.0 = 3.2 s after
  // the call key.
  co_await ef::wait(kRedTime);
  // The restart every level uses: it does nothing while the player is leaving by home or back.
  ResetLevelWithAd();
}

void Level71::fields(ef::FieldVisitor& v) {
  Level::fields(v);
  v.field("dialedNumbers", dialedNumbers);
  v.field("numberToCompare", numberToCompare);
  v.field("numbersParent", numbersParent);
  v.field("sampleNumber", sampleNumber);
  ef::spriteListField(v, "numberSprites", numberSprites);
  v.field("allBtns", allBtns);
  v.field("digitBtns", digitBtns);
  v.field("backSpaceBtn", backSpaceBtn);
  v.field("dialBtn", dialBtn);
  v.field("numberOfInputDigits", numberOfInputDigits);
  v.field("isCorrectNumber", isCorrectNumber);
  v.field("sticker", sticker);
  v.field("digitTemplate", digitTemplate);
  v.field("digitSpacing", digitSpacing);
  v.field("dotSound", dotSound);
  v.field("dialBtnSound", dialBtnSound);
  v.field("paperPullSound", paperPullSound);
  v.field("ringingSound", ringingSound);
  v.field("wrongSound", wrongSound);
  v.field("answerSound", answerSound);
  v.field("rightColor", rightColor);
}

EF_REGISTER_LEVEL(Level71);

}  // namespace everyfix
