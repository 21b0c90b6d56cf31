// The end of a level run: the completion sequence, the failure sequence, the move to the next
// level and the handlers of the completion dialogues.
#include "core/ads_timer.h"
#include "core/game_host.h"
#include "core/game_manager.h"
#include "core/level.h"
#include "core/level_catalogue.h"
#include "core/level_manager.h"
#include "core/pref_keys.h"
#include "core/saved_values.h"
#include "engine/engine.h"
#include "engine/store.h"
#include "services/analytics/analytics_facades.h"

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
  GameHost& host = GameHost::current();
  show(hintBtn, false);
  show(nextLevelButton, false);
  co_await ef::wait(1.5);

  host.playSound(FlowSound::thumbsUp);
  show(fadingLayer, true);
  show(thumbsUp, true);
  show(replayBtn, true);
  co_await ef::wait(1.5);

  // The progress and the level's coins are saved together: a kill never keeps one without the
  // other. No frame passes inside this scope.
  ef::Prefs::Transaction saving;
  if (!gm.isBundleLevelMode) {
    if (curLevelNumber >= gm.GetLevelNumber()) gm.LevelCleared();
    ++gm.selectedLevel;
    // The top bar's label already says "LEVEL" over this text: the number alone, the one the
    // player read all along (the level just cleared, counted from 1).
    host.setLevelText(std::to_string(curLevelNumber + 1));
    host.pickPraisePicture();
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
    if ((L == 10 || L == 28) && saved::getInt(keys::kHasRated, 0) == 0) {
      const char* place = L == 10 ? keys::kRateShowAtPlace1 : keys::kRateShowAtPlace2;
      if (saved::getInt(place, 0) == 0) {
        ef::Prefs::setInt(place, 1);
        // The coins go into the balance now, with the progress, and show when the dialogue lets
        // the player move on.
        gm.BankCoins(coinsToGrant);
        coinsBanked_ = true;
        if (rateDialogue)
          host.openDialogue(*rateDialogue);
        else
          host.openDialogue(FlowDialogue::rate);
        rateAsked = true;
      }
    }
    if (!rateAsked) LoadNextLevel();  // else the rate dialogue's button calls CloseRateUs()
  } else {
    host.setLevelText("");
    GameEvents::bundleLevelComplete(gm.bundleNumber, gm.bundleLevelNumber);
    ++gm.bundleLevelNumber;
    hasToShowIntAd = true;
    LoadNextLevel();
  }
  saving.commit();
  if (curLevel) scene().destroy(curLevel);
  curLevel = nullptr;
  curLevelComponent = nullptr;
  completionEffects();
}

void LevelManager::completionEffects() {
  GameHost& host = GameHost::current();
  host.vibrate(VibrationType::failure, false);
  if (saved::getInt(keys::kMaxAdStop, 0) != 1) host.playLevelCompletionParticles();
  host.playSound(FlowSound::gameCompletion);
}

ef::Sequence LevelManager::FailureSequence() {
  co_await ef::wait(1.0);
  GameHost::current().vibrate(VibrationType::warning, false);
  GameHost::current().openDialogue(FlowDialogue::levelFail);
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
  ef::Prefs::Transaction saving;  // the coins and the move count
  if (coinsBanked_) {
    coinsBanked_ = false;
    gm.CoinsAdded();
  } else {
    gm.AddCoins(coinsToGrant);
  }
  if (gm.isBundleLevelMode) {
    moveOnInBundle();
    return;
  }
  if (gm.GetLevelNumber() > LevelCatalogue::kMainCount - 1) {
    loadNow("LevelSelection");
    return;
  }
  const int moves = saved::add(saved::getInt(keys::kFirst3Levels, 0), 1);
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
  GameHost& host = GameHost::current();
  host.playLevelCompletionParticles();
  host.playSound(FlowSound::receiveItem);
  host.openDialogue(FlowDialogue::levelComplete);
}

void LevelManager::ClaimBonusLevel() {
  hasToShowIntAd = false;
  LoadNextLevel();
}

void LevelManager::LoseBonueLevelOffer() {
  ef::Prefs::Transaction saving;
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
