/*
 * Keeps the chopping in step through `cuttingOrder`, which picks the slice to cut, the knife's
 * canvas order and the cut slice's own order. The knife calls CutNext(), which releases a slice;
 * that slice's landing calls CheckCondition(), and the last landing leads to levelCleared().
 */
#include "levels/Level39_SliceCutting/Level39_SliceCutting.h"

#include "core/level_registry.h"
#include "engine/camera.h"
#include "engine/fields.h"
#include "levels/Level39_SliceCutting/Level39_Knife.h"
#include "levels/Level39_SliceCutting/Level39_Slice.h"

namespace everyfix {

void Level39_SliceCutting::onEnable() {
  // Once per visit: a restart builds the level afresh.
  if (isSimple() || design_ >= 0) return;
  ChangeVeg();
}

int Level39_SliceCutting::ChangeVeg() {
  // A negative result changes nothing, so the slices keep their pictures and `design_` stays as it
  // was.
  const int d = nextDesign(static_cast<int>(topSprite.size()));
  if (d < 0) return d;
  design_ = d;
  const auto at = static_cast<size_t>(d);
  for (size_t i = 0; i < allSlices.size(); ++i) {
    const auto& pictures = i == 0 ? topSprite : fullSprite;
    if (allSlices[i] && at < pictures.size()) allSlices[i]->setPicture(pictures[at]);
  }
  // Both pictures are set alike, so the random choice in Release() cannot show another vegetable's
  // cut.
  if (at < dropSprite.size()) dropSprite1 = dropSprite2 = dropSprite[at];
  return d;
}

void Level39_SliceCutting::CutNext() {
  if (cuttingOrder < 0 || cuttingOrder >= static_cast<int>(allSlices.size())) return;
  if (Level39_Slice* slice = allSlices[static_cast<size_t>(cuttingOrder)]) slice->Release();
  // Must follow Release(), which reads the old value for its draw order. The knife is not sorted
  // again here: it keeps its place until it is rearmed or pressed.
  ++cuttingOrder;
}

void Level39_SliceCutting::SortKnife() {
  // After the last cut the index equals the slice count, and the knife keeps its last order.
  if (!_Knife || cuttingOrder < 0 || cuttingOrder >= static_cast<int>(allSlices.size())) return;
  Level39_Slice* next = allSlices[static_cast<size_t>(cuttingOrder)];
  auto* knifeCanvas = _Knife->object().getComponent<ef::Canvas>();
  // If the next slice has order 3, the knife gets 2.
  if (knifeCanvas && next) knifeCanvas->sortingOrder = next->drawOrder() - 1;
}

void Level39_SliceCutting::CheckCondition() {
  // Slices can still be sliding when the last one is cut, so every landing asks about all of them.
  // `isWin` also makes the knife refuse further presses.
  if (isWin || !ef::CutPiece::allLanded(allSlices)) return;
  isWin = true;
  levelCleared();
}

// markCleared() stands first in the condition because both modes need it; with isSimple() first,
// the short circuit would skip it in the main sequence.
void Level39_SliceCutting::levelCleared() {
  // The main sequence's completion is run by markCleared() itself.
  if (!markCleared() || isSimple()) return;
  invoke("ResetLevel", resetDelay, [this] { ResetLevel(); });
}

void Level39_SliceCutting::fields(ef::FieldVisitor& v) {
  Level::fields(v);
  v.field("_Knife", _Knife);
  v.field("isWin", isWin);
  ef::spriteField(v, "dropSprite1", dropSprite1);
  ef::spriteField(v, "dropSprite2", dropSprite2);
  v.field("allSlices", allSlices);
  v.field("cuttingOrder", cuttingOrder);
  v.field("target1", target1);
  v.field("target2", target2);
  v.field("vegCutAudio", vegCutAudio);
  ef::spriteListField(v, "topSprite", topSprite);
  ef::spriteListField(v, "fullSprite", fullSprite);
  ef::spriteListField(v, "dropSprite", dropSprite);
  v.field("cutSortingOrder", cutSortingOrder);
  v.field("slideTime", slideTime);
  v.field("resetDelay", resetDelay);
}

EF_REGISTER_LEVEL(Level39_SliceCutting);

}  // namespace everyfix
