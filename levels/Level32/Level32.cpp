/*
 * Outside the simple arrangement, start puts one shared design index on all five renderers. The
 * cradle calls levelCleared when the baby sleeps, and from there the arrangement decides whether
 * the clearing itself is delayed or only the restart after it.
 */
#include "levels/Level32/Level32.h"

#include "core/level_registry.h"
#include "engine/fields.h"

namespace everyfix {

void Level32::start() {
  if (!isSimple()) ChangeCradles();
}

void Level32::ChangeCradles() {
  const int design = nextDesign(static_cast<int>(allCradle.size()));
  auto show = [design](ef::SpriteRenderer* r, const std::vector<ef::SpriteHandle>& pictures) {
    // The index is drawn from the size of allCradle, so a shorter list or a missing renderer
    // simply keeps its present picture.
    if (r && design >= 0 && design < static_cast<int>(pictures.size())) r->setSprite(pictures[design]);
  };
  show(cradle, allCradle);
  show(cradleChild, allCradleChild);
  show(cradleInner, allCradleInner);
  show(cryFace, allCryFace);
  show(happyFaceFace, allHappyFaceFace);
}

void Level32::levelCleared() {
  // A separate flag is needed because the simple branch records the clearing only after
  // completeDelay; a second call in between would schedule it twice.
  if (clearing_) return;
  clearing_ = true;
  if (isSimple()) {
    invoke("ShowLevelCompleteDialogue", completeDelay, [this] { markCleared(); });
  } else {
    markCleared();  // recorded now; the level starts over once the lullaby has played a while
    invoke("ResetLevel", resetDelay, [this] { ResetLevel(); });
  }
}

void Level32::ResetLevel() { ResetLevelWithAd(); }

void Level32::fields(ef::FieldVisitor& v) {
  Level::fields(v);
  v.field("cradle", cradle);
  v.field("cradleChild", cradleChild);
  v.field("cradleInner", cradleInner);
  v.field("cryFace", cryFace);
  v.field("happyFaceFace", happyFaceFace);
  ef::spriteListField(v, "allCradle", allCradle);
  ef::spriteListField(v, "allCradleChild", allCradleChild);
  ef::spriteListField(v, "allCradleInner", allCradleInner);
  ef::spriteListField(v, "allCryFace", allCryFace);
  ef::spriteListField(v, "allHappyFaceFace", allHappyFaceFace);
  v.field("completeDelay", completeDelay);
  v.field("resetDelay", resetDelay);
}

EF_REGISTER_LEVEL(Level32);

}  // namespace everyfix
