/*
 * Fills level buttons with pictures, gives them a pressed look, and keeps pages and challenge
 * levels covered until they are opened. Pictures are resolved in a sequence started on enable; all
 * buttons share one table of paths by level name and one frame marker that spreads out the slow
 * look-ups. Each cover reads its saved flag in start(): an open one removes itself at once,
 * otherwise it waits for a rewarded video or, for pages, coins. Both ways then run the same
 * opening method that a later start() uses.
 */
#include "ui/level_selection_covers.h"

#include <algorithm>
#include <cstdint>
#include <map>

#include "core/game_manager.h"
#include "core/hint_picture.h"
#include "core/level_catalogue.h"
#include "core/saved_values.h"
#include "engine/animator.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/input.h"
#include "engine/store.h"
#include "engine/time.h"
#include "engine/tween.h"
#include "services/ads/ads_manager.h"
#include "services/analytics/analytics_facades.h"

namespace everyfix {

namespace {

// Seconds start() waits before looking up the animator. Unless the scene file has set one, a press
// within this time gets the scale tween of trigger().
constexpr double kAnimatorLookupDelay = 0.2;
constexpr float kPressedScale = 0.92f;
constexpr double kPressSeconds = 0.08;

// `set` counts for Bundle alone; the other two places ignore it. load() takes a null result as "no
// picture" and leaves the image as it is.
const LevelInfo* levelAt(LevelPicture::Place place, int set, int index) {
  switch (place) {
    case LevelPicture::Place::Main: return LevelCatalogue::mainLevel(index);
    case LevelPicture::Place::Bundle: return LevelCatalogue::bundleLevel(set, index);
    case LevelPicture::Place::Challenge: return LevelCatalogue::at(LevelCatalogue::challenges(), index);
  }
  return nullptr;
}

// One picture per level class for the run: a selection shows dozens of buttons, many of them the
// same level (a place naming a design, "Level9:2", shows its class's picture), and each look-up
// would read and hash the level's files again.
std::map<std::string, std::string>& picturesByName() {
  // An empty path is stored like any other, so a level without a picture is not looked up a second
  // time.
  static std::map<std::string, std::string> byName;
  return byName;
}

// A level met for the first time in this run may have to be drawn (it is built and captured), so
// new levels take one frame each: a selection of fifty new levels fills in over fifty frames
// instead of standing still on its first one.
uint64_t g_lastNewPictureFrame = UINT64_MAX;

}  // namespace

// --- LevelPicture --------------------------------------------------------------------------------

void LevelPicture::showQuestionMark(ef::SpriteHandle sprite) {
  // Set before the target is looked for: a load() still waiting for its frame tests this flag and
  // gives up, so it cannot replace the mark with the level's own picture.
  questionMark_ = true;
  ef::Image* target = image ? image : object().getComponent<ef::Image>();
  if (!target) return;
  target->sprite = sprite;
  target->gameObject()->setActive(true);
}

void LevelPicture::onEnable() {
  // A path already found is kept when the button is shown again. If the result was empty the
  // sequence runs once more, but it then ends at the table without a new look-up.
  if (questionMark_ || !image || !path_.empty()) return;
  startSequence(load());
}

ef::Sequence LevelPicture::load() {
  const LevelInfo* info = levelAt(place, set, index);
  if (!info) co_return;
  // The wait below ends when the frame changes or when another button has added the same level. If
  // one button resolves a new level in frame 100, two others with new levels wait; in frame 101
  // one of them goes ahead and the last waits for 102. The reference outlasts these waits because
  // inserting into a std::map does not move its entries.
  auto& known = picturesByName();
  while (!known.count(info->name) && g_lastNewPictureFrame == ef::Time::frameCount()) co_await ef::nextFrame();
  // showQuestionMark() may have been called while this sequence was waiting.
  if (questionMark_) co_return;
  auto it = known.find(info->name);
  if (it == known.end()) {
    // Reached for new levels alone, so buttons whose level is already in the table do not use up
    // the frame's turn and can all fill in together.
    g_lastNewPictureFrame = ef::Time::frameCount();
    it = known.emplace(info->name, HintPictures::thumbnailPathFor(*info)).first;
  }
  path_ = it->second;
  if (!path_.empty()) image->sprite = ef::TextureStore::instance().sprite(path_);
}

void LevelPicture::fields(ef::FieldVisitor& v) {
  v.field("image", image);
  v.field("place", place, {"Main", "Bundle", "Challenge"});
  v.field("index", index);
  v.field("set", set);
  v.field("questionMark", questionMark_);
}

// --- LevelOfLvlSel -------------------------------------------------------------------------------

bool LevelOfLvlSel::scenario() const { return !GameManager::Instance().isSimpleLevelSelection; }

void LevelOfLvlSel::start() {
  // `self` is a parameter, not a capture: parameters are copied into the coroutine's frame, while
  // captures live in the lambda object, a temporary that is gone before the wait ends.
  startSequence([](LevelOfLvlSel* self) -> ef::Sequence {
    co_await ef::wait(kAnimatorLookupDelay);
    if (self->scenario() && self->object().activeInHierarchy()) self->animator = self->object().getComponent<ef::Animator>();
  }(this));
}

void LevelOfLvlSel::update() {
  if (!scenario()) return;
  if (ef::Input::pointerDown()) {
    pressedHere_ = false;
    if (auto* render = ef::Engine::current().system<ef::RenderSystem>()) {
      // The button counts as pressed when its own object is anywhere in the hit list, not just at
      // its front.
      auto hits = render->raycastUI(ef::Input::pointerWorld());
      pressedHere_ = std::find(hits.begin(), hits.end(), gameObject()) != hits.end();
    }
    if (pressedHere_) trigger("Selected");
  } else if (ef::Input::pointerUp()) {
    // Sent for a release anywhere on the screen, so a finger that slid off the button still
    // restores its normal look.
    trigger("Normal");
  }
}

void LevelOfLvlSel::trigger(const char* name) {
  if (lastTrigger == name) return;  // the frame poll and the button's own event often agree
  lastTrigger = name;
  if (animator) {
    animator->setTrigger(name);
    return;
  }
  const float s = lastTrigger == "Selected" ? kPressedScale : 1.0f;
  // A quick tap asks for the return while the dip is still running. The old tween is ended first,
  // and as both targets are absolute (0.92 and 1) the button ends at the right size from wherever
  // it was stopped.
  ef::tween::killAll(gameObject());
  ef::tween::scale(gameObject(), s, kPressSeconds);
}

void LevelOfLvlSel::fields(ef::FieldVisitor& v) {
  v.field("levelNumber", levelNumber);
  v.field("isChallengeLevel", isChallengeLevel);
  v.field("animator", animator);
  v.field("lastTrigger", lastTrigger);
}

// --- PageLock ------------------------------------------------------------------------------------

void PageLock::start() {
  if (priceTxt) priceTxt->setText(std::to_string(price));
  // UnlockPage() also writes the key for a page opened by the scene, so that page stays open even
  // if the scene file later drops openFromStart. It destroys this object, hence the return.
  if (openFromStart || saved::flag(key(), 0) == 1) {
    UnlockPage();
    return;
  }
  showCount(saved::counter(counterKey(), 0));
  if (content) content->setActive(false);
}

void PageLock::showCount(int n) {
  if (adCounterTxt) adCounterTxt->setText(std::to_string(n) + " / " + std::to_string(reqAdToUnlock));
}

void PageLock::UnlockPage() {
  ef::Prefs::setInt(key(), 1);
  if (content) content->setActive(true);
  scene().destroy(gameObject());
}

void PageLock::UnlockWithCoins() {
  auto& gm = GameManager::Instance();
  // A balance equal to the price is enough; with less, nothing is changed.
  if (gm.GetCoinsValue() < price) return;
  ef::Prefs::Transaction saving;  // the coins paid and the page they open, or neither
  gm.SubtractCoins(price);
  UnlockPage();
}

void PageLock::callRewarded() {
  // The cover may be destroyed before the video ends, for instance when coins open the page, so
  // the callback holds a reference it can test instead of a bare `this`.
  ef::Ref<PageLock> self(this);
  AdsManager::Show([self] {
    if (self) self->VideoWatches();
  });
}

void PageLock::VideoWatches() {
  GameEvents::pageLock(key());
  // Groups the new count with the flag that UnlockPage() may write. With reqAdToUnlock at 2, the
  // first video stores 1 and shows "1 / 2"; the second stores 2 and opens the page.
  ef::Prefs::Transaction saving;
  const int n = saved::add(saved::counter(counterKey(), 0), 1);
  ef::Prefs::setInt(counterKey(), n);
  showCount(n);
  if (n >= reqAdToUnlock) UnlockPage();
}

void PageLock::fields(ef::FieldVisitor& v) {
  v.field("content", content);
  v.field("adCounterTxt", adCounterTxt);
  v.field("reqAdToUnlock", reqAdToUnlock);
  v.field("price", price);
  v.field("priceTxt", priceTxt);
  v.field("openFromStart", openFromStart);
}

// --- ChallengeLevelBtn ---------------------------------------------------------------------------

void ChallengeLevelBtn::start() {
  if (saved::flag(key(), 0) == 1) open();
}

void ChallengeLevelBtn::open() {
  if (lockObj) lockObj->setActive(false);
  // locked() reads the destroying state, so this call is also what makes the level count as open;
  // no separate flag is kept.
  destroy();
}

void ChallengeLevelBtn::callRewarded() {
  ef::Ref<ChallengeLevelBtn> self(this);
  AdsManager::Show([self] {
    if (self) self->VideoWatches();
  });
}

void ChallengeLevelBtn::VideoWatches() {
  // start() reads this same key on the next visit and goes straight to open().
  ef::Prefs::setInt(key(), 1);
  open();
}

void ChallengeLevelBtn::fields(ef::FieldVisitor& v) { v.field("lockObj", lockObj); }

EF_REGISTER_COMPONENT(LevelPicture);
EF_REGISTER_COMPONENT(LevelOfLvlSel);
EF_REGISTER_COMPONENT(PageLock);
EF_REGISTER_COMPONENT(ChallengeLevelBtn);

}  // namespace everyfix
