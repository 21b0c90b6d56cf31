// Fishing: fish of two kinds cross the sea below a rod, and the player drags the hook up and down
// into their path. Every gold fish that bites while the hook is free adds a tenth to the bar; ten
// fill it and clear the level. Grey fish bite too but count for nothing.
//
// The level object runs the scrolling sea and the bar; a Spawner beside it runs the stream of fish
// (its pool is the fish, in the order free ones are sent; its pause is the level's spawn pause).
// The fish react to the hook themselves (Level56Fishes), the hook takes the drag (Level56Hook), and
// a second, small rod casts its line when tapped (Level56FishingRod).
#pragma once

#include <string>
#include <vector>

#include "core/level.h"
#include "engine/render.h"
#include "engine/spawner.h"
#include "engine/tween.h"

namespace everyfix {

class Level56Fishes;
class Level56Hook;

class Level56 : public Level {
 public:
  EF_COMPONENT(Level56)

  /// The stream of fish: its pool, the pause between two attempts, the limit. It runs for as long
  /// as the level lives, after its end too: the sea never empties.
  ef::Spawner* fishSpawner = nullptr;
  /// The catch progress, 0..1 (the image clamps).
  ef::Image* sliderFill = nullptr;
  /// Tiled strips of the sea surface; their width grows every frame so the crests drift.
  ef::SpriteRenderer* waves = nullptr;
  ef::SpriteRenderer* Seawaves = nullptr;
  /// Fish touching the hook since it last became free; 0 means the hook is free.
  int countFish = 0;
  /// The bar's fish icon (pulses during play) and the tick that replaces it at the end.
  ef::Object* fishImg = nullptr;
  ef::Object* tickImg = nullptr;
  /// The catch sound: one of FishSounds (recipe paths), picked at random each time.
  ef::AudioSource* FishSoundSource = nullptr;
  std::vector<std::string> FishSounds;

  /// Width growth of the two sea strips, world units per second.
  static constexpr float kWavesGrowth = 5.0f;
  static constexpr float kSeawavesGrowth = 7.5f;
  /// Fill added by each counted catch.
  static constexpr float kFillPerCatch = 0.1f;
  /// From the win to the completion dialogue (simple) or to the restart (scenario), seconds.
  static constexpr float kCompleteDelay = 0.5f;
  static constexpr float kResetDelay = 1.5f;

  void awake() override;
  void start() override;
  void update() override;
  void fields(ef::FieldVisitor& v) override;

  /// A fish touched the hook. Returns true when the hook was free, so the fish is caught.
  bool touchHook() { return countFish++ == 0; }
  /// The hook is free again (the caught fish has been reeled in).
  void freeHook() { countFish = 0; }
  /// The catch sound on FishSoundSource (silent when sounds are off); stops the reel's clicking.
  void playCatchSound(Level56Hook* hook);
  /// One more counted catch: a tenth on the bar, and the ending when it is full.
  void countCatch();
  /// The bar is full: the tick replaces the icon and the level ends after its delay.
  void levelCleared();
  /// Scenario play: the level restarts (the next round of the same single design).
  void ResetLevel() { ResetLevelWithAd(); }

 private:
  /// Grows a tiled strip by `amount`, folding whole pairs of tiles back so that the strip never
  /// reaches the renderer's tile limit (past it a tiled sprite is drawn stretched) and never
  /// loses float precision in a long session. The pattern's place on screen stays the same.
  static void growTiled(ef::SpriteRenderer* strip, float amount, float restWidth);

  std::vector<ef::ClipRef> catchClips_;
  float wavesRestWidth_ = 0, seawavesRestWidth_ = 0;
  ef::Tween iconPulse_;
  bool clearing_ = false;
};

}  // namespace everyfix
