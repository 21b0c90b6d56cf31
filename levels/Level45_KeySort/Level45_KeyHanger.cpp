/*
 * Looks for the key nearest one hook's peg each frame and leaves the answer where the level's win
 * test reads it: `curKey` on the hook, `isPlaced` on the key. `lastKey` carries the match over to
 * the next frame, so sound and buzz mark an arrival rather than repeat. Once `isWin` is set the
 * search stops and these values stay put.
 */
#include "levels/Level45_KeySort/Level45_KeyHanger.h"

#include <limits>

#include "engine/fields.h"
#include "engine/physics.h"
#include "levels/Level45_KeySort/Level45_Key.h"
#include "levels/Level45_KeySort/Level45_KeySort.h"

namespace everyfix {

bool Level45_KeyHanger::Matches(const std::vector<int>& key, const std::vector<int>& hook) {
  if (key.size() < 2 || hook.size() < 2) return false;
  // Key {5, 3} fits hook {3, 5} through the second half; {3, 3} fails both halves.
  return (key[0] == hook[0] && key[1] == hook[1]) || (key[0] == hook[1] && key[1] == hook[0]);
}

void Level45_KeyHanger::update() {
  if (levelController && levelController->isWin) return;
  Search();
}

void Level45_KeyHanger::Search() {
  // 1.
  curKey = nearestKey();
  // 2.
  if (!curKey) {
    // Forgetting the match lets the same key chime again when it comes back.
    lastKey = nullptr;
    return;
  }
  // 3.
  if (Matches(curKey->Order, Order)) {
    curKey->isPlaced = true;
    if (curKey != lastKey) {
      if (levelController) levelController->PlayHangSound();
      Level::vibrate(VibrationType::success);
    }
    lastKey = curKey;
    return;
  }
  // A wrong key stays in `curKey`, so the hook counts as occupied while the win test fails on
  // `isPlaced`.
  curKey->isPlaced = false;
  lastKey = nullptr;
}

Level45_Key* Level45_KeyHanger::nearestKey() {
  auto* physics = ef::PhysicsSystem::of(scene());
  if (!physics) return nullptr;
  const ef::Vec2 at = object().position();
  const ef::QueryFilter filter{static_cast<uint32_t>(targetLayer)};
  Level45_Key* best = nullptr;
  float bestDistance = std::numeric_limits<float>::max();
  for (ef::Collider* c : physics->overlapCircle(at, kSearchRadius, filter)) {
    auto* key = c->object().getComponentInParent<Level45_Key>();
    if (!key) continue;
    // Strictly nearer only: ties keep the first found, so a tie is settled the same way each time.
    const float d = (key->position() - at).length();
    if (d < bestDistance) {
      best = key;
      bestDistance = d;
    }
  }
  return best;
}

void Level45_KeyHanger::fields(ef::FieldVisitor& v) {
  v.field("levelController", levelController);
  v.field("curKey", curKey);
  v.field("lastKey", lastKey);
  v.field("targetLayer", targetLayer);
  v.field("Order", Order);
}

EF_REGISTER_COMPONENT(Level45_KeyHanger);

}  // namespace everyfix
