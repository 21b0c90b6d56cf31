/*
 * Follows the washing of the mud in use and clears the level when enough is gone. ScenarioRow
 * calls back into swapScenario() when the board changes, and useMask() then points both the gun
 * and the progress listener at the new board's mud. Listening begins in start(), ends on disable
 * and resumes on a later enable.
 */
#include "levels/Level2/Level2.h"

#include "core/level_registry.h"
#include "engine/fields.h"
#include "levels/Level2/Level1RinseTool.h"

namespace everyfix {

void Level2::awake() {
  row_ = std::make_unique<ScenarioRow>(*this, ScenarioRow::Variant::B);
  row_->onSwap = [this](int, int to) { swapScenario(to); };
  row_->onNextDesign = [this] { ChangeSimpleBoards(); };
}

void Level2::onEnable() {
  // Once per visit: a restart builds the level afresh, and a second design step would skip one.
  if (!rowEnabled_) {
    rowEnabled_ = true;
    row_->onLevelEnabled();
  }
  // On the first enable start() has not run yet and will do this itself; later enables restore
  // what onDisable() stopped.
  if (started_) listen();
}

void Level2::start() {
  started_ = true;
  listen();
}

void Level2::onDisable() { progress_.stop(); }
void Level2::onDestroy() { progress_.stop(); }

void Level2::listen() { progress_.listen(_script, [this](float f) { OnCompleteRinse(f); }); }

void Level2::swapScenario(int to) {
  if (signBoardRender) signBoardRender->object().setActive(false);
  if (dirtLayerSimple) dirtLayerSimple->setActive(false);
  switch (to) {
    case 2:
      if (signBoard_rew_2) signBoard_rew_2->setActive(true);
      useMask(dirtLayerRew_2, dirtLayerRew_Sprite_2);
      break;
    case 1:
      if (signBoard_rew_1) signBoard_rew_1->setActive(true);
      useMask(dirtLayerRew_1, dirtLayerRew_Sprite_1);
      break;
    // Any number but 1 or 2 means the plain board, which was hidden above and is shown again with
    // its next design.
    default:
      if (signBoardRender) signBoardRender->object().setActive(true);
      useMask(dirtLayerSimple, dirtLayerSimple_Sprite);
      ChangeSimpleBoards();
      break;
  }
}

void Level2::useMask(ef::Object* dirt, const ef::SpriteHandle& picture) {
  if (!dirt) return;
  dirt->setActive(true);  // wakes its mask first, so the picture given next is the one it keeps
  auto* mask = dirt->getComponent<ef::EraseMask>();
  if (!mask) return;
  if (picture) mask->setSprite(picture);
  // The three must change together: listen() attaches to `_script` while the win fills
  // `_scratchCard`, so a mismatch would watch one mud and clear another.
  _scratchCard = _scratchCardManager = _script = mask;
  if (_rinseTool) _rinseTool->setMask(mask);
  // A swap before start() needs no listener yet, as start() attaches to whatever `_script` names
  // by then.
  if (started_) listen();
}

void Level2::ChangeSimpleBoards() {
  const int r = nextDesign(static_cast<int>(allSignBoard.size()));
  // A negative result keeps the current sprite and must not reach the cast, which would turn it
  // into a huge index.
  if (r < 0) return;
  const auto d = static_cast<size_t>(r);
  if (signBoardRender && allSignBoard[d]) signBoardRender->setSprite(allSignBoard[d]);
}

void Level2::OnCompleteRinse(float progress) {
  // With `completeAt` at 0.95, a report of 0.94 is ignored and 0.96 wins; later reports stop at
  // the latch.
  if (progress < completeAt || isRinseCompleted) return;
  isRinseCompleted = true;  // first: the fill below reports once more
  if (sounds) sounds->setActive(false);
  if (_rinseTool) {
    _rinseTool->is_dragable = false;
    _rinseTool->is_allowed_to_return = false;
    _rinseTool->stopAll();
  }
  if (_scratchCard) _scratchCard->fillInstantly();
  // When the clear is not accepted, no restart is scheduled.
  if (!markCleared()) return;
  if (!isSimple()) invoke("ResetLevel", resetDelay, [this] { ResetLevel(); });
}

void Level2::fields(ef::FieldVisitor& v) {
  Level::fields(v);
  v.field("_scratchCard", _scratchCard);
  v.field("_scratchCardManager", _scratchCardManager);
  v.field("_script", _script);
  v.field("_rinseTool", _rinseTool);
  v.field("sounds", sounds);
  v.field("isRinseCompleted", isRinseCompleted);
  v.field("completeAt", completeAt);
  v.field("resetDelay", resetDelay);
  v.field("signBoardRender", signBoardRender);
  ef::spriteListField(v, "allSignBoard", allSignBoard);
  v.field("dirtLayerSimple", dirtLayerSimple);
  ef::spriteField(v, "dirtLayerSimple_Sprite", dirtLayerSimple_Sprite);
  v.field("signBoard_rew_1", signBoard_rew_1);
  v.field("dirtLayerRew_1", dirtLayerRew_1);
  ef::spriteField(v, "dirtLayerRew_Sprite_1", dirtLayerRew_Sprite_1);
  v.field("signBoard_rew_2", signBoard_rew_2);
  v.field("dirtLayerRew_2", dirtLayerRew_2);
  ef::spriteField(v, "dirtLayerRew_Sprite_2", dirtLayerRew_Sprite_2);
}

EF_REGISTER_LEVEL(Level2);

}  // namespace everyfix
