/*
 * Grants what the reward buttons offer. The video-backed offers pass AdsManager a callback, and
 * their VideoWatches() then does the granting, either through the live level manager or through
 * the saved chapter count. A skip asks for no video here and acts at once. Both chapter offers go
 * through CountChapterVideo(), so they share one stored counter. The registrars at the end bind
 * the same methods to button action names.
 */
#include "ui/offers.h"

#include "core/game_manager.h"
#include "core/level_catalogue.h"
#include "core/level_manager.h"
#include "core/pref_keys.h"
#include "core/saved_values.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/store.h"
#include "presentation/sfx_vfx_manager.h"
#include "services/ads/ads_manager.h"
#include "services/analytics/analytics_facades.h"
#include "ui/level_selection_chapters.h"
#include "ui/ui_action.h"
#include "ui/ui_manager.h"

namespace everyfix {

namespace {

void loadNow(const char* sceneName) { ef::Engine::current().loadScene(sceneName); }

// Runs `fn` on the component if it is still alive when the reward arrives.
template <class T, class Fn>
void askVideo(T* self, Fn fn) {
  // A raw `self` captured here would dangle if the scene were unloaded while the video plays.
  ef::Ref<T> ref(self);
  AdsManager::Show([ref, fn] {
    if (ref) fn(ref.get());
  });
}

}  // namespace

int CountChapterVideo() {
  // The count and the chapter key belong together, so both writes sit inside one transaction.
  ef::Prefs::Transaction saving;
  // A stored count of 2 becomes 3, and the key of chapter 3 is set; with nothing stored, the first
  // video opens chapter 1.
  const int c = saved::add(saved::getInt(keys::kChapNumber, 0), 1);
  ef::Prefs::setInt(keys::kChapNumber, c);
  ef::Prefs::setInt(keys::chapterUnlocked(c), 1);
  return c;
}

// --- skip ----------------------------------------------------------------------------------------

void RewSkipLevel::VideoWatches() { Skip(_script); }

// A null `lm` falls back to the live level manager; if there is none either, the ended-run check
// is passed over and the skip goes ahead. Bundle runs and the main sequence then take separate
// paths, and only the latter goes through LevelCleared().
void RewSkipLevel::Skip(LevelManager* lm) {
  if (!lm) lm = LevelManager::instance;
  // Once the run has ended the flow moves on by itself: a skip now would skip the next level too.
  if (lm && lm->runEnded()) return;
  GameEvents::skipLevel();
  if (auto* sfx = SFX_VFXManager::instance) sfx->PlayGameCompletionSound();
  auto& gm = GameManager::Instance();
  if (gm.isBundleLevelMode) {
    ++gm.bundleLevelNumber;
    // The number has already been raised here: in a set of 10, skipping index 8 gives 9 and loads
    // the next level, while skipping index 9 gives 10 and returns to the level selection.
    const auto& set = lm && !lm->bundleLevels.empty() ? lm->bundleLevels : LevelCatalogue::bundle(gm.bundleNumber);
    loadNow(gm.bundleLevelNumber < static_cast<int>(set.size()) ? "Levels" : "LevelSelection");
    return;
  }
  {
    ef::Prefs::Transaction saving;
    gm.LevelCleared();
    // The key uses the level number as it reads after LevelCleared(), so the order of these two
    // lines decides which level is flagged.
    ef::Prefs::setInt(keys::movedOnLevelFlag(gm.GetLevelNumber()), 1);
  }
  // Raised before the switch, so that the scene loaded next already sees the new selection.
  if (gm.camefromLevelSelection) ++gm.selectedLevel;
  if (UiManager::instance)
    UiManager::instance->SwitchScene("Levels", false);
  else
    loadNow("Levels");
}

void RewSkipLevel::fields(ef::FieldVisitor& v) { v.field("_script", _script); }

// --- triple coins and the bonus level ------------------------------------------------------------

void RewX3Coins::callRewarded() { AdsManager::Show([] { VideoWatches(); }); }

// The event is reported even when no level manager is alive to pay out the claim.
void RewX3Coins::VideoWatches() {
  GameEvents::tripleCoins();
  if (auto* lm = LevelManager::instance) lm->Claim3XCoinsOffer();
}

void RewBonusLevel::WatchRewardedVideo() { AdsManager::Show([] { VideoWatches(); }); }

void RewBonusLevel::VideoWatches() {
  if (auto* lm = LevelManager::instance) lm->ClaimBonusLevel();
}

void RewBonusLevel::Lose() {
  if (auto* lm = LevelManager::instance) lm->LoseBonueLevelOffer();
}

// --- chapter videos ------------------------------------------------------------------------------

Chapter* RewChapterLock::chapter() const { return object().getComponent<Chapter>(); }

void RewChapterLock::callRewarded() {
  Chapter* c = chapter();
  // The flag is looked up under the card object's own name, so renaming that object in the scene
  // changes which saved key is read.
  const bool open = saved::flag(object().name(), 0) != 0;
  if (!c || !c->RequiredLevelsCleared() || open) {
    // Not reached yet (or open already): the card plays the current main-sequence level.
    auto& gm = GameManager::Instance();
    gm.isSimpleLevelSelection = true;
    gm.camefromLevelSelection = false;
    if (UiManager::instance) UiManager::instance->SwitchSceneWithoutBanner("Levels", false);
    loadNow("Levels");
    return;
  }
  askVideo(this, [](RewChapterLock* self) { self->VideoWatches(); });
}

// The video is counted even if no Chapter sits beside this component; only the card refresh and
// the event need one. The refresh comes after the count, so the card can see the key just written.
void RewChapterLock::VideoWatches() {
  maxChapNumber = CountChapterVideo();
  Chapter* c = chapter();
  if (!c) return;
  c->CheckForChanges();
  GameEvents::rewChapter(c->ChaperterNumber);
}

void RewChapterLock::fields(ef::FieldVisitor& v) { v.field("maxChapNumber", maxChapNumber); }

// The count is read again on every enable, which picks up videos counted by a chapter card in the
// meantime.
void RewEndlessChapter::onEnable() {
  maxChapNumber = saved::getInt(keys::kChapNumber, 1);
  if (AdIcon) AdIcon->setActive(true);
  isUnlockedFully = false;
}

void RewEndlessChapter::callRewarded() {
  askVideo(this, [](RewEndlessChapter* self) { self->VideoWatches(); });
}

// Moves the same counter as the chapter cards: if this video stores 2, the next card video stores
// 3 and opens the key of chapter 3.
void RewEndlessChapter::VideoWatches() {
  maxChapNumber = CountChapterVideo();
  GameEvents::rewChapter(maxChapNumber);
  if (UiManager::instance)
    UiManager::instance->OnClickPlayChapterTwo();
  else
    loadNow("O_LevelSelection");
}

void RewEndlessChapter::fields(ef::FieldVisitor& v) {
  v.field("AdIcon", AdIcon);
  v.field("isUnlockedFully", isUnlockedFully);
  v.field("maxChapNumber", maxChapNumber);
}

EF_REGISTER_COMPONENT(RewSkipLevel);
EF_REGISTER_COMPONENT(RewX3Coins);
EF_REGISTER_COMPONENT(RewBonusLevel);
EF_REGISTER_COMPONENT(RewChapterLock);
EF_REGISTER_COMPONENT(RewEndlessChapter);

namespace {

UiActionRegistrar skip("RewSkipLevel.VideoWatches", [](const UiActionCall& c) {
  auto* offer = c.self.getComponent<RewSkipLevel>();
  offer ? offer->VideoWatches() : RewSkipLevel::Skip(nullptr);
});
UiActionRegistrar triple("RewX3Coins.callRewarded", [](const UiActionCall&) { RewX3Coins::callRewarded(); });
UiActionRegistrar bonus("RewBonusLevel.WatchRewardedVideo", [](const UiActionCall&) { RewBonusLevel::WatchRewardedVideo(); });
UiActionRegistrar bonusLose("RewBonusLevel.Lose", [](const UiActionCall&) { RewBonusLevel::Lose(); });
// Unlike the skip action, the two chapter actions need their component on the clicked object;
// without it the click does nothing.
UiActionRegistrar chapterLock("RewChapterLock.WatchRewardedVideo", [](const UiActionCall& c) {
  if (auto* o = c.self.getComponent<RewChapterLock>()) o->WatchRewardedVideo();
});
UiActionRegistrar endless("RewEndlessChapter.WatchRewardedVideo", [](const UiActionCall& c) {
  if (auto* o = c.self.getComponent<RewEndlessChapter>()) o->WatchRewardedVideo();
});

}  // namespace

}  // namespace everyfix
