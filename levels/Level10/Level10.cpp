/*
 * Runs the rules of a two-pan balance: which slot a weight takes, what each side weighs and how
 * far the beam leans. A move happens in two halves. On release, PlaceWeightOnBar or TakeWeightOff
 * updates parents, slot counts and the total of a side being left; when the slide completes, its
 * callback adds a landing weight, tilts the beam and compares the totals. In between, slides_ is
 * above zero and the weights' colliders are off, which keeps presses out while the state is half
 * updated.
 */
#include "levels/Level10/Level10.h"

#include "core/level_registry.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/tween.h"
#include "levels/Level10/Level10Weights.h"

namespace everyfix {

void Level10::start() {
  if (!isSimple()) ResetDesignEvent(1);
  // Both totals are indexed directly from here on, so a shorter list is padded with zeros first.
  if (weights.size() < 2) weights.resize(2, 0);
  DeActivateColliders();
  // The beam starts at the tilt of the starting totals, without a sound.
  dw = weights[0] - weights[1];
  dwp = static_cast<float>(dw) / (dw_max - dw_min);
  rot = dwp * dr_max;
  if (rod) rod->setLocalRotation(rot);
  levelPans();
}

bool Level10::PlaceWeightOnBar(Level10Weights* w, int targetPlacement) {
  // 1.
  canPlaceWeight = true;
  if (!w || (targetPlacement != 0 && targetPlacement != 1)) return canPlaceWeight = false;
  const int side = targetPlacement;
  // A side with every slot taken refuses the weight before anything changes.
  const bool ownSide = w->isPlacedOnBar && (side == 0 ? w->isPlacedOnLeftSide : w->isPlacedOnRightSide);
  // The index names the last filled slot, -1 for an empty row, so index + 1 is the next free one.
  // With four slots and an index of 3, 3 + 1 >= 4 refuses the drop; a null slot refuses it too.
  if (ownSide || index(side) + 1 >= static_cast<int>(row(side).size()) || !row(side)[index(side) + 1])
    return canPlaceWeight = false;
  // 2. Leaving a side lowers its total at once; the beam follows when the slide ends.
  if (w->isPlacedOnBar) {
    const int from = 1 - side;
    index(from) -= 1;
    weights[from] -= w->weight;
    w->isPlacedOnBar = w->isPlacedOnLeftSide = w->isPlacedOnRightSide = false;
  }
  // 3.
  setWeightColliders(false);
  // 4.
  w->is_dragable = false;
  index(side) += 1;
  ef::Object& o = w->object();
  // Changing parent before closeUp runs makes weightIn see the old slot as empty and the new one
  // as taken.
  o.setParent(row(side)[index(side)], true);
  ++slides_;
  ef::tween::localRotate(&o, 0, kPlaceTime);
  // The count goes down however the slide ends, so a slide cut short never locks the weights.
  ef::tween::localMove(&o, {0, 0}, kPlaceTime).onKill([this] { --slides_; }).onComplete([this, w, side] {
    // 4.1
    AddWeights(side, w->weight);
    // 4.2
    w->is_dragable = true;
    // The flags return only together with the total, so a later move subtracts a mass that has
    // really been added.
    w->isPlacedOnBar = true;
    w->isPlacedOnLeftSide = side == 0;
    w->isPlacedOnRightSide = side == 1;
    // 4.3
    if (weights[0] == weights[1]) LevelCleared();
    else setWeightColliders(true);
  });
  // 5. Right away, not after the slide: one pass per row.
  closeUp(leftWeightPos);
  closeUp(rightWeightPos);
  return true;
}

bool Level10::TakeWeightOff(Level10Weights* w) {
  canPlaceWeight = true;
  if (!w || !w->isPlacedOnBar || !w->homeParent) return canPlaceWeight = false;
  const int side = w->isPlacedOnLeftSide ? 0 : 1;
  index(side) -= 1;
  weights[side] -= w->weight;
  w->isPlacedOnBar = w->isPlacedOnLeftSide = w->isPlacedOnRightSide = false;
  setWeightColliders(false);
  w->is_dragable = false;
  ef::Object& o = w->object();
  o.setParent(w->homeParent, true);
  ++slides_;
  ef::tween::localRotate(&o, w->homeRotation, kPlaceTime);
  ef::tween::localMove(&o, w->homePosition, kPlaceTime).onKill([this] { --slides_; }).onComplete([this, w] {
    w->is_dragable = true;
    // The total already dropped at release, so the landing only needs the beam turned, not
    // AddWeights.
    tilt();
    // Taking a weight off can even the beam too.
    if (weights[0] == weights[1] && weights[0] > 0) LevelCleared();
    else setWeightColliders(true);
  });
  closeUp(leftWeightPos);
  closeUp(rightWeightPos);
  return true;
}

// One ascending pass closes a single gap: with slot 1 of four empty, the weight in 2 moves to 1,
// which empties 2 for the weight in 3. Rows must stay packed from slot 0, because placement trusts
// index + 1 to be free.
void Level10::closeUp(std::vector<ef::Object*>& slots) {
  for (size_t i = 0; i + 1 < slots.size(); ++i) {
    Level10Weights* next = weightIn(slots[i + 1]);
    if (!next || !slots[i] || weightIn(slots[i])) continue;
    next->object().setParent(slots[i], true);
    slideHome(next, kCloseUpTime);
  }
}

void Level10::slideHome(Level10Weights* w, float seconds) {
  ef::tween::localMove(&w->object(), {0, 0}, seconds);
}

void Level10::AddWeights(int w_side, int w) {
  if (w_side < 0 || w_side > 1) return;
  // 1.
  weights[w_side] += w;
  tilt();
}

// 2.-4. of a new total: the difference, the sounds, the beam's turn to the new angle.
void Level10::tilt() {
  dw = weights[0] - weights[1];
  // With the default range 12 - (-12) = 24 and dr_max 24, a difference of 5 gives 5 / 24 * 24 = 5
  // degrees. The result is not clamped, so 20 gives 20.
  dwp = static_cast<float>(dw) / (dw_max - dw_min);
  rot = dwp * dr_max;
  // 3.
  playOneOf(blockSound);
  playOneOf(rodSound);
  // 4. A new tilt replaces one still running and turns the short way from where the beam is.
  if (!rod) return;
  ef::tween::killAll(rod);
  ef::tween::localRotate(rod, rot, kTiltTime).onUpdate([this] { levelPans(); }).onComplete([this] { levelPans(); });
}

// In C++ -1 % 2 is -1, not 1, so testing for zero sends negative odd numbers left as well.
void Level10::AddDummy(int n) { AddWeights(n % 2 == 0 ? 1 : 0, 10); }

void Level10::ActivateColliders() {
  for (ef::Object* z : colliderObjects)
    if (z)
      if (auto* c = z->getComponent<ef::Collider>()) c->setEnabled(true);
}

void Level10::DeActivateColliders() {
  for (ef::Object* z : colliderObjects)
    if (z)
      if (auto* c = z->getComponent<ef::Collider>()) c->setEnabled(false);
}

void Level10::LevelCleared() {
  ef::Engine::log("LEVEL COMPLETE");
  DeActivateColliders();
  setWeightColliders(false);
  if (!markCleared()) return;
  if (!isSimple()) invoke("ResetLevel", resetDelay, [this] { ResetLevel(); });
}

void Level10::ResetLevel() { ResetLevelWithAd(); }

Level10Weights* Level10::weightIn(ef::Object* slot) {
  if (!slot) return nullptr;
  for (ef::Object* c : slot->children())
    if (auto* w = c->getComponent<Level10Weights>()) return w;
  return nullptr;
}

void Level10::levelPans() {
  for (ef::Object* p : pans)
    if (p) p->setRotation(0);
}

void Level10::setWeightColliders(bool on) {
  for (Level10Weights* w : allWeights)
    if (w) w->setColliderEnabled(on);
}

void Level10::playOneOf(const std::vector<ef::AudioSource*>& sources) {
  if (sources.empty()) return;
  // One source gives range(0, 0) and two or more give range(0, 1), so entries after the second are
  // never drawn.
  const int n = sources.size() < 2 ? 1 : 2;
  playSound(sources[ef::Engine::current().random().range(0, n - 1)]);
}

void Level10::fields(ef::FieldVisitor& v) {
  Level::fields(v);
  v.field("allWeights", allWeights);
  v.field("rod", rod);
  v.field("pans", pans);
  v.field("colliderObjects", colliderObjects);
  v.field("weights", weights);
  v.field("dw", dw);
  v.field("dwp", dwp);
  v.field("rot", rot);
  v.field("dw_max", dw_max);
  v.field("dw_min", dw_min);
  v.field("dr_max", dr_max);
  v.field("leftWeightIndex", leftWeightIndex);
  v.field("rightWeightIndex", rightWeightIndex);
  v.field("leftWeightPos", leftWeightPos);
  v.field("rightWeightPos", rightWeightPos);
  v.field("blockSound", blockSound);
  v.field("rodSound", rodSound);
  v.field("canPlaceWeight", canPlaceWeight);
  v.field("resetDelay", resetDelay);
}

EF_REGISTER_LEVEL(Level10);

}  // namespace everyfix
