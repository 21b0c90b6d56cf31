/*
 * Runs the machine while it is held and totals the holding time. A press starts the effects; each
 * frame of the hold then adds to `time` and `money` and rewrites the display, and the release
 * stops the effects but keeps both totals. In simple play, reaching `timeLeft` locks the machine
 * and tells the level it is cleared.
 */
#include "levels/Level48/Level48MoneyMachine.h"

#include "engine/fields.h"
#include "engine/numbers.h"
#include "engine/time.h"
#include "levels/Level48/Level48.h"

namespace everyfix {

// Limits are tested from the largest down, and 9999 is the last number shown in full: 12500
// becomes 12.5K and 2500000 becomes 2.5M.
std::string Level48MoneyMachine::FormatNumber(int num) {
  if (num > 999999999) return ef::formatOneDecimal(static_cast<float>(num) / 1000000000.0f) + "B";
  if (num > 999999) return ef::formatOneDecimal(static_cast<float>(num) / 1000000.0f) + "M";
  if (num < 10000) return std::to_string(num);
  return ef::formatOneDecimal(static_cast<float>(num) / 1000.0f) + "K";
}

void Level48MoneyMachine::start() {
  Draggable::start();
  if (moneyTxt) moneyTxt->setText(FormatNumber(money));
}

void Level48MoneyMachine::onPointerDown(const ef::PointerEvent& e) {
  if (!is_dragable) return;
  Draggable::onPointerDown(e);
  isPointerDown = true;
  screenPoint = e.screenPosition;
  run(true);
}

// Runs after the frame's drag step, which has already put the machine under the finger.
void Level48MoneyMachine::update() {
  if (!is_dragable || !isPointerDown) return;
  // A press does not reset it, so holds add up: 4 s and then 6 s reach a limit of 10.
  time += ef::Time::deltaTime();
  if (Level::isSimple() && time >= timeLeft) finish();
  // One per frame held, whatever the frame's length, the finishing frame included.
  ++money;
  if (moneyTxt) moneyTxt->setText(FormatNumber(money));
}

void Level48MoneyMachine::onPointerUp(const ef::PointerEvent& e) {
  isPointerDown = false;
  Draggable::onPointerUp(e);
  run(false);
}

void Level48MoneyMachine::run(bool on) {
  if (on) {
    if (par) par->play();
    for (ef::AudioSource* s : machineSounds)
      if (_Script) _Script->playSound(s);
    Level::vibrate(VibrationType::rigid, true);
    return;
  }
  if (par) par->stop();
  for (ef::AudioSource* s : machineSounds)
    if (s) s->stop();
  Level::stopVibration();
}

void Level48MoneyMachine::finish() {
  // With both flags down update() returns early from the next frame on, so finish() is not
  // repeated; is_dragable also refuses new presses.
  is_dragable = false;
  isPointerDown = false;
  if (auto* image = object().getComponent<ef::Image>()) image->setRaycastTarget(false);
  // Quiet at once: a finger kept down would otherwise buzz on through the completion.
  run(false);
  if (_Script) _Script->levelCleared();
}

void Level48MoneyMachine::fields(ef::FieldVisitor& v) {
  Draggable::fields(v);
  v.field("_Script", _Script);
  v.field("moneyTxt", moneyTxt);
  v.field("timeLeft", timeLeft);
  v.field("time", time);
  v.field("screenPoint", screenPoint);
  v.field("offset", offset);
  v.field("isPointerDown", isPointerDown);
  v.field("par", par);
  v.field("machineSounds", machineSounds);
  v.field("money", money);
}

EF_REGISTER_COMPONENT(Level48MoneyMachine);

}  // namespace everyfix
