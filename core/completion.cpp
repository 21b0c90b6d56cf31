// The end of a level run: the completion sequence, the failure sequence, the move to the next
// level and the handlers of the completion dialogues.
#include "core/ads_timer.h"
#include "core/analytics_facades.h"
#include "core/game_manager.h"
#include "core/level.h"
#include "core/level_catalogue.h"
#include "core/level_manager.h"
#include "core/pref_keys.h"
#include "engine/engine.h"
#include "engine/store.h"
#include "presentation/sfx_vfx_manager.h"
#include "presentation/vibration.h"
#include "ui/ui_manager.h"

namespace everyfix {

namespace {
void show(ef::Object* o, bool on) {
  if (o) o->setActive(on);
}
bool smallLevelForPacing(int level) { return level == 4 || level == 6 || level == 8; }
}  // namespace

void LevelManager::ShowLevelComplete() {
  if (levelCompleteCalled) return;
  levelCompleteCalled = true;
  ++LevelOutcome::completions;
  startSequence(CompletionSequence());
}

void LevelManager::ShowLevelFailDialogue() { startSequence(FailureSequence()); }

ef::Sequence LevelManager::CompletionSequence() {
  auto& gm = GameManager::Instance();
  show(hintBtn, false);
  show(nextLevelButton, false);
  co_await ef::wait(1.5);

  if (SFX_VFXManager::instance) SFX_VFXManager::instance->PlaySound(SFX_VFXManager::instance->thumbsUpSound);
  show(fadingLayer, true);
  show(thumbsUp, true);
  show(replayBtn, true);
  co_await ef::wait(1.5);

  auto* ui = UiManager::instance;
  if (!gm.isBundleLevelMode) {
    if (curLevelNumber >= gm.GetLevelNumber()) gm.LevelCleared();
    ++gm.selectedLevel;
    // The top bar's label already says "LEVEL" over this text: the number alone, the one the
    // player read all along (the level just cleared, counted from 1).
    if (ui && ui->levelNumberText) ui->levelNumberText->setText(std::to_string(curLevelNumber + 1));
    if (ui) ui->RandomizeMarvelousPng();
    GameEvents::levelComplete(curLevelNumber);

    const int L = gm.GetLevelNumber();
    if (L < 10) {
      hasToShowIntAd = AdsTimer::CanShowAd() && (L == 3 || L == 5 || L >= 6);
      ef::Prefs::setInt(keys::clearedLevelFlag(L), 1);
      completionEffects();
      LoadNextLevel();
      co_return;  // the level object goes with the scene change
    }
    hasToShowIntAd = true;
    bool rateAsked = false;
    if ((L == 10 || L == 28) && ef::Prefs::getInt(keys::kHasRated, 0) == 0) {
      const char* place = L == 10 ? keys::kRateShowAtPlace1 : keys::kRateShowAtPlace2;
      if (ef::Prefs::getInt(place, 0) == 0) {
        ef::Prefs::setInt(place, 1);
        if (ui) ui->OPEN_DIALOGUE(rateDialogue ? rateDialogue : ui->rate_us_dialogue);
        rateAsked = true;
      }
    }
    if (!rateAsked) LoadNextLevel();  // else the rate dialogue's button calls CloseRateUs()
  } else {
    if (ui && ui->levelNumberText) ui->levelNumberText->setText("");
    GameEvents::bundleLevelComplete(gm.bundleNumber, gm.bundleLevelNumber);
    ++gm.bundleLevelNumber;
    hasToShowIntAd = true;
    LoadNextLevel();
  }
  if (curLevel) scene().destroy(curLevel);
  curLevel = nullptr;
  curLevelComponent = nullptr;
  completionEffects();
}

void LevelManager::completionEffects() {
  MyVibrator::Play(VibrationType::failure);
  if (auto* sfx = SFX_VFXManager::instance) {
    if (ef::Prefs::getInt(keys::kMaxAdStop, 0) != 1) sfx->PlayLevelCompletionParticles();
    sfx->PlayGameCompletionSound();
  }
}

ef::Sequence LevelManager::FailureSequence() {
  co_await ef::wait(1.0);
  MyVibrator::Play(VibrationType::warning);
  if (UiManager::instance) UiManager::instance->OPEN_DIALOGUE(UiManager::instance->levelFailDialogue);
}

// The next level of the extra set, or the selection after its last one; through the loading panel
// when the pacing flag is up and this move may show it.
void LevelManager::moveOnInBundle() {
  const bool more = GameManager::Instance().bundleLevelNumber < static_cast<int>(bundleLevels.size());
  const char* target = more ? "Levels" : "LevelSelection";
  if (hasToShowIntAd && AdsTimer::CanShowAd())
    switchScene(target, true);
  else
    loadNow(target);
}

void LevelManager::LoadNextLevel() {
  auto& gm = GameManager::Instance();
  gm.AddCoins(coinsToGrant);
  if (gm.isBundleLevelMode) {
    moveOnInBundle();
    return;
  }
  if (gm.GetLevelNumber() > LevelCatalogue::kMainCount - 1) {
    loadNow("LevelSelection");
    return;
  }
  const int moves = ef::Prefs::getInt(keys::kFirst3Levels, 0) + 1;
  ef::Prefs::setInt(keys::kFirst3Levels, moves);
  if (hasToShowIntAd && AdsTimer::CanShowAd() && moves > 2) {
    AdsTimer::instance->ResetTimer();
    switchScene("Levels", true);
  } else {
    loadNow("Levels");
  }
}

void LevelManager::Lose3XCoinsOffer() {
  auto& gm = GameManager::Instance();
  hasToShowIntAd = !smallLevelForPacing(gm.GetLevelNumber());
  if (gm.isBundleLevelMode) {
    moveOnInBundle();
    return;
  }
  if (!hasToShowBonusLevel) {
    LoadNextLevel();
    return;
  }
  if (auto* sfx = SFX_VFXManager::instance) {
    sfx->PlayLevelCompletionParticles();
    sfx->PlaySound(sfx->receiveItemSound);
  }
  if (auto* ui = UiManager::instance) ui->OPEN_DIALOGUE(ui->levelcompleteDialogue);
}

void LevelManager::ClaimBonusLevel() {
  hasToShowIntAd = false;
  LoadNextLevel();
}

void LevelManager::LoseBonueLevelOffer() {
  ef::Prefs::setInt(keys::kChallengeLevelCounter, 0);
  hasToShowIntAd = !smallLevelForPacing(GameManager::Instance().GetLevelNumber());
  LoadNextLevel();
}

void LevelManager::CloseRateUs() {
  if (nextLevelLoaded) return;
  nextLevelLoaded = true;
  LoadNextLevel();
}

void LevelManager::OnClickHome() { switchScene("LevelSelection", false); }

void LevelManager::OnNotification() {
  GameEvents::inGameChapterOpen(curLevelNumber);
  loadNow("O_LevelSelection");
}

}  // namespace everyfix
