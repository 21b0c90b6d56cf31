// Pot smashing. Clay pots stand on three shelf lines; every pot is a stack of pieces. A tap on a
// piece throws a stone from the throwing point to the tapped spot, and when the stone lands the
// piece breaks off and flies away. Once at least half of a pot's pieces are off, the rest of the
// pot falls apart by itself; the level is cleared when every pot has fallen apart. A tap on empty
// space throws a stone that hits nothing. In scenario play the shelf lines trade places from one
// play to the next (the game-wide saved value "Random" counts the plays).
//
// The level object throws the stones and watches the pots (Level31_Pot); each piece takes its own
// press (Level31_PotPiece). Broken pieces move to the physics layer "Pot", which meets nothing
// while the level lives, so they fly through the pots that still stand.
//
// Traps:
//  - The stone pattern (`Stone`) is a hidden scene object copied for every throw; each copy is
//    destroyed fireTime × 1.2 + 0.05 s after it was thrown.
//  - Taps over the interface (pause, hint) throw nothing: they are not the level's.
#pragma once

#include <string>
#include <vector>

#include "core/level.h"
#include "engine/audio.h"
#include "engine/scene_file.h"
#include "engine/tween.h"

namespace everyfix {

class Level31_Pot;

class Level31_SmashPlates : public Level {
 public:
  EF_COMPONENT(Level31_SmashPlates)

  /// Seconds between the throw and the moment the stone starts to fly.
  static constexpr float kStoneDelay = 0.05f;
  /// The physics layer broken pieces move to.
  static constexpr const char* kBrokenLayer = "Pot";
  /// The saved value that counts scenario plays, shared by the whole game.
  static constexpr const char* kShuffleKey = "Random";
  /// Scenario play: seconds from the win to the restart.
  static constexpr float kResetDelay = 2.0f;

  bool isWin = false;
  /// The hidden pattern of a thrown stone.
  ef::Object* Stone = nullptr;
  /// The throwing point; thrown stones are its children.
  ef::Object* StoneParent = nullptr;
  /// Flight time of a stone, seconds.
  float fireTime = 1.0f;
  std::vector<Level31_Pot*> allPots;
  ef::AudioSource* throwAudio = nullptr;
  /// Played in turn, starting with the second.
  std::vector<ef::AudioSource*> smashAudio;
  /// Smash sounds played so far.
  int smash = 0;
  /// The shelf lines that carry the pots, and their local positions at the last shuffle.
  std::vector<ef::Object*> Lines;
  std::vector<ef::Vec2> lines_Pos;
  /// Which physics layer carries the name "Pot" while the level lives, when no layer has it yet.
  int potLayer = 8;
  /// World height below which a broken piece has left the screen for good (it is switched off).
  float fallOutY = -7.0f;

  void awake() override;
  void onEnable() override;
  void update() override;
  void onDestroy() override;
  void fields(ef::FieldVisitor& v) override;

  /// Scenario play: the shelf lines rotate by one more place than at the last play.
  void ChangePositions();
  /// Every pot fallen apart: the win (once).
  void CheckCondition();
  /// Throws a stone at the world point `at`; returns its flight (empty when no stone was made),
  /// whose completion is the moment the stone lands.
  ef::Tween ThrowStone(ef::Vec2 at);
  void PlayThrowSound();
  void PlaySmashSound();
  void levelCleared();
  void ResetLevel() { ResetLevelWithAd(); }
  void ShowLevelCompleteDialogue() override { Level::ShowLevelCompleteDialogue(); }
  /// Stones thrown and not yet destroyed.
  int stonesInFlight() const;

  /// Where the line number `j` goes at the play counted `a`: the stored position number.
  static int ShuffledPosition(int a, int j, int lines);

 private:
  void prepareBrokenLayer();
  ef::SceneFile stoneTemplate_;
  bool hasStoneTemplate_ = false;
  // The layer table as the level found it, put back when it goes.
  int brokenLayer_ = -1;
  bool namedLayer_ = false;
  std::vector<bool> layerCollided_;
};

}  // namespace everyfix
