#include "levels/Level73/Level73.h"

#include "core/level_registry.h"
#include "engine/fields.h"
#include "engine/render.h"
#include "levels/Level73/Level73_AtmCard.h"

namespace everyfix {

void Level73::start() {
  if (paperBill) paperBill->onComplete = [this] { levelCleared(); };
}

void Level73::ShowLevelCompleteDialogue() {
  // Once a run, however the success comes: the ending's own call, or markCleared, which has
  // taken the run's end already and comes here next.
  if (isLevelCleared) return;
  endOnce();
  Level::ShowLevelCompleteDialogue();
}

ef::Sequence Level73::WrongInputAnimationCoroutine() {
  if (atmMachine) atmMachine->play();
  if (cross) cross->setActive(true);
  playSound(rejectSound);
  co_await ef::wait(kShakeTime);
  if (atmMachine) atmMachine->pause();
  if (cross) cross->setActive(false);
  // Back where it stood: the next wrong card shakes it from rest again.
  if (atmMachine) atmMachine->rewind();
}

ef::Sequence Level73::CorrectInputAnimationCoroutine() {
  if (tick) tick->setActive(true);
  playSound(acceptSound);
  co_await ef::wait(kNoteDelay);
  playSound(cashSound);
  if (paperBill) paperBill->play();
  else levelCleared();  // a machine without a note still pays out
  for (ef::Object* o : cards)
    if (auto* card = o ? o->getComponent<Level73_AtmCard>() : nullptr)
      if (ef::Image* img = card->picture()) img->setRaycastTarget(false);
}

void Level73::fields(ef::FieldVisitor& v) {
  Level::fields(v);
  v.field("atmMachine", atmMachine);
  v.field("tick", tick);
  v.field("cross", cross);
  v.field("paperBill", paperBill);
  v.field("cards", cards);
  v.field("canTakeInput", canTakeInput);
  v.field("pickSound", pickSound);
  v.field("swipeSound", swipeSound);
  v.field("acceptSound", acceptSound);
  v.field("rejectSound", rejectSound);
  v.field("cashSound", cashSound);
}

EF_REGISTER_LEVEL(Level73);

}  // namespace everyfix
