// The state every scene shares: which arrangement is played, the chosen level, where the player
// came from, the extra-set mode, the pause flag; and the two most used saved values, the coin
// balance and the main-sequence progress. Not a scene object: created on first use, never freed.
#pragma once

#include <string>
#include <vector>

#include "engine/event.h"

namespace everyfix {

class GameManager {
 public:
  static GameManager& Instance();
  /// Forgets the run's state (a new run of the application; tests).
  static void ResetForNewRun();

  bool isSimpleLevelSelection = false;  ///< true: the main sequence; false: scenario play
  bool isPaused = false;
  int selectedLevel = 0;  ///< chosen level index; the current level in scenario play
  bool camefromLevelSelection = false;
  bool isBundleLevelMode = false;
  int bundleNumber = 0;       ///< 0..3
  int bundleLevelNumber = 0;  ///< level within the set
  std::string coinsString = "gamecoins";
  std::string levelString = "levelNumber";
  bool MusicOn = true;
  std::vector<int> gamelevelsOrder;
  int abTestBasedAdTime = 20;
  int IdleAdTime = 20;

  static constexpr int kStartingCoins = 250;

  int GetPrefValue(const std::string& key, int def = 0) const;
  void SetPrefValue(const std::string& key, int value) const;
  int GetCoinsValue() const;
  /// Adds to the balance, then the interface shows it with its pulse and the coin sound.
  void AddCoins(int n);
  /// Adds to the saved balance without showing it; raising CoinsAdded later shows it.
  void BankCoins(int n);
  /// Takes from the balance (callers check it first), then the interface shows it with the pulse.
  void SubtractCoins(int n);
  /// Simple arrangement: the saved frontier; scenario arrangement: the selected level.
  int GetLevelNumber() const;
  /// Stores GetLevelNumber() + 1 as the frontier.
  void LevelCleared();
  bool CanPlaySounds() const;

  /// The interface listens to these to show the new balance.
  ef::Event<> CoinsAdded;
  ef::Event<> CoinsSubtracted;
};

}  // namespace everyfix
