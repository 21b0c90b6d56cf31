/*
 * Runs the stone throwing, the win check and the shelf shuffle. Awake captures the stone pattern
 * and switches off the broken layer's collisions, and onDestroy puts the saved flags back. Each
 * update polls the pots' allDrop flags first and only then looks for a tap on empty space. Pieces
 * call ThrowStone themselves and hang their breaking on the tween it returns, so a piece can still
 * be hit after isWin has stopped the polling and the empty throws.
 */
#include "levels/Level31_SmashPlates/Level31_SmashPlates.h"

#include <climits>

#include "core/level_registry.h"
#include "engine/asset_path.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/input.h"
#include "engine/physics.h"
#include "engine/store.h"
#include "levels/Level31_SmashPlates/Level31_Pot.h"

namespace everyfix {

void Level31_SmashPlates::awake() {
  prepareBrokenLayer();
  if (Stone) {
    try {
      stoneTemplate_ = ef::SceneFile::capture(*Stone);
      hasStoneTemplate_ = true;
    } catch (const ef::SceneFileError& e) {
      ef::logLine(std::string("Level31_SmashPlates: the stone cannot be copied: ") + e.what());
    }
    // The pattern is hidden even when the capture failed; hasStoneTemplate_ then stays false and
    // ThrowStone returns an empty tween.
    Stone->setActive(false);
  }
}

void Level31_SmashPlates::prepareBrokenLayer() {
  auto* physics = ef::PhysicsSystem::of(scene());
  if (!physics) return;
  ef::LayerTable& layers = physics->layers();
  brokenLayer_ = layers.index(kBrokenLayer);
  // Only an unnamed slot inside the table takes the name, so no other layer loses its own.
  // Otherwise brokenLayer_ stays -1 and no collision flag is touched.
  if (brokenLayer_ < 0 && potLayer >= 0 && potLayer < ef::LayerTable::kCount && layers.name(potLayer).empty()) {
    layers.setName(potLayer, kBrokenLayer);
    namedLayer_ = true;
    brokenLayer_ = potLayer;
  }
  if (brokenLayer_ < 0) return;
  // Broken pieces meet nothing: not the pots still standing, not each other (a pot falling apart
  // turns all its touching pieces loose at once), not the shelves.
  layerCollided_.assign(ef::LayerTable::kCount, false);
  for (int l = 0; l < ef::LayerTable::kCount; ++l) {
    // Each flag is saved just before it is cleared, because onDestroy restores from this list.
    layerCollided_[l] = layers.collides(brokenLayer_, l);
    layers.setCollides(brokenLayer_, l, false);
  }
}

void Level31_SmashPlates::onDestroy() {
  auto* physics = ef::PhysicsSystem::of(scene());
  if (!physics || brokenLayer_ < 0) return;
  ef::LayerTable& layers = physics->layers();
  for (int l = 0; l < static_cast<int>(layerCollided_.size()); ++l) layers.setCollides(brokenLayer_, l, layerCollided_[l]);
  // The name is removed only if this level gave it; a layer that was already called that keeps it.
  if (namedLayer_) layers.setName(brokenLayer_, "");
  brokenLayer_ = -1;
}

void Level31_SmashPlates::onEnable() {
  if (!isSimple()) ChangePositions();
}

int Level31_SmashPlates::ShuffledPosition(int a, int j, int lines) {
  if (lines <= 0) return 0;
  const int start = ((a % lines) + lines) % lines;  // a saved value gone negative counts from 0 up
  return (start + j) % lines;
}

void Level31_SmashPlates::ChangePositions() {
  lines_Pos.clear();
  // All positions are read before any line moves, or a later line could pick up one already
  // changed. A null line stores a zero vector to keep the indexes matched.
  for (ef::Object* line : Lines) lines_Pos.push_back(line ? line->localPosition() : ef::Vec2{});
  const int a = ef::Prefs::getInt(kShuffleKey, 0);
  // The count starts again at 0 after INT_MAX, since adding one there would overflow.
  ef::Prefs::setInt(kShuffleKey, a < INT_MAX ? a + 1 : 0);
  const int n = static_cast<int>(Lines.size());
  for (int j = 0; j < n; ++j)
    if (Lines[j]) Lines[j]->setLocalPosition(lines_Pos[ShuffledPosition(a, j, n)]);
  ResetDesignEvent(1);
}

void Level31_SmashPlates::update() {
  if (isWin) return;
  CheckCondition();
  // Checked again because CheckCondition may just have set it: a tap in the winning frame throws
  // nothing.
  if (isWin) return;
  // A tap on nothing throws a stone at nothing. Taps over the interface are not the level's.
  if (!ef::Input::pointerDown() || ef::Input::isPointerOverInterface()) return;
  const ef::Vec2 at = ef::Input::pointerWorld();
  auto* physics = ef::PhysicsSystem::of(scene());
  // Whatever collider lies under the tap owns it. A piece throws from its own pointer handler, so
  // throwing here as well would make two stones.
  if (physics && !physics->overlapPoint(at).empty()) return;
  ThrowStone(at);
}

void Level31_SmashPlates::CheckCondition() {
  // Without the empty test, a level with no pots would pass the loop below and be won at once.
  if (isWin || allPots.empty()) return;
  for (Level31_Pot* pot : allPots)
    if (pot && !pot->allDrop) return;
  isWin = true;
  levelCleared();
}

void Level31_SmashPlates::levelCleared() {
  if (!markCleared()) return;
  if (!isSimple()) invoke("ResetLevel", kResetDelay, [this] { ResetLevel(); });
}

ef::Tween Level31_SmashPlates::ThrowStone(ef::Vec2 at) {
  if (!hasStoneTemplate_ || !StoneParent) return {};
  ef::Object* stone = nullptr;
  try {
    stone = ef::instantiate(scene(), stoneTemplate_, StoneParent, ef::assetRoot());
  } catch (const ef::SceneFileError& e) {
    ef::logLine(std::string("Level31_SmashPlates: no stone: ") + e.what());
    return {};
  }
  stone->setActive(true);
  stone->setPosition(StoneParent->position());
  stone->setRotation(0);
  stone->setLocalScale({1, 1});
  // It flies into the scene: smaller all the way, most of the way at once.
  ef::tween::scale(stone, 0.25f, fireTime).ease(ef::Ease::Linear).delay(kStoneDelay);
  ef::Tween flight = ef::tween::move(stone, at, fireTime).ease(ef::Ease::OutExpo).delay(kStoneDelay);
  PlayThrowSound();
  // The stone must outlive its flight, or the landing would never be reported. With fireTime 1 it
  // lands at 1.05 s and is destroyed at 1.25 s.
  scene().destroy(stone, fireTime * 1.2f + kStoneDelay);
  return flight;
}

int Level31_SmashPlates::stonesInFlight() const {
  if (!StoneParent) return 0;
  int n = 0;
  for (ef::Object* o : StoneParent->children())
    if (!o->destroying()) ++n;
  return n;
}

void Level31_SmashPlates::PlayThrowSound() { playSound(throwAudio); }

void Level31_SmashPlates::PlaySmashSound() {
  if (!canPlaySounds() || smashAudio.empty()) return;
  // Counted before the pick, so three sounds starting from 0 play as indexes 1, 2, 0. The count
  // stands still while sounds are off.
  ++smash;
  playSound(smashAudio[static_cast<size_t>(smash) % smashAudio.size()]);
}

void Level31_SmashPlates::fields(ef::FieldVisitor& v) {
  Level::fields(v);
  v.field("isWin", isWin);
  v.field("Stone", Stone);
  v.field("StoneParent", StoneParent);
  v.field("fireTime", fireTime);
  v.field("allPots", allPots);
  v.field("throwAudio", throwAudio);
  v.field("smashAudio", smashAudio);
  v.field("smash", smash);
  v.field("Lines", Lines);
  v.field("lines_Pos", lines_Pos);
  v.field("potLayer", potLayer);
  v.field("fallOutY", fallOutY);
}

EF_REGISTER_LEVEL(Level31_SmashPlates);

}  // namespace everyfix
