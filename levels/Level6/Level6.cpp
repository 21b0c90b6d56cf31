/*
 * Runs one round of the zipped jacket, from dressing it to its reset. On entering scenario play a
 * design is put on; start then records the slider's height and hides the monkey. EndReached swaps
 * the closed jacket for the monkey, locks the slider and reports the level cleared. In scenario
 * play it also schedules ResetLevel, which either reloads or undoes those changes in place with
 * another design. The roundEnded_ flag links the two: set at the end, lowered only by the in-place
 * reset.
 */
#include "levels/Level6/Level6.h"

#include "core/level_registry.h"
#include "engine/fields.h"
#include "engine/tween.h"
#include "levels/Level6/Level6Zip.h"

namespace everyfix {

namespace {
template <class T>
const T* pick(const std::vector<T>& list, int i) {
  // Null for an index outside the list, so a design list shorter than allZips leaves its part's
  // sprite as it was.
  return i >= 0 && i < static_cast<int>(list.size()) ? &list[i] : nullptr;
}
}  // namespace

void Level6::onEnable() {
  // Once per visit, and only the in-place set-up: a restart builds the level afresh.
  if (isSimple() || setUp_) return;
  // Keeps a later re-enable from drawing another design in the middle of a visit.
  setUp_ = true;
  ChangeShirts();
}

void Level6::start() {
  // resetInPlace returns the slider to this height, so it must be read before anything moves the
  // slider.
  if (zipObj) yPos = zipObj->object().position().y;
  if (monkey) monkey->setActive(false);
}

void Level6::EndReached() {
  // A second call before the reset would schedule another ResetLevel.
  if (roundEnded_) return;
  roundEnded_ = true;
  showJacket(false);
  if (zipObj) {
    zipObj->is_dragable = false;
    zipObj->is_allowed_to_return = false;
    zipObj->setCollidersEnabled(false);
    if (zipObjDownPos) ef::tween::moveY(&zipObj->object(), zipObjDownPos->position().y, dropTime);
  }
  if (monkey) monkey->setActive(true);
  // The first end of a visit ends the run; in scenario play later rounds are the toy going on.
  markCleared();
  // The pacing flag is read when the delay runs out, not here, so a flag raised in between still
  // turns the reset into a reload.
  if (!isSimple()) invoke("ResetLevel", resetDelay, [this] { ResetLevel(); });
}

void Level6::ResetLevel() {
  if (Level::restartPacingFlag()) {
    ResetLevelWithAd();
    return;
  }
  resetInPlace();
}

void Level6::resetInPlace() {
  ChangeShirts();
  showJacket(true);
  if (zipObj) {
    ef::Object& slider = zipObj->object();
    // With resetDelay shorter than dropTime the drop would still be running and would pull the
    // slider down again after the reset.
    ef::tween::killAll(&slider);
    slider.setPosition({slider.position().x, yPos});
    zipObj->is_dragable = true;
    zipObj->is_allowed_to_return = true;
    zipObj->setCollidersEnabled(true);
    // Hands the animators the starting progress at once instead of on the slider's next update.
    zipObj->updateProgress();
  }
  if (monkey) monkey->setActive(false);
  roundEnded_ = false;
}

void Level6::showJacket(bool closed) {
  for (ef::Object* half : jacket)
    if (half) half->setActive(closed);
  if (zipLines) zipLines->setActive(closed);
}

int Level6::ChangeShirts() {
  const int count = static_cast<int>(allZips.size());
  // Nothing is changed here, so design_ keeps its earlier value.
  if (count == 0) return -1;
  // With three designs a result of 2 is kept, while 5 falls back to design 0.
  const int r = GetRandomNumber(0, count);
  // A saved counter from a build with more designs must not index past the lists.
  design_ = r >= 0 && r < count ? r : 0;
  ResetDesignEvent(design_);
  if (const auto* s = pick(allZips, design_))
    for (ef::SpriteRenderer* z : zips)
      if (z) z->setSprite(*s);
  if (const auto* s = pick(allShirts, design_))
    for (ef::SpriteRenderer* half : shirts)
      if (half) half->setSprite(*s);
  if (const auto* s = pick(allHooks, design_); s && zipHook) zipHook->setSprite(*s);
  if (const auto* s = pick(allTShirts, design_); s && tShirt) tShirt->sprite = *s;
  if (const auto* s = pick(allTShirtsPockets, design_); s && tShirtPocket) tShirtPocket->sprite = *s;
  for (ef::Object* sticker : stickers)
    if (sticker) sticker->setActive(false);
  // design_ cannot be negative here, so only the upper bound needs a check; a design without a
  // sticker shows none.
  if (design_ < static_cast<int>(stickers.size()) && stickers[design_]) stickers[design_]->setActive(true);
  return design_;
}

void Level6::fields(ef::FieldVisitor& v) {
  Level::fields(v);
  v.field("zipObj", zipObj);
  v.field("zipObjDownPos", zipObjDownPos);
  v.field("jacket", jacket);
  v.field("zipLines", zipLines);
  v.field("monkey", monkey);
  v.field("zips", zips);
  v.field("shirts", shirts);
  v.field("zipHook", zipHook);
  v.field("tShirt", tShirt);
  v.field("tShirtPocket", tShirtPocket);
  ef::spriteListField(v, "allZips", allZips);
  ef::spriteListField(v, "allShirts", allShirts);
  ef::spriteListField(v, "allHooks", allHooks);
  ef::spriteListField(v, "allTShirts", allTShirts);
  ef::spriteListField(v, "allTShirtsPockets", allTShirtsPockets);
  v.field("stickers", stickers);
  v.field("yPos", yPos);
  v.field("resetDelay", resetDelay);
  v.field("dropTime", dropTime);
}

EF_REGISTER_LEVEL(Level6);

}  // namespace everyfix
