#include "core/game_manager.h"

#include <memory>

#include "core/pref_keys.h"
#include "engine/store.h"

namespace everyfix {

namespace {
std::unique_ptr<GameManager>& slot() {
  static std::unique_ptr<GameManager> gm;
  return gm;
}
}  // namespace

GameManager& GameManager::Instance() {
  auto& gm = slot();
  if (!gm) gm = std::make_unique<GameManager>();
  return *gm;
}

void GameManager::ResetForNewRun() { slot().reset(); }

int GameManager::GetPrefValue(const std::string& key, int def) const { return ef::Prefs::getInt(key, def); }

void GameManager::SetPrefValue(const std::string& key, int value) const { ef::Prefs::setInt(key, value); }

int GameManager::GetCoinsValue() const { return ef::Prefs::getInt(coinsString, kStartingCoins); }

void GameManager::AddCoins(int n) {
  ef::Prefs::setInt(coinsString, GetCoinsValue() + n);
  CoinsAdded();
}

void GameManager::SubtractCoins(int n) {
  ef::Prefs::setInt(coinsString, GetCoinsValue() - n);
  CoinsSubtracted();
}

int GameManager::GetLevelNumber() const {
  return isSimpleLevelSelection ? ef::Prefs::getInt(levelString, 0) : selectedLevel;
}

void GameManager::LevelCleared() { ef::Prefs::setInt(levelString, GetLevelNumber() + 1); }

bool GameManager::CanPlaySounds() const { return ef::Prefs::getInt(keys::kSounds, 0) == 0; }

}  // namespace everyfix
