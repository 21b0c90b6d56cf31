/*
 * Keeps one lazily built state object, and the coin balance and level progress in the saved
 * preferences. Saved values are read again at each call, not cached. A coin change is stored
 * before its event is raised, so listeners read the new balance.
 */
#include "core/game_manager.h"

#include <algorithm>
#include <memory>

#include "core/level_catalogue.h"
#include "core/pref_keys.h"
#include "core/saved_values.h"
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

// Destroys the object and its event subscriptions: references from an earlier Instance() dangle,
// and the next call builds a new one.
void GameManager::ResetForNewRun() { slot().reset(); }

int GameManager::GetPrefValue(const std::string& key, int def) const { return saved::getInt(key, def); }

void GameManager::SetPrefValue(const std::string& key, int value) const { ef::Prefs::setInt(key, value); }

// The starting amount is only a read default: with nothing saved, BankCoins(10) stores 260.
int GameManager::GetCoinsValue() const { return saved::getInt(coinsString, kStartingCoins); }

void GameManager::AddCoins(int n) {
  BankCoins(n);
  CoinsAdded();
}

void GameManager::BankCoins(int n) { ef::Prefs::setInt(coinsString, saved::add(GetCoinsValue(), n)); }

void GameManager::SubtractCoins(int n) {
  ef::Prefs::setInt(coinsString, saved::sub(GetCoinsValue(), n));
  CoinsSubtracted();
}

int GameManager::GetLevelNumber() const {
  return isSimpleLevelSelection ? saved::getInt(levelString, 0) : selectedLevel;
}

// Held at the end of the main sequence: skipping past its last level counts no further.
void GameManager::LevelCleared() {
  ef::Prefs::setInt(levelString, std::min(saved::add(GetLevelNumber(), 1), LevelCatalogue::kMainCount));
}

// The stored value is inverted: 0, or nothing saved, means sounds on.
bool GameManager::CanPlaySounds() const { return saved::getInt(keys::kSounds, 0) == 0; }

}  // namespace everyfix
