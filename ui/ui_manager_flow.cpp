// The interface controller's scene switches, pause, settings toggles, rating and links.
#include "core/ads_timer.h"
#include "core/game_manager.h"
#include "core/level_manager.h"
#include "core/pref_keys.h"
#include "core/saved_values.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/services.h"
#include "engine/store.h"
#include "engine/tween.h"
#include "presentation/sfx_vfx_manager.h"
#include "services/analytics/analytics_facades.h"
#include "ui/back_key.h"
#include "ui/link_dialogue.h"
#include "ui/ui_action.h"
#include "ui/ui_manager.h"

namespace everyfix {

namespace {

constexpr double kLoadingSeconds = 3.0;
constexpr double kAdAfterSeconds = 1.0;
constexpr double kRateCloseDelay = 0.5;

ef::Engine& engine() { return ef::Engine::current(); }

void setGlobalVolume(float v) {
  if (auto* audio = engine().system<ef::AudioSystem>()) audio->setListenerVolume(v);
}

void click() {
  if (auto* sfx = SFX_VFXManager::instance) sfx->PlayClickSound();
}

BgSoundController* music(ef::Scene& s) { return s.findComponent<BgSoundController>(true); }
void startMusic(ef::Scene& s) {
  if (auto* m = music(s)) m->PlayMusic();
}
void stopMusic(ef::Scene& s) {
  if (auto* m = music(s)) m->StopMusic();
}

bool isOn(const char* key) { return saved::getInt(key, 0) == 0; }

void openPage(ef::WebPage page) {
  if (auto* b = ef::Services::current().browser) b->open(page);
}

}  // namespace

// --- scenes --------------------------------------------------------------------------------------

void UiManager::loadingSwitch(const std::string& sceneName, bool showAds) {
  if (fillBarLoading) fillBarLoading->setFillAmount(0);
  if (LoadingPanel) LoadingPanel->setActive(true);
  if (showAds) invoke("ShowAdWithWait", kAdAfterSeconds, [this] { ShowAdWithWait(); });
  auto load = [sceneName] { engine().loadScene(sceneName); };
  if (fillBarLoading) {
    ef::tween::fill(fillBarLoading, 1.0f, kLoadingSeconds).onComplete(load);
  } else {
    invoke("SwitchScene", static_cast<float>(kLoadingSeconds), load);
  }
}

void UiManager::SwitchScene(const std::string& sceneName, bool showAds) { loadingSwitch(sceneName, showAds); }

void UiManager::SwitchSceneWithoutBanner(const std::string& sceneName, bool showAds) {
  loadingSwitch(sceneName, showAds);
}

void UiManager::ShowAdWithWait() {
  if (AdsTimer::instance) AdsTimer::instance->ResetTimer();
}

void UiManager::OnclickBack() {
  isClickHome = true;
  bool simple = GameManager::Instance().isSimpleLevelSelection;
  SwitchScene(simple ? "LevelSelection" : "O_LevelSelection", AdsTimer::CanShowAd());
}

void UiManager::OnClickHomeLvlComplete() {
  isClickHome = true;
  SwitchScene("LevelSelection", AdsTimer::CanShowAd());
}

void UiManager::OnclickReplay() { engine().loadScene(scene().name()); }

void UiManager::OnClickNextLevel() {
  if (LevelManager::levelRunEnded()) return;  // the flow is moving on already
  auto& gm = GameManager::Instance();
  GameEvents::nextLevel(gm.GetLevelNumber());
  ef::Prefs::Transaction saving;
  gm.LevelCleared();
  if (gm.camefromLevelSelection) ++gm.selectedLevel;
  ef::Prefs::setInt(keys::movedOnLevelFlag(gm.GetLevelNumber()), 1);
  SwitchScene("Levels", false);
}

void UiManager::OnClickPlayChapterTwo() {
  GameEvents::playNowAnimDialogue(GameManager::Instance().selectedLevel);
  engine().loadScene("O_LevelSelection");
}

void UiManager::update() {
  if (duplicate_) return;
  // A link no browser took: its address, shown so the page can still be read.
  if (auto* b = ef::Services::current().browser)
    for (const std::string& url : b->takeUnopened()) LinkDialogue::show(scene(), url);
  if (ef::Input::backPressed()) OnBackKey();
}

void UiManager::OnBackKey() {
  if (LoadingPanel && LoadingPanel->activeInHierarchy()) return;
  // The link dialogue stands over everything else: it goes first.
  if (LinkDialogue::close(scene())) return;
  if (pressBackChoice(scene())) return;
  if (activeDialogue && activeDialogue->activeInHierarchy()) {
    CLOSE_DIALOGUE();
    return;
  }
  const std::string& name = scene().name();
  if (name == "Levels")
    OnclickBack();
  else if (name == "LevelSelection" || name == "O_LevelSelection")
    SwitchScene("MainMenu", false);
}

void UiManager::OnClickSkipBtn() {
  ef::Object* offer = _RewSkipLevel ? _RewSkipLevel : &object();
  static const std::string none;
  UiActions::run("RewSkipLevel.VideoWatches", UiActionCall{*offer, nullptr, 0, none});
}

// --- pause ---------------------------------------------------------------------------------------

void UiManager::OpenPauseDialogue() {
  if (tapParticleObj) tapParticleObj->setActive(false);
  GameManager::Instance().isPaused = true;
  if (pausePanel) pausePanel->setActive(true);
  engine().clock().setTimeScale(0);
}

void UiManager::resumeFromPause() {
  engine().clock().setTimeScale(1);
  click();
  if (pausePanel) pausePanel->setActive(false);
  GameManager::Instance().isPaused = false;
  if (tapParticleObj) tapParticleObj->setActive(true);
}

void UiManager::OnClickContinue_PauseD() { resumeFromPause(); }

// Both leave for the main menu: the level selection is one tap away from there.
void UiManager::OnClickHome_PauseD() {
  resumeFromPause();
  engine().loadScene("MainMenu");
}

void UiManager::OnClickLvlSel_PauseD() {
  resumeFromPause();
  engine().loadScene("MainMenu");
}

// --- settings (stored 0 = on, 1 = off) -----------------------------------------------------------

void UiManager::LoadSoundMusicStates() {
  ef::Scene& s = scene();
  bool sound = isOn(keys::kSounds);
  showToggle(soundBtn, sound);
  sound ? startMusic(s) : stopMusic(s);
  // The music rule runs second, so the music ends up following its own switch.
  bool tune = isOn(keys::kMusic);
  tune ? startMusic(s) : stopMusic(s);
  showToggle(musicBtn, tune);
  ef::Prefs::setInt(keys::kCanPlayMusic, tune ? 1 : 0);
  showToggle(vibBtn, isOn(keys::kVibrations));
}

void UiManager::OnClickSoundOnOff() {
  ef::logLine("SOUND BTN");
  bool nowOn = !isOn(keys::kSounds);
  ef::Prefs::setInt(keys::kSounds, nowOn ? 0 : 1);
  showToggle(soundBtn, nowOn);
  // Sounds already playing fall silent too, loops above all (a level's hiss or hum would play on
  // to its end): every source of the scene stops. The music has its own channel, below.
  if (!nowOn)
    for (ef::AudioSource* src : scene().findComponents<ef::AudioSource>(true)) src->stop();
  // This switch carries the music with it, whatever the music switch says, until the next start.
  nowOn ? startMusic(scene()) : stopMusic(scene());
}

void UiManager::OnClickMusicOnOff() {
  bool nowOn = !isOn(keys::kMusic);
  {
    ef::Prefs::Transaction saving;
    ef::Prefs::setInt(keys::kMusic, nowOn ? 0 : 1);
    ef::Prefs::setInt(keys::kCanPlayMusic, nowOn ? 1 : 0);
  }
  nowOn ? startMusic(scene()) : stopMusic(scene());
  showToggle(musicBtn, nowOn);
}

void UiManager::OnClickVibOnOff() {
  bool nowOn = !isOn(keys::kVibrations);
  ef::Prefs::setInt(keys::kVibrations, nowOn ? 0 : 1);
  showToggle(vibBtn, nowOn);
  if (nowOn) setGlobalVolume(1);
}

// --- rating and links ----------------------------------------------------------------------------

void UiManager::OnClickStars(int n) {
  for (int i = 0; i < static_cast<int>(stars.size()); ++i)
    if (stars[i] && i < n) stars[i]->setActive(true);
  if (n > 3) OnClickRateGame();
  invoke("CloseRate", static_cast<float>(kRateCloseDelay), [this] { CloseRate(); });
}

// A star closes the dialogue as its close button does, so the level flow waiting on the rating
// moves on (in a scene without a level flow the operation does nothing).
void UiManager::CloseRate() {
  CLOSE_DIALOGUE();
  static const std::string none;
  UiActions::run("LevelManager.CloseRateUs", UiActionCall{object(), nullptr, 0, none});
}

void UiManager::OnClickRateGame() {
  click();
  ef::Prefs::setInt(keys::kHasRatedLower, 1);
  openPage(ef::WebPage::StorePage);
}

void UiManager::OnClickPP() {
  click();
  openPage(ef::WebPage::PrivacyPolicy);
}

void UiManager::OnClickMoreGames() {
  click();
  openPage(ef::WebPage::DeveloperPage);
}

}  // namespace everyfix
