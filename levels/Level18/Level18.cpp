/*
 * Runs the ironing level: it picks the shirt design, listens to the erase mask's progress and ends
 * the level once enough wrinkles are gone. Progress arrives through progress_, which is listening
 * only between start and a disable or destroy. The winning report clears the remaining wrinkles,
 * takes the iron out of play and, in scenario play, schedules the restart.
 */
#include "levels/Level18/Level18.h"

#include <cmath>
#include <cstdio>

#include "core/level_registry.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "levels/Level18/Level18ChildCollider.h"
#include "levels/Level18/Level18Iron.h"

namespace everyfix {

void Level18::onEnable() {
  // Once per visit: a restart builds the level afresh, and a second design step would skip one.
  if (!designShown_) {
    designShown_ = true;
    if (!isSimple()) ChangeShirts();
  }
  // On the first enable started_ is still false and start() does the listening; a later enable
  // resumes what onDisable stopped.
  if (started_) listen();
}

void Level18::start() {
  started_ = true;
  listen();
}

void Level18::onDisable() { progress_.stop(); }
void Level18::onDestroy() { progress_.stop(); }

void Level18::listen() { progress_.listen(_script, [this](float f) { OnCompleteRinse(f); }); }

void Level18::ChangeShirts() {
  const int r = nextDesign(static_cast<int>(allShirts.size()));
  if (r < 0) return;
  const auto d = static_cast<size_t>(r);
  if (shirtRend && allShirts[d]) shirtRend->setSprite(allShirts[d]);
  // A shirt without a matching entry in allDirts keeps the wrinkles already shown.
  if (d < allDirts.size() && allDirts[d]) {
    if (_scratchCard) _scratchCard->setSprite(allDirts[d]);  // shows it on dirtRend and starts it over
    else if (dirtRend) dirtRend->setSprite(allDirts[d]);
  }
}

void Level18::OnCompleteRinse(float progress) {
  // Rounded down, so 0.8999 counts as percent 89 although the logged line rounds it to 0.90.
  const int percent = static_cast<int>(std::floor(progress * 100));
  if (percent != loggedPercent_) {
    loggedPercent_ = percent;
    char line[32];
    std::snprintf(line, sizeof line, "progres : %.2f", progress);
    ef::logLine(line);
  }
  if (progress < completeAt || isRinseCompleted) return;
  isRinseCompleted = true;  // first: the fill below reports once more
  ef::logLine("Completed");
  if (_scratchCard) _scratchCard->fillInstantly();
  if (_rinseTool) {
    _rinseTool->is_dragable = false;
    // With returning switched off too, the iron stays where it was when the shirt was done, even
    // after the finger lifts.
    _rinseTool->is_allowed_to_return = false;
    // The plate is stopped here directly, without waiting for its next look at the movement.
    if (ef::Object* plate = _rinseTool->childCollider)
      if (auto* sole = plate->getComponent<Level18ChildCollider>(); sole && sole->isVibrating) sole->StopVib();
  }
  if (!markCleared()) return;
  if (!isSimple()) invoke("ResetLevel", resetDelay, [this] { ResetLevel(); });
}

void Level18::fields(ef::FieldVisitor& v) {
  Level::fields(v);
  v.field("_scratchCard", _scratchCard);
  v.field("_scratchCardManager", _scratchCardManager);
  v.field("_script", _script);
  v.field("_rinseTool", _rinseTool);
  v.field("isRinseCompleted", isRinseCompleted);
  v.field("shirtRend", shirtRend);
  v.field("dirtRend", dirtRend);
  ef::spriteListField(v, "allShirts", allShirts);
  ef::spriteListField(v, "allDirts", allDirts);
  v.field("completeAt", completeAt);
  v.field("resetDelay", resetDelay);
}

EF_REGISTER_LEVEL(Level18);

}  // namespace everyfix
