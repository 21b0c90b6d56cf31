// The heavy barbell: a weightlifter strains under a barbell held at his chest, three weight rings
// on each end: his body trembles, his biceps twitch, a vein throbs, sweat runs down his face and
// he grunts. The player pulls the rings off one by one, outermost first on each side
// (Level34WeightRing); each one pulled away falls to the floor with a clang. With all six off he
// smiles and lifts the bar: cleared. One design.
//
// Reachability: only the outermost ring still on a side has its collider on; pulling it off
// switches on the next one inward. The drops of sweat come from a Spawner whose pool is `sweat`
// (Level34Sweat gives each drop its route).
//
// Traps:
//  - Which side a release counts on, and whether it was a pull at all, is the ring's own: a
//    second finger on another ring cannot change it. `isPicked` / `isLeft` only report the ring
//    held last.
//  - A ring pulled off takes no further press while it falls, so it cannot count twice.
#pragma once

#include <string>
#include <vector>

#include "core/level.h"
#include "engine/audio.h"
#include "engine/particles.h"
#include "engine/render.h"
#include "engine/spawner.h"
#include "engine/tween.h"

namespace everyfix {

class Level34Sweat;
class Level34WeightRing;

class Level34 : public Level {
 public:
  EF_COMPONENT(Level34)
  static constexpr int kRings = 6;

  int ringCount = 0;            ///< rings pulled off
  ef::Object* yPoss = nullptr;  ///< its y is the floor the rings fall to
  bool isPicked = false;        ///< a ring is being dragged (the one held last)
  ef::SpriteRenderer* happyFace = nullptr;
  ef::SpriteRenderer* sadFace = nullptr;
  std::vector<Level34Sweat*> sweat;     ///< the drops (the pool of `sweatSpawner`)
  ef::Spawner* sweatSpawner = nullptr;  ///< sends the drops down the face
  std::vector<ef::Object*> biceps;      ///< twitch in y
  float minSpawnTime = 0.5f, maxSpawnTime = 2.0f;  ///< seconds between drops
  ef::ParticleSystem* particle = nullptr;           ///< where a ring comes off
  std::vector<ef::ParticleSystem*> sweatParticle;   ///< sweat flung off when a ring comes off
  ef::Object* bodyCrease = nullptr;                 ///< trembles in x
  bool isLeft = false;  ///< the ring held last is on the left
  int countLeft = 0, countRight = 0;
  std::vector<Level34WeightRing*> leftRings, rightRings;  ///< outermost first
  std::vector<std::string> manGruntSoundClips, plateSoundClips;  ///< recipe paths
  ef::AudioSource* manSoundSource = nullptr;
  ef::AudioSource* ringFallSoundSource = nullptr;
  ef::AudioSource* levelCompleteSoundSource = nullptr;
  ef::AudioSource* ringSoundSource = nullptr;
  ef::Object* ArmsRest = nullptr;  ///< arms and bar at the chest (shown)
  ef::Object* ArmsLift = nullptr;  ///< arms lifting the bar (hidden)
  float trembleScale = 0.9f, twitchScale = 0.8f;      ///< x of bodyCrease, y of the biceps
  float minTremble = 0.8f, maxTremble = 1.0f;         ///< seconds per swing
  float resetDelay = 1.5f;  ///< scenario play: seconds from the clear to the restart

  /// Each biceps twitches in y, each at its own pace, without end.
  void bicepsMovement();
  /// Plays every sweat particle system.
  void sweatParticles();
  /// Grunts (a random clip), or falls silent when the last ring is about to go.
  void manGrunt();
  /// A random clang of plates.
  void ringSound();
  /// A ring was pressed: its clang and his grunt, unless both are already sounding.
  void RingPressed();
  /// A ring was let go; `pulledOff` when it had been moved off its place. Counts it, opens the
  /// next ring on its side, and ends the level with the sixth.
  void RingReleased(Level34WeightRing& ring, bool pulledOff);
  /// He lifts the bar. Ends the run once: the completion, or a restart in scenario play.
  void levelCleared();
  void ResetLevel() { ResetLevelWithAd(); }

  void awake() override;
  void start() override;
  void fields(ef::FieldVisitor& v) override;

 private:
  void playRandom(ef::AudioSource* source, const std::vector<ef::ClipRef>& clips);
  ef::Tween tween_;  // the trembling
  std::vector<ef::ClipRef> grunts_, plates_;
};

}  // namespace everyfix
