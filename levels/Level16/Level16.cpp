/*
 * Counts cut blades and runs the win. An enabled box collider doubles as the mark of a standing
 * blade: throwBlade switches it off, and AutoCompleteGrass throws just those that still have it
 * on. The win runs from GrassLeaveCutted through levelCleared and, in scenario play, on to a
 * delayed ResetLevel.
 */
#include "levels/Level16/Level16.h"

#include "core/level_registry.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/physics.h"
#include "engine/tween.h"
#include "levels/Level16/Level16HarvestDrag.h"

namespace everyfix {

void Level16::throwBlade(ef::Object& blade) {
  if (auto* box = blade.getComponent<ef::BoxCollider>()) box->setEnabled(false);
  ef::Random& random = ef::Engine::current().random();
  const ef::Vec2 from = blade.position();
  const float drift = random.range(-6.0f, 6.0f);
  const float turn = random.range(-360.0f, 360.0f);
  ef::Object* b = &blade;
  // Each half-second loop adds `turn` to the angle reached so far: 90 gives 90, 180, 270. It has
  // no end of its own, so the landing below has to kill it.
  ef::tween::localRotate(b, turn, 0.5).relative().loops(-1, ef::Loop::Incremental);
  ef::tween::jump(b, ef::Vec2{from.x + drift, -8}, 7, 1, 3).onComplete([b] {
    ef::tween::killAll(b);
    b->setActive(false);
  });
}

void Level16::GrassLeaveCutted() {
  ++counter;
  // The counter goes on rising past the target, so `won_` is what keeps the win single.
  if (counter < kBladesToWin || won_) return;
  won_ = true;
  AutoCompleteGrass();
  if (HarvestMachine)
    if (auto* drag = HarvestMachine->getComponent<Level16HarvestDrag>()) {
      drag->is_dragable = false;
      drag->isPointerDown = false;
    }
  levelCleared();
}

void Level16::AutoCompleteGrass() {
  for (ef::Object* blade : grassLeaves) {
    if (!blade) continue;
    auto* box = blade->getComponent<ef::BoxCollider>();
    if (box && box->enabled()) throwBlade(*blade);
  }
}

void Level16::levelCleared() {
  if (!markCleared()) return;
  if (isSimple()) return;
  ResetDesignEvent(1);
  invoke("ResetLevel", resetDelay, [this] { ResetLevel(); });
}

void Level16::ResetLevel() {
  auto* drag = HarvestMachine ? HarvestMachine->getComponent<Level16HarvestDrag>() : nullptr;
  if (!drag) {
    ResetLevelWithAd();
    return;
  }
  // The turn ends just before the move, whose completion restarts the level.
  ef::tween::rotate(HarvestMachine, 0, 0.99);
  ef::tween::move(HarvestMachine, drag->startPos, 1).onComplete([this] { ResetLevelWithAd(); });
}

void Level16::fields(ef::FieldVisitor& v) {
  Level::fields(v);
  v.field("HarvestMachine", HarvestMachine);
  v.field("grassLeaves", grassLeaves);
  v.field("counter", counter);
  v.field("resetDelay", resetDelay);
}

EF_REGISTER_LEVEL(Level16);

}  // namespace everyfix
