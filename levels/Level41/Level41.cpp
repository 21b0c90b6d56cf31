/*
 * Keeps the state the candies and bubbles share: the count of candies, whether bubbles may rise,
 * and the look of the bottle. Each candy reports its entry through candyIn, whose answer tells it
 * whether to set off the eruption and so call levelCleared. The scenario row calls back into
 * swapScenario and ChangeSimpleBottles, so it has to exist before onEnable uses it.
 */
#include "levels/Level41/Level41.h"

#include "core/level_registry.h"
#include "engine/animator.h"
#include "engine/fields.h"
#include "levels/Level41/Level41Candies.h"

namespace everyfix {

void Level41::awake() {
  row_ = std::make_unique<ScenarioRow>(*this, ScenarioRow::Variant::B);
  row_->onSwap = [this](int, int to) { swapScenario(to); };
  row_->onNextDesign = [this] { ChangeSimpleBottles(); };
}

void Level41::onEnable() {
  // Once per visit: a restart builds the level afresh, and a second design step would skip one.
  if (rowEnabled_) return;
  rowEnabled_ = true;
  row_->onLevelEnabled();
}

void Level41::start() {
  if (bubbleSpawner) {
    // The level's own pauses replace the spawner's before it starts to play.
    bubbleSpawner->minSpawnTime = minSpawnTime;
    bubbleSpawner->maxSpawnTime = maxSpawnTime;
    bubbleSpawner->play();
  }
  startSequence(FirstTimeAnimation());
}

// The conditions are tested after the wait, not at the start, so a candy dropped in meanwhile
// cancels the demonstration. An enabled animator is the only mark that it is running;
// demonstrating reads the same switch.
ef::Sequence Level41::FirstTimeAnimation() {
  co_await ef::wait(demoDelay);
  if (candiesCount != 0 || !candyForAnimation) co_return;
  // Not while the player holds that very candy: the clip would pull it out of the finger.
  auto* candy = candyForAnimation->getComponent<Level41Candies>();
  if (candy && candy->isDragging()) co_return;
  if (auto* anim = candyForAnimation->getComponent<ef::Animator>()) anim->setEnabled(true);
}

bool Level41::demonstrating() const {
  auto* anim = candyForAnimation ? candyForAnimation->getComponent<ef::Animator>() : nullptr;
  return anim && anim->enabled();
}

void Level41::stopDemonstration() {
  auto* anim = candyForAnimation ? candyForAnimation->getComponent<ef::Animator>() : nullptr;
  if (!anim || !anim->enabled()) return;
  // The rebind puts the candy back where it started; switching the animator off alone would leave
  // it wherever the clip had carried it.
  anim->rebind();
  anim->setEnabled(false);
}

void Level41::swapScenario(int to) {
  const bool special = to == 1 || to == 2;
  if (bottleRender) bottleRender->object().setActive(!special);
  if (stickerRender) stickerRender->object().setActive(!special);
  if (bottle_rew_1) bottle_rew_1->setActive(to == 1);
  if (bottle_rew_2) bottle_rew_2->setActive(to == 2);
  if (to == 1) showFoamColor(color_rew_1);
  else if (to == 2) showFoamColor(color_rew_2);
  else ChangeSimpleBottles();
}

// The number of bottles sets the length of the cycle, while labels and colours may be fewer: with
// five bottles and three labels, design 4 changes the bottle and keeps the label shown before. A
// negative design changes nothing on screen and returns -1.
int Level41::ChangeSimpleBottles() {
  design_ = nextDesign(static_cast<int>(allBottles.size()));
  if (design_ < 0) return -1;
  const auto d = static_cast<size_t>(design_);
  if (bottleRender) bottleRender->setSprite(allBottles[d]);
  if (stickerRender && d < allStickers.size()) stickerRender->setSprite(allStickers[d]);
  if (d < allColors.size()) showFoamColor(allColors[d]);
  return design_;
}

void Level41::showFoamColor(ef::Color c) {
  if (par) par->settings().startColor = ef::ColorRange(c);
}

// With `candiesToErupt` at 4 the first three calls return false and the fourth true. The count
// keeps rising after that, but `erupted_` holds the answer at false.
bool Level41::candyIn() {
  ++candiesCount;
  if (candiesCount < candiesToErupt || erupted_) return false;
  erupted_ = true;
  isFizzBubbles = false;
  if (bubbleSpawner) bubbleSpawner->stop();
  return true;
}

void Level41::levelCleared() { clearAfter(completeDelay, resetDelay); }

// `erupted_`, `rowEnabled_` and `design_` are not visited, though `candiesCount` is.
void Level41::fields(ef::FieldVisitor& v) {
  Level::fields(v);
  v.field("candyForAnimation", candyForAnimation);
  v.field("handIndicator", handIndicator);
  v.field("bubbles", bubbles);
  v.field("bubbleSpawner", bubbleSpawner);
  v.field("minSpawnTime", minSpawnTime);
  v.field("maxSpawnTime", maxSpawnTime);
  v.field("candiesCount", candiesCount);
  v.field("colaBottle", colaBottle);
  v.field("isFizzBubbles", isFizzBubbles);
  v.field("bottleRender", bottleRender);
  v.field("stickerRender", stickerRender);
  v.field("par", par);
  ef::spriteListField(v, "allBottles", allBottles);
  ef::spriteListField(v, "allStickers", allStickers);
  v.field("allColors", allColors);
  v.field("bottle_rew_1", bottle_rew_1);
  v.field("bottle_rew_2", bottle_rew_2);
  v.field("color_rew_1", color_rew_1);
  v.field("color_rew_2", color_rew_2);
  v.field("demoDelay", demoDelay);
  v.field("completeDelay", completeDelay);
  v.field("resetDelay", resetDelay);
  v.field("candiesToErupt", candiesToErupt);
}

EF_REGISTER_LEVEL(Level41);

}  // namespace everyfix
