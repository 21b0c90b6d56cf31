/*
 * Turns a tap into a short strike, and a bottle touched during it into an opened one. The strike
 * coroutine holds canTakeInput false and the box collider on while it waits, so opening and
 * counting happen in onTriggerEnter, between its two halves. Once levelCleared is set, the
 * collider stays off and input is not given back.
 */
#include "levels/Level24/Level24Opener.h"

#include <algorithm>

#include "core/level.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/physics.h"
#include "engine/scene_tap.h"
#include "levels/Level24/Level24.h"
#include "levels/Level24/Level24Bottle.h"

namespace everyfix {

void Level24Opener::start() {
  // Without a Level above it, level_ stays null and update() ignores taps.
  if (auto* level = object().getComponentInParent<Level>()) level_ = &level->object();
  setStruck(false);
}

void Level24Opener::update() {
  if (!canTakeInput || !level_ || !ef::sceneTapped(*level_)) return;
  Strike();
}

void Level24Opener::Strike() {
  if (!canTakeInput || levelCleared) return;
  startSequence(strike());
}

ef::Sequence Level24Opener::strike() {
  canTakeInput = false;
  setStruck(true);
  co_await ef::wait(strikeTime);
  setStruck(false);
  // The level may have been cleared during the wait, so the flag is read only now.
  if (!levelCleared) canTakeInput = true;
}

void Level24Opener::setStruck(bool down) {
  if (upperPart) upperPart->setActive(!down);
  if (lowerPart) lowerPart->setActive(down);
  if (auto* box = object().getComponent<ef::BoxCollider>()) box->setEnabled(down && !levelCleared);
}

void Level24Opener::onTriggerEnter(ef::Collider& other) {
  if (levelCleared || !other.object().compareTag("bottle")) return;
  targetObj = &other.object();
  auto* bottle = targetObj->getComponent<Level24Bottle>();
  // An already open bottle still becomes targetObj, but makes no sound and is not counted.
  if (!bottle || bottle->isOpen) return;
  bottle->RemoveCap();
  // At most the first two sounds are drawn from; an empty list gives 0, which skips the draw and
  // the indexing.
  const int choices = std::min<int>(2, static_cast<int>(bottleOpenSound.size()));
  if (_Script) {
    if (choices > 0)
      _Script->playSound(bottleOpenSound[static_cast<size_t>(ef::Engine::current().random().range(0, choices - 1))]);
    _Script->playSound(gasSound);
  }
  ++counter;
  // With the default of 10, the opening that takes counter from 9 to 10 clears the level; outside
  // simple mode it just keeps counting.
  if (Level::isSimple() && counter >= bottlesToClear && !levelCleared) {
    canTakeInput = false;
    levelCleared = true;
    if (auto* box = object().getComponent<ef::BoxCollider>()) box->setEnabled(false);
    if (_Script) _Script->markCleared();  // the completion, once a run
  }
}

void Level24Opener::fields(ef::FieldVisitor& v) {
  v.field("_Script", _Script);
  v.field("upperPart", upperPart);
  v.field("lowerPart", lowerPart);
  v.field("targetObj", targetObj);
  v.field("counter", counter);
  v.field("canTakeInput", canTakeInput);
  v.field("bottleOpenSound", bottleOpenSound);
  v.field("gasSound", gasSound);
  v.field("levelCleared", levelCleared);
  v.field("bottlesToClear", bottlesToClear);
  v.field("strikeTime", strikeTime);
}

EF_REGISTER_COMPONENT(Level24Opener);

}  // namespace everyfix
