/*
 * Chooses the cow for scenario play, plays moos from the clip set that start() loads, and ends the
 * run through clearAfter, whose result keeps a repeated call from sliding the jar again.
 */
#include "levels/Level68/Level68.h"

#include "core/level_registry.h"
#include "engine/fields.h"
#include "engine/tween.h"

namespace everyfix {

void Level68::onEnable() {
  // Once per visit: a restart builds the level afresh.
  if (isSimple() || setUp_) return;
  setUp_ = true;
  ChangeCow();
}

void Level68::start() { moos_.load(cowMowSouns); }

int Level68::ChangeCow() {
  design_ = nextDesign(static_cast<int>(allCows.size()));
  // A negative design leaves the template's cow on show and never indexes the list.
  if (design_ >= 0 && cowRender) cowRender->setSprite(allCows[design_]);
  return design_;
}

void Level68::moo() {
  if (!canPlaySounds() || !cowMowSoundSource) return;
  moos_.putOn(cowMowSoundSource);
  playSound(cowMowSoundSource);
}

void Level68::levelCleared() {
  // Scenario play slides the full jar out of view first, then restarts.
  if (!clearAfter(0, jarAwayTime + resetPause)) return;
  // With the default times the slide takes 2 s and the restart follows at 2.5 s.
  if (!isSimple() && jar) ef::tween::anchorMoveX(jar, jarAwayX, jarAwayTime);
}

void Level68::fields(ef::FieldVisitor& v) {
  Level::fields(v);
  v.field("cowMowSoundSource", cowMowSoundSource);
  v.field("cowMowSouns", cowMowSouns);
  v.field("jar", jar);
  v.field("cowRender", cowRender);
  ef::spriteListField(v, "allCows", allCows);
  v.field("jarAwayX", jarAwayX);
  v.field("jarAwayTime", jarAwayTime);
  v.field("resetPause", resetPause);
}

EF_REGISTER_LEVEL(Level68);

}  // namespace everyfix
