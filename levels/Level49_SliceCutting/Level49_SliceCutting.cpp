/*
 * Keeps the cutting order that the knife and slices share, and decides when the run ends. A
 * finished stroke calls CutNext, the slice's Release advances cuttingOrder, and each landing leads
 * to CheckCondition. The last landing sets isWin, which also stops the knife from taking presses.
 */
#include "levels/Level49_SliceCutting/Level49_SliceCutting.h"

#include "core/level_registry.h"
#include "engine/camera.h"
#include "engine/fields.h"
#include "levels/Level49_SliceCutting/Level49_Knife.h"
#include "levels/Level49_SliceCutting/Level49_Slice.h"

namespace everyfix {

void Level49_SliceCutting::onEnable() {
  // Once per visit: a restart builds the level afresh.
  if (isSimple() || design_ >= 0) return;
  ChangeVeg();
}

void Level49_SliceCutting::start() {
  // Silenced before it starts, so the loop is not heard until SetSawing raises the volume.
  if (cuttingAudio) cuttingAudio->setVolume(0);
  playSound(cuttingAudio);
}

// A negative result from nextDesign leaves the pictures and design_ as they are. Both cut pictures
// become the same sprite, so the slice's random pick makes no visible difference in scenario play.
int Level49_SliceCutting::ChangeVeg() {
  const int d = nextDesign(static_cast<int>(fullSprite.size()));
  if (d < 0) return d;
  design_ = d;
  const auto at = static_cast<size_t>(d);
  for (Level49_Slice* s : allSlices)
    if (s) s->setPicture(fullSprite[at]);
  if (at < dropSprite.size()) dropSprite1 = dropSprite2 = dropSprite[at];
  return d;
}

void Level49_SliceCutting::CutNext() {
  if (!slicesRemain()) return;
  if (Level49_Slice* slice = allSlices[static_cast<size_t>(cuttingOrder)]) slice->Release();
}

void Level49_SliceCutting::SortKnife() {
  if (!_Knife || !slicesRemain()) return;
  Level49_Slice* next = allSlices[static_cast<size_t>(cuttingOrder)];
  auto* knifeCanvas = _Knife->object().getComponent<ef::Canvas>();
  // Recomputed for each slice: if the next one draws at order 4, the knife goes to 3.
  if (knifeCanvas && next) knifeCanvas->sortingOrder = next->drawOrder() - 1;
}

void Level49_SliceCutting::CheckCondition() {
  // isWin keeps repeated calls from clearing the level again.
  if (isWin || !ef::CutPiece::allLanded(allSlices)) return;
  isWin = true;
  levelCleared();
}

void Level49_SliceCutting::SetSawing(bool on) {
  if (!cuttingAudio) return;
  cuttingAudio->setVolume(on ? 1.0f : 0.0f);
  // Sounds switched on during play: the loop starts where it was never started.
  if (on && !cuttingAudio->isPlaying()) playSound(cuttingAudio);
}

void Level49_SliceCutting::levelCleared() {
  // The main sequence's completion is run by markCleared() itself.
  if (!markCleared() || isSimple()) return;
  // Only scenario play gets here, and only when markCleared() accepts the clear, so one restart is
  // scheduled per run.
  invoke("ResetLevel", resetDelay, [this] { ResetLevel(); });
}

// design_ is not listed here, so it is not among the fields a visitor sees.
void Level49_SliceCutting::fields(ef::FieldVisitor& v) {
  Level::fields(v);
  v.field("_Knife", _Knife);
  v.field("isWin", isWin);
  v.field("allSlices", allSlices);
  v.field("cuttingOrder", cuttingOrder);
  v.field("target", target);
  v.field("vegCutAudio", vegCutAudio);
  v.field("cuttingAudio", cuttingAudio);
  ef::spriteListField(v, "fullSprite", fullSprite);
  ef::spriteListField(v, "dropSprite", dropSprite);
  ef::spriteField(v, "dropSprite1", dropSprite1);
  ef::spriteField(v, "dropSprite2", dropSprite2);
  v.field("cutSortingOrder", cutSortingOrder);
  v.field("slideTime", slideTime);
  v.field("resetDelay", resetDelay);
}

EF_REGISTER_LEVEL(Level49_SliceCutting);

}  // namespace everyfix
