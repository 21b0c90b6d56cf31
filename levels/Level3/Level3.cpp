#include "levels/Level3/Level3.h"

#include "core/level_registry.h"
#include "engine/fields.h"
#include "engine/store.h"

namespace everyfix {

void Level3::onEnable() {
  // Once per visit: the level is enabled when it is built, and a restart builds it afresh.
  if (isSimple() || designsShown_) return;
  designsShown_ = true;
  ChangeNails();
}

void Level3::ChangeNails() {
  const int count = static_cast<int>(allNailCapsSprites.size());
  int a = ef::Prefs::getInt(kLastNailKey, 0);
  // A stored value from a build with more designs (or a hand-edited store) would index past the
  // lists: start the cycle again instead.
  if (a < 0 || (count > 0 && a >= count)) a = 0;
  showDesign(0, a);
  ResetDesignEvent(a);
  const int b = count == 0 ? a + 1 : (a + 1) % count;
  showDesign(1, b);
  ef::Prefs::setInt(kLastNailKey, b);
}

void Level3::showDesign(size_t nail, int design) {
  if (design < 0) return;
  const auto d = static_cast<size_t>(design);
  if (nail < allNails.size() && allNails[nail] && d < allNailsSprites.size())
    allNails[nail]->setSprite(allNailsSprites[d]);
  if (nail < allNailCaps.size() && allNailCaps[nail] && d < allNailCapsSprites.size())
    allNailCaps[nail]->setSprite(allNailCapsSprites[d]);
}

void Level3::fields(ef::FieldVisitor& v) {
  Level::fields(v);
  v.field("allNails", allNails);
  v.field("allNailCaps", allNailCaps);
  ef::spriteListField(v, "allNailsSprites", allNailsSprites);
  ef::spriteListField(v, "allNailCapsSprites", allNailCapsSprites);
}

EF_REGISTER_LEVEL(Level3);

}  // namespace everyfix
