/*
 * Runs the choice of fruit and counts down its seeds to the clear. The scenario row calls back
 * into swapScenario(), which shows one fruit and loads its seeds into `allSeeds`; SeedFallen()
 * then empties that list, and the last removal leads to levelCleared().
 */
#include "levels/Level38/Level38.h"

#include <algorithm>

#include "core/level_registry.h"
#include "engine/fields.h"
#include "levels/Level38/Level38Seeds.h"

namespace everyfix {

void Level38::awake() {
  // Must exist before onEnable(), which uses `row_` without a null check.
  row_ = std::make_unique<ScenarioRow>(*this, ScenarioRow::Variant::B);
  row_->onSwap = [this](int, int to) { swapScenario(to); };
}

void Level38::onEnable() {
  // Once per visit: a restart builds the level afresh.
  if (rowEnabled_) return;
  rowEnabled_ = true;
  row_->onLevelEnabled();
}

void Level38::swapScenario(int to) {
  ResetDesignEvent(to);
  for (ef::Object* fruit : {watermelon, papayaRew_1, GuavaRew_2, SoursopRew_3})
    if (fruit) fruit->setActive(false);
  allSeeds.clear();
  // Any value other than 1 to 3 falls back to the watermelon.
  ef::Object* fruit = watermelon;
  const std::vector<Level38Seeds*>* seeds = &allSeedsWatermelon;
  switch (to) {
    case 1: fruit = papayaRew_1; seeds = &allSeedsPapayaRew_1; break;
    case 2: fruit = GuavaRew_2; seeds = &allSeedsGuavaRew_2; break;
    case 3: fruit = SoursopRew_3; seeds = &allSeedsSoursopRew_3; break;
    default: break;
  }
  if (fruit) fruit->setActive(true);
  // A copy, so removing fallen seeds leaves the fruit's own list whole.
  allSeeds = *seeds;
}

void Level38::SeedFallen(Level38Seeds& seed) {
  const auto it = std::find(allSeeds.begin(), allSeeds.end(), &seed);
  // Returning here keeps a repeated report, after the list is already empty, from reaching
  // levelCleared() again.
  if (it == allSeeds.end()) return;
  allSeeds.erase(it);
  if (allSeeds.empty()) levelCleared();
}

void Level38::levelCleared() {
  // The main sequence's completion is run by markCleared() itself.
  if (!markCleared() || isSimple()) return;
  invoke("ResetLevel", resetDelay, [this] { ResetLevel(); });
}

void Level38::fields(ef::FieldVisitor& v) {
  Level::fields(v);
  v.field("allSeeds", allSeeds);
  v.field("watermelon", watermelon);
  v.field("papayaRew_1", papayaRew_1);
  v.field("GuavaRew_2", GuavaRew_2);
  v.field("SoursopRew_3", SoursopRew_3);
  v.field("allSeedsWatermelon", allSeedsWatermelon);
  v.field("allSeedsPapayaRew_1", allSeedsPapayaRew_1);
  v.field("allSeedsGuavaRew_2", allSeedsGuavaRew_2);
  v.field("allSeedsSoursopRew_3", allSeedsSoursopRew_3);
  v.field("resetDelay", resetDelay);
}

EF_REGISTER_LEVEL(Level38);

}  // namespace everyfix
