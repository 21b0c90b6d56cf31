/*
 * Turns trigger contacts at the sharpener's mouth and blade into the steps of one pencil's trip in
 * and out. The mouth claims the pencil, the blade pins it and starts the level's sequence, and
 * that sequence unpins it and sets BackWard when it ends. From then on the mouth watches the tip,
 * and once that is out, a further contact or a BackWardFunc call ends the trip. Both triggers
 * share the level's two sharpening flags, which decide whether a contact counts.
 */
#include "levels/Level35_PencilSharpener/Level35_PencilDetector.h"

#include "engine/fields.h"
#include "levels/Level35_PencilSharpener/Level35_Pencil.h"
#include "levels/Level35_PencilSharpener/Level35_PencilSharpener.h"

namespace everyfix {

Level35_Pencil* pencilOf(ef::Collider& c) {
  ef::Object* o = c.gameObject();
  return o ? o->getComponentInParent<Level35_Pencil>() : nullptr;
}

// --- the mouth ------------------------------------------------------------------------------------

void Level35_PencilDetector::onTriggerEnter(ef::Collider& other) {
  Level35_Pencil* pencil = pencilOf(other);
  if (!pencil || !levelController) return;
  Level35_PencilSharpener& level = *levelController;
  if (!CheckBackWard) {
    if (level.isPencilSharpening || pencil->isSharp()) return;
    // Only the tip leads a pencil in: a body brushing past the mouth is not taken, and the tip
    // is what tells later whether the pencil has been drawn back out.
    if (!pencil->HeadObjCol || other.gameObject() != pencil->HeadObjCol) return;
    // Claiming the level here makes the check above turn away further pencils until letGo clears
    // the flag.
    level.isPencilSharpening = true;
    pencil->enterMouth();
    curPencil = pencil;
    curPencilHead = pencil->HeadObjCol;
  } else if (level.isPencilSharpeningAnimation && pencil == curPencil) {
    // Once the tip is out, contact by either of this pencil's colliders will do, not just the tip.
    letGo();
  }
}

void Level35_PencilDetector::update() {
  if (BackWard && curPencil) Check();
}

void Level35_PencilDetector::Check() {
  if (!curPencilHead) return;
  // Strictly greater, so a tip exactly level with the mouth is not out yet: with the mouth at x
  // 2.0, a tip at 2.0 waits and one at 2.1 flips the flags.
  if (curPencilHead->position().x > object().position().x) {
    BackWard = false;
    CheckBackWard = true;
  }
}

void Level35_PencilDetector::BackWardFunc() {
  if (CheckBackWard && curPencil && levelController && levelController->isPencilSharpening &&
      levelController->isPencilSharpeningAnimation)
    letGo();
}

// Expects levelController to be set, which both callers check. leaveMouth runs before
// ReleasePencilFully, which clears curPencil and may open the sorting phase.
void Level35_PencilDetector::letGo() {
  Level35_Pencil* pencil = curPencil;
  levelController->isPencilSharpening = false;
  if (pencil) pencil->leaveMouth();
  levelController->ReleasePencilFully();
}

void Level35_PencilDetector::fields(ef::FieldVisitor& v) {
  v.field("levelController", levelController);
  v.field("curPencil", curPencil);
  v.field("curPencilHead", curPencilHead);
  v.field("BackWard", BackWard);
  v.field("CheckBackWard", CheckBackWard);
}

// --- the blade ------------------------------------------------------------------------------------

void Level35_PencilDetectorStop::onTriggerEnter(ef::Collider& other) {
  Level35_Pencil* pencil = pencilOf(other);
  if (!pencil || !levelController) return;
  Level35_PencilSharpener& level = *levelController;
  // The animation flag stays set after the sequence ends, until the pencil is let go, so touching
  // the blade again on the way out starts no second run.
  if (!level.isPencilSharpening || level.isPencilSharpeningAnimation) return;
  // Only the pencil in the mouth reaches the blade; one lying across the sharpener does not.
  if (!level.detector || level.detector->curPencil != pencil) return;
  pencil->lockPosition = true;
  curPencil = pencil;
  level.isPencilSharpeningAnimation = true;
  level.StartSharpening(*pencil);
}

void Level35_PencilDetectorStop::DoReleasePencil() {
  if (curPencil) curPencil->lockPosition = false;
}

void Level35_PencilDetectorStop::fields(ef::FieldVisitor& v) {
  v.field("levelController", levelController);
  v.field("curPencil", curPencil);
}

EF_REGISTER_COMPONENT(Level35_PencilDetector);
EF_REGISTER_COMPONENT(Level35_PencilDetectorStop);

}  // namespace everyfix
