#include "levels/Level62/Level62.h"

#include "core/level_registry.h"
#include "engine/fields.h"
#include "engine/store.h"

namespace everyfix {

namespace {
// Baskets scored since the game started; the splash puts it back to 0.
constexpr const char* kLevel62CountKey = "BasketBallCount";
}  // namespace

void Level62::start() {
  // One design: scenario play reports it at every start.
  if (!isSimple()) ResetDesignEvent(1);
  refreshCounter();
}

std::string Level62::counterLabel(int n) { return (n >= 0 && n < 10 ? "0" : "") + std::to_string(n); }

void Level62::refreshCounter() {
  if (counterText) counterText->setText(counterLabel(ef::Prefs::getInt(kLevel62CountKey, 0)));
}

void Level62::levelCleared() {
  // The ending runs once: a ball that bounces back into the net a moment later counts nothing.
  if (!clearAfter(completeDelay, resetDelay)) return;
  ef::Prefs::setInt(kLevel62CountKey, ef::Prefs::getInt(kLevel62CountKey, 0) + 1);
  refreshCounter();
}

void Level62::fields(ef::FieldVisitor& v) {
  Level::fields(v);
  v.field("ballSpawner", ballSpawner);
  v.field("counterText", counterText);
  v.field("completeDelay", completeDelay);
  v.field("resetDelay", resetDelay);
}

EF_REGISTER_LEVEL(Level62);

}  // namespace everyfix
