/*
 * Cuts one slice loose on the level's order and tells the level when it lands. Landing spot,
 * pictures, timing and draw order are read from the level at the moment of the cut.
 */
#include "levels/Level39_SliceCutting/Level39_Slice.h"

#include "engine/engine.h"
#include "engine/fields.h"
#include "levels/Level39_SliceCutting/Level39_SliceCutting.h"

namespace everyfix {

// The picture is needed before start: the design is chosen while the level is enabled.
void Level39_Slice::awake() {
  if (!myImage) myImage = object().getComponent<ef::Image>();
  Landed.subscribe([this] {
    if (levelController) levelController->CheckCondition();
  });
}

void Level39_Slice::Release() {
  // `isOk` makes the cut happen once; it is set only after cutTo() accepts, so a refused cut makes
  // no sound or knock.
  if (isOk || !levelController) return;
  Level39_SliceCutting& level = *levelController;
  auto& random = ef::Engine::current().random();
  ef::Vec2 to = level.target1 ? level.target1->position() : object().position();
  // With `target2` missing the slice lands exactly on `target1`; with `target1` missing it stays
  // where it is.
  if (level.target1 && level.target2) to.x = random.range(level.target1->position().x, level.target2->position().x);
  const ef::SpriteHandle& picture = random.range(0, 1) == 0 ? level.dropSprite1 : level.dropSprite2;
  // CutNext() raises `cuttingOrder` only after this call, so with the default 24 the third slice
  // gets 2 + 24 = 26, and later cuts lie above earlier ones.
  if (!cutTo(to, level.slideTime, picture, level.cuttingOrder + level.cutSortingOrder)) return;
  isOk = true;
  level.PlaySliceCutSound();
  Level::vibrate(VibrationType::rigid);
}

void Level39_Slice::fields(ef::FieldVisitor& v) {
  v.field("levelController", levelController);
  v.field("myImage", myImage);
  v.field("isOk", isOk);
}

EF_REGISTER_COMPONENT(Level39_Slice);

}  // namespace everyfix
