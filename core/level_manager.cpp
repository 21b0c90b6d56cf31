// Scene start of the gameplay scene: which level, creating and fitting it, the chapter
// announcement and the start reports. The completion and failure sequences are in completion.cpp,
// the hint screen in hint.cpp.
#include "core/level_manager.h"

#include <filesystem>

#include "core/game_host.h"
#include "core/game_manager.h"
#include "core/hint.h"
#include "core/hint_picture.h"
#include "core/level.h"
#include "core/level_catalogue.h"
#include "core/pref_keys.h"
#include "core/saved_values.h"
#include "engine/asset_path.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/scene_file.h"
#include "engine/store.h"
#include "services/analytics/analytics_facades.h"

namespace everyfix {

LevelManager* LevelManager::instance = nullptr;

namespace {
constexpr int kNotificationPending = 100;
}

void LevelManager::awake() {
  instance = this;
  // The top bar's hint button lives in the interface file; find it there when not given.
  if (!hintBtn) hintBtn = scene().find("**/hintBtn");
  if (!hintButton) hintButton = hintBtn;
  if (hintBtn && !hintBtn->getComponent<Hint>()) hintBtn->addComponent<Hint>();
  if (hintButton) hintButton->setActive(GameManager::Instance().isSimpleLevelSelection);
}

void LevelManager::onDestroy() {
  if (instance == this) instance = nullptr;
}

void LevelManager::start() {
  GameHost::current().clearPlayerLeaving();
  if (!LoadLevel()) return;
  auto& gm = GameManager::Instance();
  if (NotificationButton && saved::getInt(keys::kShowNotification, kNotificationPending) == kNotificationPending &&
      gm.GetLevelNumber() >= 20)
    NotificationButton->setActive(true);
}

bool LevelManager::LoadLevel() {
  auto& gm = GameManager::Instance();
  levels = LevelCatalogue::mainSequence();
  const LevelInfo* info = nullptr;
  int design = -1;
  auto designAt = [](const std::vector<std::string>& list, int i) {
    return i >= 0 && i < static_cast<int>(list.size()) ? LevelCatalogue::designOf(list[i]) : -1;
  };
  if (directLoadLevel) {
    info = LevelCatalogue::at(levels, curLevelNumber);
    design = designAt(levels, curLevelNumber);
  } else if (!gm.isBundleLevelMode) {
    curLevelNumber = gm.isSimpleLevelSelection && !gm.camefromLevelSelection
                         ? saved::getInt(keys::kLevelNumber, 0)
                         : gm.selectedLevel;
    // Players count levels from 1, as the completion screen does ("LEVEL " + the next index).
    GameHost::current().setLevelText(std::to_string(curLevelNumber + 1));
    announceChapter();
    info = LevelCatalogue::at(levels, curLevelNumber);
    design = designAt(levels, curLevelNumber);
  } else {
    bundleLevels = LevelCatalogue::bundle(gm.bundleNumber);
    info = LevelCatalogue::at(bundleLevels, gm.bundleLevelNumber);
    design = designAt(bundleLevels, gm.bundleLevelNumber);
  }
  Level::placedDesign = design;  // taken by the level as it is made
  const bool made = instantiateLevel(info);
  Level::placedDesign = -1;
  if (!made) {
    // Past the end of a list (or a place whose level is not built): the selection, not a blank.
    ef::logWarning("No level at this place; back to the level selection");
    loadNow("LevelSelection");
    return false;
  }
  fitLevel();
  if (curLevelComponent) {
    curLevelComponent->_levelManager = this;
    if (curLevelComponent->hintSp.empty()) curLevelComponent->hintSp = HintPictures::pathFor(*info);
    if (hintPng && !curLevelComponent->hintSp.empty())
      hintPng->sprite = ef::TextureStore::instance().sprite(curLevelComponent->hintSp);
  }
  reportStart();
  return true;
}

bool LevelManager::instantiateLevel(const LevelInfo* info) {
  if (!info) return false;
  const std::filesystem::path assets = ef::assetRoot();
  try {
    curLevel = ef::instantiate(scene(), assets / info->templatePath(), levelParent, assets);
  } catch (const ef::SceneFileError& e) {
    ef::logWarning(std::string("Level template broken: ") + e.what());
    return false;
  }
  if (!curLevel) return false;
  curLevelComponent = curLevel->getComponent<Level>();
  return true;
}

void LevelManager::fitLevel() {
  curLevel->setParent(levelParent, false);
  curLevel->setLocalScale({1, 1});
  if (!rectTransform || !rectTransform->rectData()) return;
  const ef::RectData& r = *rectTransform->rectData();
  curLevel->makeRect();
  curLevel->setAnchors(r.anchorMin, r.anchorMax);
  curLevel->setPivot(r.pivot);
  curLevel->setSizeDelta(r.sizeDelta);
  curLevel->setAnchoredPosition(r.anchoredPosition);
}

void LevelManager::announceChapter() {
  const int n = curLevelNumber;
  if (n <= 0 || n % 10 != 0 || n != GameManager::Instance().GetLevelNumber()) return;
  if (saved::getInt(keys::showNotificationFor(n), 0) != 0) return;
  ef::Prefs::Transaction saving;
  GameHost::current().openDialogue(FlowDialogue::chapter);
  ef::Prefs::setInt(keys::kShowNotification, kNotificationPending);
  ef::Prefs::setInt(keys::showNotificationFor(n), 1);
  // Silent until the player closes a dialogue (closing any dialogue restores the volume).
  if (auto* audio = ef::Engine::current().system<ef::AudioSystem>()) audio->setListenerVolume(0);
  if (n >= 20 && NotificationButton) NotificationButton->setActive(true);
}

void LevelManager::reportStart() {
  auto& gm = GameManager::Instance();
  if (gm.isBundleLevelMode && !directLoadLevel)
    GameEvents::bundleLevelStart(gm.bundleNumber, gm.bundleLevelNumber);
  else if (gm.isSimpleLevelSelection)
    GameEvents::levelStart(curLevelNumber);
  else
    GameEvents::levelStartScenario(curLevelNumber);
}

bool LevelManager::runEnded() const {
  if (levelCompleteCalled) return true;
  const Level* l = curLevelComponent;
  // In scenario play a success only ends the run for the level's own restart (latched there), and
  // some toys go on after it: only a failure ends it.
  return l && (l->isLevelFailed || (Level::isSimple() && l->ended()));
}

void LevelManager::loadNow(const std::string& sceneName) { ef::Engine::current().loadScene(sceneName); }

void LevelManager::switchScene(const std::string& sceneName, bool showAds) {
  if (!GameHost::current().switchScene(sceneName, showAds)) loadNow(sceneName);
}

void LevelManager::fields(ef::FieldVisitor& v) {
  v.field("hintButton", hintButton);
  v.field("NotificationButton", NotificationButton);
  v.field("nextLevelButton", nextLevelButton);
  v.field("directLoadLevel", directLoadLevel);
  v.field("curLevelNumber", curLevelNumber);
  v.field("levelParent", levelParent);
  v.field("rectTransform", rectTransform);
  v.field("levels", levels);
  v.field("bundleLevels", bundleLevels);
  v.field("curLevel", curLevel);
  v.field("hintScreen", hintScreen);
  v.field("hintPng", hintPng);
  v.field("hintPngCenterPos", hintPngCenterPos);
  v.field("hintPngSidePos", hintPngSidePos);
  v.field("hintBtn", hintBtn);
  v.field("hintBulb", hintBulb);
  v.field("hintBulbPos", hintBulbPos);
  v.field("thumbsUp", thumbsUp);
  v.field("fadingLayer", fadingLayer);
  v.field("replayBtn", replayBtn);
  v.field("rateDialogue", rateDialogue);
  v.field("levelCompleteCalled", levelCompleteCalled);
  v.field("coinsToGrant", coinsToGrant);
  v.field("hasToShowIntAd", hasToShowIntAd);
  v.field("hasToShowBonusLevel", hasToShowBonusLevel);
  v.field("nextLevelLoaded", nextLevelLoaded);
}

EF_REGISTER_COMPONENT(LevelManager);

}  // namespace everyfix
