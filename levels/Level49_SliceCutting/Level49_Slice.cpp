/*
 * Carries out one slice's cut and reports its landing. Release reads the slice's place from the
 * level's cuttingOrder, starts the flight, and only then marks the slice cut and advances the
 * count; the Landed event later asks the level to check for the win.
 */
#include "levels/Level49_SliceCutting/Level49_Slice.h"

#include "engine/engine.h"
#include "engine/fields.h"
#include "levels/Level49_SliceCutting/Level49_SliceCutting.h"

namespace everyfix {

// The picture is needed before start: the design is chosen while the level is enabled.
void Level49_Slice::awake() {
  if (!myImage) myImage = object().getComponent<ef::Image>();
  Landed.subscribe([this] {
    if (levelController) levelController->CheckCondition();
  });
}

void Level49_Slice::Release() {
  if (isOk || !levelController) return;
  Level49_SliceCutting& level = *levelController;
  const auto place = static_cast<size_t>(level.cuttingOrder);
  ef::Object* spot = place < level.target.size() ? level.target[place] : nullptr;
  // Both bounds are included, so either picture is equally likely.
  const bool second = ef::Engine::current().random().range(0, 1) == 0;
  const ef::SpriteHandle& picture = second ? level.dropSprite2 : level.dropSprite1;
  // The order uses the count before it rises: the third slice gets 2 + cutSortingOrder. A refused
  // cut leaves isOk and the count untouched.
  if (!cutTo(spot ? spot->position() : object().position(), level.slideTime, picture,
             level.cuttingOrder + level.cutSortingOrder))
    return;
  isOk = true;
  level.PlaySliceCutSound();
  Level::vibrate(VibrationType::rigid);
  ++level.cuttingOrder;
}

void Level49_Slice::fields(ef::FieldVisitor& v) {
  v.field("levelController", levelController);
  v.field("myImage", myImage);
  v.field("isOk", isOk);
}

EF_REGISTER_COMPONENT(Level49_Slice);

}  // namespace everyfix
