#include "levels/Level37/Level37.h"

#include "core/level_registry.h"
#include "engine/fields.h"
#include "levels/Level37/Level37MinceHandle.h"

namespace everyfix {

void Level37::onEnable() {
  // Once per visit: the level is enabled when it is built, and a restart builds it afresh.
  if (isSimple() || design_ >= 0) return;
  ChangeMeat();
}

int Level37::ChangeMeat() {
  const int count = static_cast<int>(allMeatPieces.size());
  if (count == 0) return -1;
  const int r = GetRandomNumber(0, count);
  // A saved counter from a build with more designs must not index past the lists.
  design_ = r >= 0 && r < count ? r : 0;
  ResetDesignEvent(design_);
  for (ef::Object* meat : allMeatPieces)
    if (meat) meat->setActive(false);
  if (allMeatPieces[design_]) allMeatPieces[design_]->setActive(true);
  if (design_ < static_cast<int>(allMincesSprites.size()))
    for (ef::SpriteRenderer* mince : allMinces)
      if (mince) mince->setSprite(allMincesSprites[design_]);
  // The pictures in and over the funnel stay hidden until the meat drops in; they only move to
  // the front, where the drop looks for them.
  showFirst(allMeatPieces, design_, true);
  showFirst(allMeatPiecesInMachine, design_, false);
  showFirst(allMeatPiecesInMachinePos, design_, false);
  return design_;
}

void Level37::showFirst(const std::vector<ef::Object*>& list, int design, bool shown) {
  if (design < 0 || design >= static_cast<int>(list.size()) || !list[design]) return;
  list[design]->setAsFirstSibling();
  list[design]->setActive(shown);
}

void Level37::MeatPlacedInMachine() {
  if (handle) handle->is_dragable = true;
}

void Level37::levelCleared() {
  if (!markCleared()) return;
  // The simple arrangement's completion sequence is run by markCleared() itself.
  if (isSimple()) return;
  invoke("ResetLevel", resetDelay, [this] { ResetLevel(); });
}

void Level37::fields(ef::FieldVisitor& v) {
  Level::fields(v);
  v.field("handle", handle);
  v.field("allMeatPieces", allMeatPieces);
  v.field("allMeatPiecesInMachine", allMeatPiecesInMachine);
  v.field("allMeatPiecesInMachinePos", allMeatPiecesInMachinePos);
  v.field("allMinces", allMinces);
  ef::spriteListField(v, "allMincesSprites", allMincesSprites);
  v.field("resetDelay", resetDelay);
}

EF_REGISTER_LEVEL(Level37);

}  // namespace everyfix
