/*
 * Opens the stack's cups in order and decides when the pyramid stands. A taken cup raises curOrder
 * and calls AssignCollider, which at the last cup also starts a wait that turns it solid. The
 * cups' row flags are the shared state: a timer refreshes them, and a per-frame test counts them,
 * then latches isWin, stops the timer and schedules the ending.
 */
#include "levels/Level30_PaperCup/Level30_PaperCup.h"

#include "core/level_registry.h"
#include "engine/fields.h"
#include "levels/Level30_PaperCup/Level30_Cup.h"

namespace everyfix {

void Level30_PaperCup::start() {
  level30_Cups.clear();
  // Null entries are skipped, so level30_Cups can be shorter than allCups and its indexes need not
  // match curOrder.
  for (ef::BoxCollider* c : allCups)
    if (c)
      if (auto* cup = c->gameObject()->getComponent<Level30_Cup>()) level30_Cups.push_back(cup);
  if (!isSimple()) ResetDesignEvent(1);  // one design
  invokeRepeating("RecheckCups", recheckInterval, recheckInterval, [this] { RecheckCups(); });
}

void Level30_PaperCup::update() {
  if (!isWin) CheckCondition();
}

void Level30_PaperCup::AssignCollider() {
  if (allFree) return;
  const int n = static_cast<int>(allCups.size());
  if (curOrder < 0 || curOrder >= n || !allCups[curOrder]) return;
  allCups[curOrder]->setEnabled(true);
  // With six cups, taking the fifth brings curOrder to 5; allFree then makes later calls return
  // early, so the wait starts once.
  if (curOrder == n - 1) {
    allFree = true;
    startSequence(FreeLastCup());
  }
}

// The last cup stands inside the one above it until that one has been carried away.
ef::Sequence Level30_PaperCup::FreeLastCup() {
  const int last = static_cast<int>(allCups.size()) - 1;
  // With a single cup there is none above, so the loop is skipped and it turns solid at once.
  ef::BoxCollider* above = last > 0 ? allCups[last - 1] : nullptr;
  ef::BoxCollider* cup = allCups[last];
  while (above && cup && (above->gameObject()->anchoredPosition() - cup->gameObject()->anchoredPosition()).length() < freeDistance)
    co_await ef::wait(0.1f);
  if (cup) cup->setTrigger(false);
}

Level30_PaperCup::Rows Level30_PaperCup::countRows() const {
  Rows r;
  for (const Level30_Cup* c : level30_Cups) {
    if (c->isTable) ++r.table;
    else if (c->isCenter) ++r.center;
    else if (c->isUp) ++r.up;
  }
  return r;
}

void Level30_PaperCup::RecheckCups() {
  if (isWin) return;
  for (Level30_Cup* c : level30_Cups)
    if (c->isFree() && !c->isDrag) c->CheckCondition();
}

void Level30_PaperCup::CheckCondition() {
  // These flags may be out of date by now, so a match here only prompts a fresh test.
  if (!rowsComplete(countRows())) return;
  // The rows say the pyramid stands: make sure of it with every cup as it is this moment.
  RecheckCups();
  if (!rowsComplete(countRows())) return;
  // From here on the cups refuse presses and drags, and RecheckCups returns at once.
  isWin = true;
  cancelInvoke("RecheckCups");
  invoke("levelCleared", clearDelay, [this] { levelCleared(); });
}

// Main sequence: the completion sequence. Scenario play: the success, and the stack again at once.
void Level30_PaperCup::levelCleared() {
  if (!markCleared()) return;
  if (!isSimple()) invoke("ResetLevel", 0, [this] { ResetLevel(); });
}

void Level30_PaperCup::fields(ef::FieldVisitor& v) {
  Level::fields(v);
  v.field("curOrder", curOrder);
  v.field("allCups", allCups);
  v.field("isWin", isWin);
  v.field("allFree", allFree);
  v.field("cupPickAudio", cupPickAudio);
  v.field("cupDropAudio", cupDropAudio);
  v.field("tableMin", tableMin);
  v.field("tableMax", tableMax);
  v.field("centerMin", centerMin);
  v.field("centerMax", centerMax);
  v.field("upMin", upMin);
  v.field("upMax", upMax);
  v.field("uprightDegrees", uprightDegrees);
  v.field("restSpeed", restSpeed);
  v.field("freeDistance", freeDistance);
  v.field("recheckInterval", recheckInterval);
  v.field("clearDelay", clearDelay);
  v.field("tableCups", tableCups);
  v.field("centerCups", centerCups);
  v.field("upCups", upCups);
}

EF_REGISTER_LEVEL(Level30_PaperCup);

}  // namespace everyfix
