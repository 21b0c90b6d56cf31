/*
 * Counts popped corn towards a target and then plays the ending. The scenario chooses which set of
 * corn is shown and how many pops are needed; `CornPopped()` counts up to that target, switches on
 * the animation and clears the level after a delay. For its duration the level also changes the
 * physics layer table, noting each change so that `onDestroy()` can undo it.
 */
#include "levels/Level12/Level12.h"

#include <algorithm>

#include "core/level_registry.h"
#include "engine/animator.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/physics.h"

namespace everyfix {

void Level12::awake() {
  row_ = std::make_unique<ScenarioRow>(*this, ScenarioRow::Variant::B);
  // The row reports the scenario it switches to, and scenario 0 shown again; Level12's own
  // ChangeGameScenario reports the rest, so every showing is reported once.
  row_->onSwap = [this](int, int to) {
    ResetDesignEvent(to);
    showSet(to);
  };
  // Only reports the design; the visible set and the target are left alone.
  row_->onNextDesign = [this] { ResetDesignEvent(0); };

  auto* physics = ef::PhysicsSystem::of(scene());
  if (!physics) return;
  ef::LayerTable& layers = physics->layers();
  // The name is given only if no layer has it yet and this slot is unnamed, so an existing name is
  // not overwritten.
  if (layers.index("popcorn") < 0 && layers.name(popcornLayer).empty()) {
    layers.setName(popcornLayer, "popcorn");
    namedLayer_ = true;
  }
  for (int l = 0; l < ef::LayerTable::kCount; ++l) {
    // Popcorn keeps its setting against its own layer and loses all others; the kernel layer
    // collides with nothing, itself included.
    if (l != popcornLayer) setCollides(popcornLayer, l, false);
    setCollides(kernelLayer, l, false);
  }
}

void Level12::setCollides(int a, int b, bool collide) {
  auto* physics = ef::PhysicsSystem::of(scene());
  if (!physics || physics->layers().collides(a, b) == collide) return;
  // Reached only when the pair really changes, so `!collide` is the earlier value.
  changedLayers_.push_back({a, b, !collide});
  physics->layers().setCollides(a, b, collide);
}

void Level12::onDestroy() {
  auto* physics = ef::PhysicsSystem::of(scene());
  if (!physics) return;
  // Undone newest first, so a pair changed more than once ends at the value it had before the
  // first change.
  for (auto it = changedLayers_.rbegin(); it != changedLayers_.rend(); ++it)
    physics->layers().setCollides(it->a, it->b, it->collided);
  changedLayers_.clear();
  if (namedLayer_) physics->layers().setName(popcornLayer, "");
}

void Level12::onEnable() {
  // Once per visit: a restart builds the level afresh.
  if (rowEnabled_) return;
  rowEnabled_ = true;
  // Set before the row runs, because `showSet()` may be called from there and its target must win.
  maxCounter = kTargets[0];
  row_->onLevelEnabled();
}

void Level12::ChangeGameScenario(int num) {
  // Compared before the row is called, since the call can change `curScenarioNumber`.
  const bool same = num == curScenarioNumber;
  if (same && num != 0) ResetDesignEvent(num);
  row_->ChangeGameScenario(num);
  // Comes last so that it replaces any target set during the row's call. Numbers other than 1 and
  // 2 use entry 0.
  if (same) maxCounter = kTargetsShownAgain[num == 1 || num == 2 ? num : 0];
}

void Level12::showSet(int num) {
  for (ef::Object* set : {popCorn_1, popCorn_2, popCorn_3})
    if (set) set->setActive(false);
  // The set names run one ahead of the scenario: 0 shows `popCorn_1`, 1 shows `popCorn_2`, 2 shows
  // `popCorn_3`. Any other number, such as 3, falls back to 0 for both set and target.
  const int shown = num == 1 || num == 2 ? num : 0;
  ef::Object* set = shown == 2 ? popCorn_3 : shown == 1 ? popCorn_2 : popCorn_1;
  if (set) set->setActive(true);
  maxCounter = kTargets[shown];
}

void Level12::CornPopped() {
  const int choices = std::min<int>(3, static_cast<int>(popCornSound.size()));
  if (choices > 0 && canPlaySounds())
    playSound(popCornSound[static_cast<size_t>(ef::Engine::current().random().range(0, choices - 1))]);
  ++counter;
  // Late pops still count and sound but cannot start a second ending. With a target of 10, the
  // tenth pop starts it and the eleventh returns here.
  if (counter < maxCounter || endingStarted_) return;
  endingStarted_ = true;
  if (animObj)
    if (auto* anim = animObj->getComponent<ef::Animator>()) anim->setEnabled(true);
  invoke("levelCleared", endingDelay, [this] { levelCleared(); });
}

void Level12::levelCleared() {
  // The restart is scheduled only if `markCleared()` accepts the call, and only outside simple
  // play.
  if (!markCleared()) return;
  if (!isSimple()) invoke("ResetLevel", resetDelay, [this] { ResetLevel(); });
}

void Level12::fields(ef::FieldVisitor& v) {
  Level::fields(v);
  v.field("counter", counter);
  // A value loaded here before the level is enabled does not last, as `onEnable()` sets the target
  // from `kTargets`.
  v.field("maxCounter", maxCounter);
  v.field("animObj", animObj);
  v.field("popCornSound", popCornSound);
  v.field("popCorn_1", popCorn_1);
  v.field("popCorn_2", popCorn_2);
  v.field("popCorn_3", popCorn_3);
  v.field("popcornLayer", popcornLayer);
  v.field("kernelLayer", kernelLayer);
  v.field("popTime", popTime);
  v.field("endingDelay", endingDelay);
  v.field("resetDelay", resetDelay);
}

EF_REGISTER_LEVEL(Level12);

}  // namespace everyfix
