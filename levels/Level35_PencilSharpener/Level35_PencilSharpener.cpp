/*
 * Holds the level's state and takes it from sharpening to sorting to the win. The blade trigger
 * calls StartSharpening, whose timed sequence shows the shavings and the tip, then hands control
 * to the mouth detector; the detector calls ReleasePencilFully when the pencil is out. That call
 * resets the shared flags and opens the sorting phase if the last blunt pencil is now sharp.
 * Meanwhile update polls the win test, which passes only in that phase.
 */
#include "levels/Level35_PencilSharpener/Level35_PencilSharpener.h"

#include "core/level_registry.h"
#include "engine/fields.h"
#include "engine/physics.h"
#include "engine/time.h"
#include "levels/Level35_PencilSharpener/Level35_Pencil.h"
#include "levels/Level35_PencilSharpener/Level35_PencilDetector.h"

namespace everyfix {

void Level35_PencilSharpener::start() {
  if (!isSimple()) ResetDesignEvent(1);  // one design only
  // Orders are offsets: with a root canvas at 10, the sharpener draws at 13, a pencil in the mouth
  // at 12 and one at rest at 15.
  if (sharpenerCanvas) sharpenerCanvas->sortingOrder = sortingBase() + kSharpenerOrder;
  // Switched off directly, because OffTheTriggersOfPencils does nothing before the sorting phase.
  for (ef::Object* t : Triggers)
    if (t) t->setActive(false);
  // The grinding loops silently from the start; sharpening only turns it up.
  setSharpeningVolume(0);
  playSound(pencilSharpeningAudio);
}

void Level35_PencilSharpener::update() {
  // The pause holds the sharpening (game time stops) but not the sound: the grinding waits too.
  if (grinding_) setSharpeningVolume(ef::Time::timeScale() > 0 && Level::canPlaySounds() ? 1 : 0);
  if (!isWin) CheckCondition();
}

bool Level35_PencilSharpener::acceptsPress(const Level35_Pencil& p) const {
  if (isWin) return false;
  if (!isPencilSharpening) return true;
  // With no detector set, presses are refused for as long as the mouth is taken.
  return detector && detector->curPencil == &p;
}

void Level35_PencilSharpener::CheckCondition() {
  // 1. Only in the sorting phase, with every pencil in a groove.
  if (!isAvailableToSort || Pencils.empty()) return;
  for (Level35_Pencil* p : Pencils)
    if (!p || !p->isPlaced) return;
  // 2. The groove heights, in the order the pencils are listed (by length).
  array.assign(Pencils.size(), 0);
  // The cast drops the fraction, so heights of -540.2 and -540.7 both become -540 and count as the
  // same groove.
  for (size_t i = 0; i < Pencils.size(); ++i) array[i] = static_cast<int>(Pencils[i]->object().anchoredPosition().y);
  // 3. Two pencils in one groove.
  if (HasDuplicate(array)) return;
  // 4. Lengths running up or down the tray.
  if (IsSorted(&array, SortOrder::Ascending) || IsSorted(&array, SortOrder::Descending)) {
    // 5.
    isWin = true;
    // isWin is already set, so update stops calling the test and this runs once per win.
    levelCleared();
  }
}

// Equal neighbours pass in both directions, so {3, 3, 3, 3} counts as sorted either way; that is
// why CheckCondition rules out duplicates first. For {-400, -540, -680}, the ascending test fails
// at -540 < -400, while the descending test passes.
bool Level35_PencilSharpener::IsSorted(const std::vector<int>* values, SortOrder order) {
  if (!values || values->size() < 2) return true;
  for (size_t i = 1; i < values->size(); ++i) {
    const int before = (*values)[i - 1], v = (*values)[i];
    if (order == SortOrder::Ascending ? v < before : v > before) return false;
  }
  return true;
}

bool Level35_PencilSharpener::HasDuplicate(const std::vector<int>& nums) {
  for (size_t i = 0; i < nums.size(); ++i)
    for (size_t j = i + 1; j < nums.size(); ++j)
      if (nums[i] == nums[j]) return true;
  return false;
}

void Level35_PencilSharpener::OnTheTriggersOfPencils() {
  if (!isAvailableToSort) return;
  for (ef::Object* t : Triggers)
    if (t) t->setActive(true);
}

void Level35_PencilSharpener::OffTheTriggersOfPencils() {
  if (!isAvailableToSort) return;
  for (ef::Object* t : Triggers)
    if (t) t->setActive(false);
}

void Level35_PencilSharpener::StartSharpening(Level35_Pencil& pencil) { startSequence(sharpen(&pencil)); }

// A coroutine that keeps the pencil pointer across its waits, so the pencil has to outlive the
// sequence. Shavings appear at 0.1, 1.1 and 2.1 s and the tip at 0.1 + 3 × 1.0 = 3.1 s, in game
// time.
ef::Sequence Level35_PencilSharpener::sharpen(Level35_Pencil* pencil) {
  // 1. The sharpener shakes and grinds, the phone buzzes, the pencil's shavings are ours to show.
  if (sharpenerAnimation) sharpenerAnimation->restart();
  if (Level::canPlaySounds()) {
    setSharpeningVolume(1);
    // A loop that is already running is only turned up; it is started here if it is not playing.
    if (pencilSharpeningAudio && !pencilSharpeningAudio->isPlaying()) playSound(pencilSharpeningAudio);
  }
  Level::vibrate(VibrationType::rigid, true);
  // From here update sets the volume each frame, so a pause or a change of the sound setting takes
  // effect in mid-grind.
  grinding_ = true;
  ashes = pencil->ashes;
  co_await ef::wait(kFirstShavingDelay);
  // 2. Three shavings, one a second.
  for (size_t i = 0; i < 3; ++i) {
    // A missing shaving is skipped but its second is still waited out, so the duration does not
    // depend on how many the pencil has.
    if (i < ashes.size() && ashes[i]) ashes[i]->setActive(true);
    co_await ef::wait(kShavingInterval);
  }
  // 3. Sharp: the pencil may be drawn back out.
  if (sharpenerAnimation) sharpenerAnimation->pause();
  // Showing the tip is what makes isSharp() true, and the sorting check made on release depends on
  // it.
  if (pencil->HeadObj) pencil->HeadObj->setActive(true);
  if (stoper) stoper->DoReleasePencil();
  // The sharpening flags stay set here: the pencil still occupies the mouth until the detector
  // sees it out.
  if (detector) detector->BackWard = true;
  // Cleared along with the volume, or the next update would turn the grinding up again.
  grinding_ = false;
  setSharpeningVolume(0);
  Level::stopVibration();
}

// Clears both triggers and the level's flags together, so the next blunt pencil finds the mouth
// and the blade ready. The sorting check comes last, when the pencil just released already counts
// as sharp.
void Level35_PencilSharpener::ReleasePencilFully() {
  if (detector) {
    detector->BackWard = false;
    detector->CheckBackWard = false;
    detector->curPencil = nullptr;
    detector->curPencilHead = nullptr;
  }
  if (stoper) stoper->curPencil = nullptr;
  isPencilSharpening = false;
  isPencilSharpeningAnimation = false;
  // Empties only the level's copy of the list; the pencil keeps its own, and shavings already
  // shown stay shown.
  ashes.clear();
  CheckConditionForAvailableToSort();
}

void Level35_PencilSharpener::CheckConditionForAvailableToSort() {
  // The empty check matters because the loop below would pass with no pencils and open the sorting
  // phase.
  if (isAvailableToSort || Pencils.empty()) return;
  for (Level35_Pencil* p : Pencils)
    if (!p || !p->isSharp()) return;
  isAvailableToSort = true;
}

void Level35_PencilSharpener::PlayPickSound() { playSound(pencilPickAudio); }
void Level35_PencilSharpener::PlayDropSound() { playSound(pencilDropAudio); }

void Level35_PencilSharpener::levelCleared() {
  // When markCleared() returns false, no restart is scheduled.
  if (!markCleared()) return;
  if (!isSimple()) invoke("ResetLevel", resetDelay, [this] { ResetLevel(); });
}

void Level35_PencilSharpener::ResetLevel() { ResetLevelWithAd(); }

int Level35_PencilSharpener::sortingBase() const {
  const ef::Canvas* root = ef::Canvas::rootOf(object());
  // Without a root canvas the offsets count from 0.
  return root ? root->sortingOrder : 0;
}

void Level35_PencilSharpener::setSharpeningVolume(float v) {
  if (pencilSharpeningAudio) pencilSharpeningAudio->setVolume(v);
}

void Level35_PencilSharpener::fields(ef::FieldVisitor& v) {
  Level::fields(v);
  v.field("isWin", isWin);
  v.field("isPencilSharpening", isPencilSharpening);
  v.field("isPencilSharpeningAnimation", isPencilSharpeningAnimation);
  v.field("isAvailableToSort", isAvailableToSort);
  v.field("detector", detector);
  v.field("stoper", stoper);
  v.field("sharpenerAnimation", sharpenerAnimation);
  v.field("sharpenerCanvas", sharpenerCanvas);
  v.field("sharpPosition", sharpPosition);
  v.field("ashes", ashes);
  v.field("Triggers", Triggers);
  v.field("Pencils", Pencils);
  v.field("trigLayer", trigLayer);
  v.field("pencilPickAudio", pencilPickAudio);
  v.field("pencilDropAudio", pencilDropAudio);
  v.field("pencilSharpeningAudio", pencilSharpeningAudio);
  v.field("array", array);
  v.field("resetDelay", resetDelay);
}

EF_REGISTER_LEVEL(Level35_PencilSharpener);

}  // namespace everyfix
