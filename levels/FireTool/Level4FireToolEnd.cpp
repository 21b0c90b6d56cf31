#include "levels/FireTool/Level4FireToolEnd.h"

#include "core/level_registry.h"
#include "engine/fields.h"
#include "levels/FireTool/Level4FireTool.h"

namespace everyfix {

Level* Level4FireToolEnd::level() const { return object().getComponent<Level>(); }

void Level4FireToolEnd::onEnable() {
  // Once per visit: a restart builds the level afresh, and a second design step would skip one.
  if (!designShown_) {
    designShown_ = true;
    if (!Level::isSimple()) ChangeBoard();
  }
  if (started_) listen();
}

void Level4FireToolEnd::start() {
  started_ = true;
  listen();
}

void Level4FireToolEnd::onDisable() { progress_.stop(); }
void Level4FireToolEnd::onDestroy() { progress_.stop(); }

void Level4FireToolEnd::listen() { progress_.listen(_scratchCard, [this](float f) { OnCompleteBurn(f); }); }

void Level4FireToolEnd::ChangeBoard() {
  Level* l = level();
  if (!l) return;
  const int r = l->nextDesign(static_cast<int>(allWoods.size()));
  if (r < 0) return;
  const auto d = static_cast<size_t>(r);
  if (wood && allWoods[d]) wood->setSprite(allWoods[d]);
  if (_scratchCard && d < allPaints.size() && allPaints[d]) _scratchCard->setSprite(allPaints[d]);
}

void Level4FireToolEnd::OnCompleteBurn(float progress) {
  if (progress < completeAt || isBurnCompleted) return;
  isBurnCompleted = true;  // first: the fill below reports once more
  if (fireTool) {
    fireTool->is_dragable = false;
    fireTool->is_allowed_to_return = false;
    fireTool->stopAll();
  }
  if (_scratchCard) _scratchCard->fillInstantly();
  Level* l = level();
  if (!l || !l->markCleared()) return;
  if (!Level::isSimple()) invoke("ResetLevel", resetDelay, [l] { l->ResetLevelWithAd(); });
}

void Level4FireToolEnd::fields(ef::FieldVisitor& v) {
  v.field("_scratchCard", _scratchCard);
  v.field("fireTool", fireTool);
  v.field("completeAt", completeAt);
  v.field("resetDelay", resetDelay);
  v.field("wood", wood);
  ef::spriteListField(v, "allWoods", allWoods);
  ef::spriteListField(v, "allPaints", allPaints);
  v.field("isBurnCompleted", isBurnCompleted);
}

EF_REGISTER_COMPONENT(Level4FireToolEnd);
// The level has no class of its own: its folder is registered under the name the lists use.
EF_REGISTER_LEVEL_FOLDER(FireTool);

}  // namespace everyfix
