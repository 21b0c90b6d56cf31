/*
 * Runs the key board's rules: it sets which physics layers collide, tests for the win each frame
 * and starts the ending. The test only reads what the hooks' searches and the keys' presses have
 * written to `curKey` and `isPlaced`. `isWin` is shared with hooks and keys, which stop searching
 * and taking presses once it is set. Layer changes made in `awake` are recorded and undone in
 * `onDestroy`.
 */
#include "levels/Level45_KeySort/Level45_KeySort.h"

#include "core/level_registry.h"
#include "engine/camera.h"
#include "engine/fields.h"
#include "engine/physics.h"
#include "levels/Level45_KeySort/Level45_Key.h"
#include "levels/Level45_KeySort/Level45_KeyHanger.h"

namespace everyfix {

void Level45_KeySort::awake() {
  separateLayers(ringLayer, ringLayer);
  separateLayers(ringLayer, shaftLayer);
  separateLayers(shaftLayer, shaftLayer);
  separateLayers(shaftLayer, hookLayer);
}

// The collision matrix belongs to the physics system, not to this level, so without this the next
// level would inherit the changes.
void Level45_KeySort::onDestroy() {
  auto* physics = ef::PhysicsSystem::of(scene());
  if (!physics) return;
  for (const LayerPair& p : changedLayers_) physics->layers().setCollides(p.a, p.b, p.collided);
  changedLayers_.clear();
}

void Level45_KeySort::separateLayers(int a, int b) {
  auto* physics = ef::PhysicsSystem::of(scene());
  if (!physics) return;
  // The old setting must be read before the next line overwrites it.
  changedLayers_.push_back({a, b, physics->layers().collides(a, b)});
  physics->layers().setCollides(a, b, false);
}

void Level45_KeySort::start() {
  if (!isSimple()) ResetDesignEvent(1);  // one design only
}

void Level45_KeySort::update() {
  if (!isWin) CheckCondition();
}

void Level45_KeySort::CheckCondition() {
  // Empty lists would pass both loops below and win at once.
  if (keysHanger.empty() || keys.empty()) return;
  // 1. Every hook holds some key.
  for (Level45_KeyHanger* h : keysHanger)
    if (!h || !h->curKey) return;
  // 2. Every key hangs on its own hook.
  for (Level45_Key* k : keys)
    if (!k || !k->isPlaced) return;
  // 3.
  isWin = true;
  // `isWin` is already set here, so `update` does not run the test again.
  levelCleared();
}

// Main sequence: the completion dialogue at once (markCleared runs it). Scenario play: the
// success is only recorded, and the level starts over after resetDelay.
void Level45_KeySort::levelCleared() {
  if (!markCleared()) return;
  if (!isSimple()) invoke("ResetLevel", resetDelay, [this] { ResetLevel(); });
}

void Level45_KeySort::ResetLevel() { ResetLevelWithAd(); }

void Level45_KeySort::PlayPickSound() { playSound(keyPickAudio); }
void Level45_KeySort::PlayDropSound() { playSound(keyDropAudio); }
void Level45_KeySort::PlayHangSound() { playSound(keyHangAudio); }

// With a root order of 5, a held key's shadow (16) is drawn at 21; without a root canvas the base
// is 0.
int Level45_KeySort::sortingBase() const {
  const ef::Canvas* root = ef::Canvas::rootOf(object());
  return root ? root->sortingOrder : 0;
}

void Level45_KeySort::fields(ef::FieldVisitor& v) {
  Level::fields(v);
  v.field("isWin", isWin);
  v.field("keys", keys);
  v.field("keysHanger", keysHanger);
  v.field("keyPickAudio", keyPickAudio);
  v.field("keyDropAudio", keyDropAudio);
  v.field("keyHangAudio", keyHangAudio);
  v.field("resetDelay", resetDelay);
  v.field("ringLayer", ringLayer);
  v.field("shaftLayer", shaftLayer);
  v.field("hookLayer", hookLayer);
}

EF_REGISTER_LEVEL(Level45_KeySort);

}  // namespace everyfix
