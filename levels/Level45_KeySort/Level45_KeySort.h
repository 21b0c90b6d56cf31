// Key sorting. A key board on the wall with four hooks, each under a two-colour label, and a tray
// of loose keys whose rubber heads carry the same colour pairs. The player drags a key up by its
// head; let go, it sinks under gravity and hangs wherever its ring catches (a hook, or the tray).
// The level is cleared when every hook holds a key and every key hangs on its own hook.
//
// Physics: keys are dynamic bodies dragged through the physics world (velocity zeroed, gravity 0
// while held, gravity 3 after the release); hooks and the tray are static colliders of the board.
// Every hook looks for a key every frame with a small circle query.
//
// Traps:
//  - Drawing orders count from the level canvas's own order (see sortingBase()).
//  - Hooks search the ring bars' layer, and a held key's bar is off, so a key in the finger never
//    counts as hanging. A scene that lets hooks see shafts too could win while a key is held: its
//    release then only lets it settle (drawing orders back, gravity on), quietly.
#pragma once

#include <vector>

#include "core/level.h"
#include "engine/audio.h"

namespace everyfix {

class Level45_Key;
class Level45_KeyHanger;

class Level45_KeySort : public Level {
 public:
  EF_COMPONENT(Level45_KeySort)

  bool isWin = false;  ///< solved: keys and hooks ignore everything from now on
  std::vector<Level45_Key*> keys;
  std::vector<Level45_KeyHanger*> keysHanger;
  ef::AudioSource* keyPickAudio = nullptr;
  ef::AudioSource* keyDropAudio = nullptr;
  ef::AudioSource* keyHangAudio = nullptr;
  float resetDelay = 1.5f;  ///< scenario play: seconds from the win to the restart
  /// Physics layers of the keys' ring bars and shafts and of the hooks. While the level lives,
  /// keys pass through each other and shafts pass through hooks (only a ring bar rests on a hook,
  /// so a hook can sit in a ring's hole); the matrix is put back when the level goes.
  int ringLayer = 9, shaftLayer = 10, hookLayer = 11;

  void awake() override;
  void start() override;
  void update() override;
  void onDestroy() override;
  void fields(ef::FieldVisitor& v) override;

  /// The win test, every frame until won: every hook holds a key, every key is on its own hook.
  void CheckCondition();
  void levelCleared();
  void ResetLevel();
  void PlayPickSound();
  void PlayDropSound();
  void PlayHangSound();
  /// Sorting order of the canvas the level is drawn on; the keys' canvases count from it.
  int sortingBase() const;

 private:
  struct LayerPair {
    int a, b;
    bool collided;
  };
  std::vector<LayerPair> changedLayers_;  // to put back on destroy
  void separateLayers(int a, int b);
};

}  // namespace everyfix
