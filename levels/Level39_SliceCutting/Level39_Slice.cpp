#include "levels/Level39_SliceCutting/Level39_Slice.h"

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/tween.h"
#include "levels/Level39_SliceCutting/Level39_SliceCutting.h"

namespace everyfix {

// The picture is needed before start: the design is chosen while the level is enabled.
void Level39_Slice::awake() {
  if (!myImage) myImage = object().getComponent<ef::Image>();
}

void Level39_Slice::setPicture(const ef::SpriteHandle& picture) {
  if (myImage && picture) myImage->sprite = picture;
}

void Level39_Slice::Release() {
  if (isOk || !levelController) return;
  Level39_SliceCutting& level = *levelController;
  isOk = true;
  level.PlaySliceCutSound();
  Level::vibrate(VibrationType::rigid);
  auto& random = ef::Engine::current().random();
  setPicture(random.range(0, 1) == 0 ? level.dropSprite1 : level.dropSprite2);
  if (auto* canvas = object().getComponent<ef::Canvas>()) canvas->sortingOrder = level.cuttingOrder + level.cutSortingOrder;
  ef::Vec2 to = level.target1 ? level.target1->position() : object().position();
  if (level.target1 && level.target2) to.x = random.range(level.target1->position().x, level.target2->position().x);
  ef::tween::move(&object(), to, level.slideTime).ease(ef::Ease::Linear).onComplete([this] {
    landed_ = true;
    if (levelController) levelController->CheckCondition();
  });
}

void Level39_Slice::fields(ef::FieldVisitor& v) {
  v.field("levelController", levelController);
  v.field("myImage", myImage);
  v.field("isOk", isOk);
}

EF_REGISTER_COMPONENT(Level39_Slice);

}  // namespace everyfix
