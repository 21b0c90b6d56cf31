/*
 * Counts picked coconuts and ends the level when the tree has given its share. At start, scenario
 * play switches to its next tree, then the target is cut to what is really hanging, then the beach
 * sound plays. Each coconut that comes loose reports through CoconutRemoved. ChangeFruits has to
 * run before fitToTree, because only active trees are counted.
 */
#include "levels/Level17/Level17.h"

#include <string>

#include "core/level_registry.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "levels/Level17/Level17Coconut.h"

namespace everyfix {

namespace {
// An inactive object ends the descent, so a hidden tree adds nothing for its whole subtree.
int coconutsUnder(const ef::Object& o) {
  if (!o.activeInHierarchy()) return 0;
  const auto* c = o.getComponent<Level17Coconut>();
  int n = c && !c->hasFallen ? 1 : 0;
  for (const ef::Object* c : o.children()) n += coconutsUnder(*c);
  return n;
}
}  // namespace

void Level17::start() {
  if (!isSimple()) ChangeFruits();
  fitToTree();
  playSound(bgSound);
}

void Level17::fitToTree() {
  // Picked coconuts no longer count as hanging, so counter is added back: 1 picked and 2 hanging
  // make 3, and a target of 5 drops to 3.
  const int most = counter + fruitsOnShow();
  if (most >= maxFruits) return;
  ef::logLine("Level17: the tree on show gives " + std::to_string(most) + " coconuts, not " +
              std::to_string(maxFruits) + ": picking them all solves it");
  maxFruits = most;
  // The lower target may already be met; an empty tree with nothing picked does not win.
  if (counter >= maxFruits && counter > 0) levelCleared();
}

int Level17::FruitsOf(int design) { return design == 0 ? 5 : design == 1 ? 9 : 11; }

void Level17::ChangeFruits() {
  for (ef::Object* t : differentTrees)
    if (t) t->setActive(false);
  const int r = nextDesign(static_cast<int>(differentTrees.size()));
  if (r >= 0 && differentTrees[r]) differentTrees[r]->setActive(true);
  maxFruits = FruitsOf(r);
}

int Level17::fruitsOnShow() const {
  int n = 0;
  bool listed = false;
  for (const ef::Object* t : differentTrees) {
    if (!t) continue;
    listed = true;
    n += coconutsUnder(*t);
  }
  return listed ? n : coconutsUnder(object());
}

void Level17::CoconutRemoved() {
  ++counter;
  if (counter >= maxFruits) levelCleared();
}

void Level17::levelCleared() {
  // A count after the win stops here, so the restart is scheduled once.
  if (!markCleared()) return;
  if (!isSimple()) invoke("ResetLevel", resetDelay, [this] { ResetLevel(); });
}

void Level17::ResetLevel() { ResetLevelWithAd(); }

void Level17::fields(ef::FieldVisitor& v) {
  Level::fields(v);
  v.field("counter", counter);
  v.field("maxFruits", maxFruits);
  v.field("bgSound", bgSound);
  v.field("differentTrees", differentTrees);
  v.field("resetDelay", resetDelay);
}

EF_REGISTER_LEVEL(Level17);

}  // namespace everyfix
