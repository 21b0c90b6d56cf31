// The interface controller of every scene with a top bar (the gameplay scene and both level
// selections; the main menu uses it for its scene change): the coin display and its animations,
// the one-at-a-time dialogues with their pop, the loading panel and scene switch, pause, the sound,
// music and vibration toggles, rating stars, links, praise pictures and the level text.
// Reached through `instance`; every reference is set in the scene.
#pragma once

#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/render.h"

namespace everyfix {

class UiManager : public ef::Component {
 public:
  EF_COMPONENT(UiManager)
  static UiManager* instance;

  // Top bars and coins.
  ef::Object* levelsTopUi = nullptr;
  ef::Object* selectionTopUi = nullptr;
  ef::Object* coinsHolder = nullptr;
  ef::Text* coinsValuetext = nullptr;
  ef::Object* coinsAddAnim = nullptr;
  ef::Text* coinsAddAnimText = nullptr;
  ef::Object* coinsNotSufficientObj = nullptr;
  ef::Object* rewGift = nullptr;
  // Loading panel, pause, praise.
  ef::Object* LoadingPanel = nullptr;
  ef::Image* fillBarLoading = nullptr;
  ef::Object* pausePanel = nullptr;
  ef::Image* marvelousPng = nullptr;
  std::vector<std::string> marvelousSps;  ///< picture paths
  // Dialogues.
  ef::Object* dialogues = nullptr;
  ef::Object* rate_us_dialogue = nullptr;
  ef::Object* settingsDialogue = nullptr;
  ef::Object* chapterDialogue = nullptr;
  ef::Object* watchAdDialogue = nullptr;
  ef::Object* levelcompleteDialogue = nullptr;
  ef::Object* levelCompleteBonusDialogue = nullptr;
  ef::Object* levelFailDialogue = nullptr;
  ef::Object* skipLevelDialogue = nullptr;
  ef::Object* bundleVIPDialogue = nullptr;
  ef::Object* hintDialogue = nullptr;
  ef::Object* activeDialogue = nullptr;
  std::vector<ef::Object*> stars;
  ef::Object* bonusFillBar = nullptr;
  ef::Text* percentageText = nullptr;
  ef::Object* giftProgressBar = nullptr;
  ef::Text* levelNumberText = nullptr;
  // Coin gain animation.
  std::vector<ef::Object*> coinsForAnim;
  std::vector<ef::Object*> coinsDispersePos;
  ef::Object* coinStartPos = nullptr;
  ef::Object* coinEndPos = nullptr;
  ef::Object* coinsAddAnimDefPos = nullptr;
  ef::Object* coinsAddAnimUpPos = nullptr;
  float timeDelay = 0;
  bool isClickHome = false;
  // Settings toggles: child 0 shows "on", child 1 "off".
  ef::Object* soundBtn = nullptr;
  ef::Object* musicBtn = nullptr;
  ef::Object* vibBtn = nullptr;
  std::vector<std::string> nextLevelsImgs;  ///< preview pictures by level index
  /// The skip offer of the skip button (its component is the offer's own; found by action name).
  ef::Object* _RewSkipLevel = nullptr;
  /// The object that throws particles where the player taps; hidden while paused.
  ef::Object* tapParticleObj = nullptr;
  std::string android_rate_us, IOS_rate_us;  ///< kept for the scene; nothing reads them

  // Dialogues.
  void OPEN_DIALOGUE(ef::Object* dialogue);
  void CLOSE_DIALOGUE();
  // Coins.
  void UpdateCoinsOnUi();
  void AddCoinsOnUi();
  void SubtractCoinsOnUi();
  void PlayCoinsAddAnimation(int n);
  void CoinsNotSufficientAnimation();
  void ShowRewardedGift();
  // Scenes.
  void SwitchScene(const std::string& sceneName, bool showAds);
  void SwitchSceneWithoutBanner(const std::string& sceneName, bool showAds);
  void ShowAdWithWait();
  void OnclickBack();
  void OnClickHomeLvlComplete();
  void OnclickReplay();
  void OnClickNextLevel();
  void OnClickPlayChapterTwo();
  // Pause.
  void OpenPauseDialogue();
  void OnClickContinue_PauseD();
  void OnClickHome_PauseD();
  void OnClickLvlSel_PauseD();
  // Settings.
  void LoadSoundMusicStates();
  void OnClickSoundOnOff();
  void OnClickMusicOnOff();
  void OnClickVibOnOff();
  // Rating and links.
  void OnClickStars(int n);
  void CloseRate();
  void OnClickRateGame();
  void OnClickPP();
  void OnClickMoreGames();
  // Completion screen.
  void RandomizeMarvelousPng();
  /// The skip button: runs the skip offer at once, without a video.
  void OnClickSkipBtn();
  /// The phone's back key: presses the way out of what is open (see back_key.h); with nothing
  /// open, the gameplay scene goes back as its back button does and a selection to the main menu.
  /// Ignored while the loading panel leaves the scene.
  void OnBackKey();

  void awake() override;
  void start() override;
  void update() override;
  void onDestroy() override;
  void fields(ef::FieldVisitor& v) override;

 private:
  void pulseCoins();
  ef::Sequence coinsAddSequence(int n);
  void loadingSwitch(const std::string& sceneName, bool showAds);
  void resumeFromPause();
  bool duplicate_ = false;
  uint64_t coinsAddedSub_ = 0, coinsSubtractedSub_ = 0;
};

/// Shows child 0 of a settings toggle when `on`, child 1 when off.
void showToggle(ef::Object* button, bool on);

}  // namespace everyfix
