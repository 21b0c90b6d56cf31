/*
 * Runs the slipper puzzle as two counters that the slippers themselves advance. Level21SlipperDrag
 * calls SlipperRemoved() for a drop on a mat and SlipperWorn() for a drop on a foot. The second
 * removal enables the foot colliders and frees both slippers; the second wearing ends the run. In
 * scenario play onEnable() first picks a design and swaps the pictures.
 */
#include "levels/Level21/Level21.h"

#include "core/level_registry.h"
#include "engine/fields.h"
#include "engine/physics.h"
#include "levels/Level21/Level21SlipperDrag.h"

namespace everyfix {

void Level21::onEnable() {
  // Once per visit: a restart builds the level afresh.
  if (isSimple() || design_ >= 0) return;
  ChangeShoes();
}

int Level21::ChangeShoes() {
  const int count = static_cast<int>(allSlipers.size());
  // Without sole pictures the design counter is left alone and design_ stays -1.
  if (count == 0) return -1;
  const int r = GetRandomNumber(0, count);
  // A counter saved by a build with more designs must not index past the lists.
  design_ = r >= 0 && r < count ? r : 0;
  ResetDesignEvent(design_);
  setAll(slipers, allSlipers, design_);
  setAll(slipersUper, allSlipersUpers, design_);
  setAll(foot, allFoots, design_);
  return design_;
}

void Level21::setAll(const std::vector<ef::SpriteRenderer*>& pictures, const std::vector<ef::SpriteHandle>& designs,
                     int design) {
  // A list shorter than allSlipers leaves its pictures as they are.
  if (design < 0 || design >= static_cast<int>(designs.size())) return;
  for (ef::SpriteRenderer* p : pictures)
    if (p) p->setSprite(designs[design]);
}

void Level21::SlipperRemoved() {
  ++removedSlippers;
  if (removedSlippers != kSlippers) return;
  for (ef::Object* spot : slipperPos)
    if (auto* box = spot ? spot->getComponent<ef::BoxCollider>() : nullptr) box->setEnabled(true);
  for (Level21SlipperDrag* s : slippers)
    if (s) s->makeDraggable();
}

void Level21::SlipperWorn() {
  ++wearSlippers;
  if (wearSlippers > 1) levelCleared();
}

void Level21::levelCleared() {
  // The main sequence's completion is run by markCleared() itself.
  if (!markCleared() || isSimple()) return;
  // Counted from the last drop, not from its arrival: by default the slide (0.5 s) is over well
  // before the restart (1.5 s).
  invoke("ResetLevel", resetDelay, [this] { ResetLevel(); });
}

void Level21::fields(ef::FieldVisitor& v) {
  Level::fields(v);
  v.field("slippers", slippers);
  v.field("slipperPos", slipperPos);
  v.field("removedSlippers", removedSlippers);
  v.field("wearSlippers", wearSlippers);
  v.field("slipers", slipers);
  v.field("slipersUper", slipersUper);
  v.field("foot", foot);
  ef::spriteListField(v, "allSlipers", allSlipers);
  ef::spriteListField(v, "allSlipersUpers", allSlipersUpers);
  ef::spriteListField(v, "allFoots", allFoots);
  v.field("resetDelay", resetDelay);
}

EF_REGISTER_LEVEL(Level21);

}  // namespace everyfix
