/*
 * Runs a level selection scene from load to exit. On start the scene's arrangement flag goes into
 * GameManager, the pager's page event is hooked up, and the list is filled from the player's
 * progress. Swipes, read each frame, turn pages through the pager, whose event updates the page
 * index and the dots. Choosing a level stores the choice in GameManager before the scene change
 * begins.
 */
#include "ui/level_selection.h"

#include <cmath>

#include "core/game_manager.h"
#include "core/pref_keys.h"
#include "core/saved_values.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/input.h"
#include "engine/store.h"
#include "engine/tween.h"
#include "presentation/vibration.h"
#include "services/analytics/analytics_facades.h"
#include "ui/level_selection_covers.h"
#include "ui/pager.h"
#include "ui/ui_manager.h"
#include "ui/vip_bundle.h"

namespace everyfix {

LevelSelection* LevelSelection::instance = nullptr;

namespace {
constexpr int kNotificationPending = 100;
constexpr int kLastMainIndex = 55;
constexpr float kFadeInSeconds = 0.5f, kFadeOutSeconds = 0.2f;
constexpr float kDotSelectedScale = 1.25f, kDotSelectedY = 50;
}  // namespace

float LevelSelection::simpleContentY(int L) {
  // Single precision in this order (about 64.08 px a level: three buttons a row, 192 px a row).
  const float perLevel = static_cast<float>(L) * 0.0178f;
  // For L = 10 this gives 0.178 * 3600 + 734, about 1374.8.
  return perLevel * 3600.0f + 734.0f;
}

void LevelSelection::awake() { instance = this; }

void LevelSelection::onDestroy() {
  // Clears the pointer only if it is still ours: another selection may have woken and replaced it
  // already.
  if (instance == this) instance = nullptr;
  if (PageSnap* snap = subscribedSnap_.get()) snap->OnPageChanged.unsubscribe(pageSub_);
}

void LevelSelection::start() {
  auto& gm = GameManager::Instance();
  // Must come before LoadSelectionScene(), whose GetLevelNumber() depends on this flag.
  gm.isSimpleLevelSelection = isSimpleLevelSelection;
  if (saved::getInt(keys::kShowNotification, 0) == kNotificationPending) {
    // The simple scene only points at the announcement and leaves the saved value pending; opening
    // the scenario scene is what clears it.
    if (isSimpleLevelSelection) {
      if (DoTAnimation) DoTAnimation->setActive(true);
    } else {
      ef::Prefs::setInt(keys::kShowNotification, 0);  // the announcement counts as seen
    }
  }
  if (_simpleScrollSnap) {
    // The subscription reports later changes only, so the starting page is read here and drawn by
    // the showPageDots() call below. The handle remembers which pager was subscribed to, for
    // onDestroy().
    currentPageIndex = _simpleScrollSnap->CurrentPage();
    pageSub_ = _simpleScrollSnap->OnPageChanged.subscribe([this](int p) { showPageDots(p); });
    subscribedSnap_ = _simpleScrollSnap;
  }
  showPageDots(currentPageIndex);
  LoadSelectionScene();
}

void LevelSelection::LoadSelectionScene() {
  const int L = GameManager::Instance().GetLevelNumber();
  if (isSimpleLevelSelection) {
    // All buttons go off first, so only indices 0 to L end up shown. With L = 3 four buttons show,
    // and the last of them, index 3, gets the question mark as the level still to be played.
    for (ef::Object* b : levelBtns)
      if (b) b->setActive(false);
    for (int i = 0; i <= L && i < static_cast<int>(levelBtns.size()); ++i)
      if (levelBtns[i]) levelBtns[i]->setActive(true);
    if (L <= kLastMainIndex && L < static_cast<int>(levelBtns.size()) && levelBtns[L]) {
      ef::Object* b = levelBtns[L];
      if (auto* pic = b->getComponent<LevelPicture>())
        pic->showQuestionMark(questionMarkSp);
      else if (auto* img = b->getComponent<ef::Image>())
        img->sprite = questionMarkSp;
    }
  }
  if (fadingLayer) ef::tween::fade(fadingLayer, 0.0f, kFadeInSeconds);
  if (contentTransform) {
    const float y = isSimpleLevelSelection ? simpleContentY(L) : kScenarioContentY;
    contentTransform->setAnchoredPosition({contentTransform->anchoredPosition().x, y});
  }
}

void LevelSelection::update() {
  // Runs before the early return, so a cancelled press is still looked after on frames with no
  // touch or with input switched off.
  canceller_.restoreWhenReleased();
  if (!canTakeInput || ef::Input::touchCount() == 0) return;
  const ef::TouchPhase phase = ef::Input::touchPhase();
  if (phase == ef::TouchPhase::Began) {
    touchStartPos = ef::Input::pointerPosition();
    isSwipe = true;
  } else if (phase == ef::TouchPhase::Moved && isSwipe &&
             std::fabs(ef::Input::pointerPosition().x - touchStartPos.x) > swipeMagnitudeThreshold) {
    canceller_.cancel();  // a page turn on its way: the button it started on must not click too
  } else if (phase == ef::TouchPhase::Ended && isSwipe) {
    // A finger moving left gives a negative distance and asks for the next page: from x = 500 to
    // 380, d = -120, which passes a threshold of 100 and calls MovePages(true).
    const float d = ef::Input::pointerPosition().x - touchStartPos.x;
    if (std::fabs(d) > swipeMagnitudeThreshold) MovePages(!(d > 0));
  }
}

void LevelSelection::MovePages(bool isRight) {
  const int L = GameManager::Instance().GetLevelNumber();
  int next = currentPageIndex;
  if (isRight) {
    // The page test comes first and keeps the index inside the three-entry table. With L = 20,
    // page 0 may turn (20 >= 12) but page 1 may not (20 < 24). Turning back has no progress
    // condition.
    if (currentPageIndex < kPageCount - 1 && L >= kPageOpensAt[currentPageIndex]) ++next;
  } else if (currentPageIndex > 0) {
    --next;
  }
  // At either end, or before a closed page, the pager is left alone.
  if (next == currentPageIndex) return;
  currentPageIndex = next;
  if (_simpleScrollSnap) _simpleScrollSnap->GoToScreen(currentPageIndex);
}

void LevelSelection::leaveFor(const std::string& sceneName) {
  // Starts the fade without waiting for it. The false passed to SwitchScene is its showAds
  // argument; without a controller the scene is loaded directly.
  if (fadingLayer) ef::tween::fade(fadingLayer, 1.0f, kFadeOutSeconds);
  if (UiManager::instance)
    UiManager::instance->SwitchScene(sceneName, false);
  else
    ef::Engine::current().loadScene(sceneName);
}

void LevelSelection::OnClickLevel(int n) {
  MyVibrator::Play(VibrationType::rigid);
  auto& gm = GameManager::Instance();
  // Resets what OnClickSpecialLevel() may have left set, so the choice is read as a main level.
  gm.isBundleLevelMode = false;
  gm.camefromLevelSelection = true;
  gm.selectedLevel = n;
  leaveFor("Levels");
}

// Leaves selectedLevel as it was: in bundle mode the level is named by the bundle and level
// numbers.
void LevelSelection::OnClickSpecialLevel(int bundleNumber, int levelNumber) {
  auto& gm = GameManager::Instance();
  gm.bundleLevelNumber = levelNumber;
  gm.bundleNumber = bundleNumber;
  MyVibrator::Play(VibrationType::rigid);
  gm.isBundleLevelMode = true;
  gm.camefromLevelSelection = true;
  leaveFor("Levels");
}

void LevelSelection::switch_Chapter_Levels(bool isSimple) {
  // The tab of the scene already open does nothing. Only the move to the scenario scene is
  // reported to analytics.
  if (isSimpleLevelSelection && !isSimple) {
    GameEvents::chapterTwoClicked();
    ef::Engine::current().loadScene("O_LevelSelection");
  } else if (!isSimpleLevelSelection && isSimple) {
    ef::Engine::current().loadScene("LevelSelection");
  }
}

// The sprite changes on the parent's image, while the scale and the raised position apply to the
// dot itself.
void LevelSelection::ChangeScaleToSelect(ef::Object* t) {
  if (!t) return;
  if (ef::Object* p = t->parent())
    if (auto* img = p->getComponent<ef::Image>()) img->sprite = selected_sprite;
  t->setLocalScale({kDotSelectedScale, kDotSelectedScale});
  t->setAnchoredPosition({t->anchoredPosition().x, kDotSelectedY});
}

void LevelSelection::ChangeScaleToDeSelect(ef::Object* t) {
  if (!t) return;
  if (ef::Object* p = t->parent())
    if (auto* img = p->getComponent<ef::Image>()) img->sprite = deSelected_sprite;
  t->setLocalScale({1, 1});
  t->setAnchoredPosition({t->anchoredPosition().x, 0});
}

void LevelSelection::showPageDots(int page) {
  // Also takes over pages the pager turned by itself, so the next swipe counts from the page in
  // view.
  currentPageIndex = page;
  for (int i = 0; i < static_cast<int>(paginationDots.size()); ++i)
    i == page ? ChangeScaleToSelect(paginationDots[i]) : ChangeScaleToDeSelect(paginationDots[i]);
}

void LevelSelection::fields(ef::FieldVisitor& v) {
  v.field("isSimpleLevelSelection", isSimpleLevelSelection);
  v.field("DoTAnimation", DoTAnimation);
  v.field("levelBtns", levelBtns);
  ef::spriteField(v, "questionMarkSp", questionMarkSp);
  v.field("contentTransform", contentTransform);
  v.field("fadingLayer", fadingLayer);
  v.field("_simpleScrollSnap", _simpleScrollSnap);
  v.field("currentPageIndex", currentPageIndex);
  v.field("canTakeInput", canTakeInput);
  v.field("touchStartPos", touchStartPos);
  v.field("isSwipe", isSwipe);
  v.field("swipeMagnitudeThreshold", swipeMagnitudeThreshold);
  ef::spriteField(v, "selected_sprite", selected_sprite);
  ef::spriteField(v, "deSelected_sprite", deSelected_sprite);
  v.field("paginationDots", paginationDots);
  v.field("vipBundles", vipBundles);
}

EF_REGISTER_COMPONENT(LevelSelection);

}  // namespace everyfix
