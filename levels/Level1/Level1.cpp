#include "levels/Level1/Level1.h"

#include <algorithm>

#include "core/level_registry.h"
#include "engine/fields.h"
#include "engine/tween.h"

namespace everyfix {

namespace {

constexpr size_t kLamp = 2;  // the lamp's entry in OnObjects / OffObjects

void show(ef::Object* o, bool on) {
  if (o) o->setActive(on);
}

void stop(ef::AudioSource* source) {
  if (source) source->stop();
}

}  // namespace

void Level1::awake() {
  row_ = std::make_unique<ScenarioRow>(*this, ScenarioRow::Variant::A);
  row_->onSwap = [this](int, int to) { swapScenario(to); };
  row_->onNextDesign = [this] { ChangeBulbs(); };
}

void Level1::onEnable() { row_->onLevelEnabled(); }

void Level1::start() {
  if (!nightSound || !nightSound->isPlaying()) playSound(nightSound);
  if (btn) btn->onClick.subscribe([this] { OnClickSwitch(); });
  // The halo keeps breathing while hidden, so it is in step whenever the dark comes back.
  if (switchHalo)
    ef::tween::scale(switchHalo, haloPulseScale, haloPulseTime).ease(ef::Ease::InOutSine).loops(-1, ef::Loop::Yoyo);
}

void Level1::OnClickSwitch() {
  if (!isOnState) {
    Level::vibrate(VibrationType::rigid, false);
    isOnState = true;
    showLight(true);
    stop(nightSound);
    playSound(btnOnSound);
    playSound(lightOnSound);
    popGlow();
    if (isSimple()) {
      if (btn) btn->setInteractable(false);
      markCleared();
    } else {
      markCleared();  // scenario play only records the success; the toy goes on
    }
    return;
  }
  // Light off: only reachable in scenario play, the main sequence disables the switch.
  isOnState = false;
  showLight(false);
  stop(lightOnSound);
  playSound(btnOnSound);
  playSound(nightSound);
  if (Level::restartPacingFlag()) {
    ResetLevelWithAd();
  } else {
    ChangeGameScenario(curScenarioNumber);
  }
}

void Level1::SelectGameScenario(int num) { row_->SelectGameScenario(num); }

void Level1::_OpenOnReward() { row_->_OpenOnReward(); }

void Level1::ChangeGameScenario(int num) { row_->ChangeGameScenario(num); }

void Level1::ChangeBulbs() {
  if (allBulbs.empty()) return;
  const int count = static_cast<int>(allBulbs.size());
  // The counter is a saved value: a stale one (the list got shorter) must still name a lamp.
  const int index = ((GetRandomNumber(0, count) % count) + count) % count;
  ResetDesignEvent(index);
  setLamp(allBulbs[index], offBulbSimple);
}

// A different scenario (the row calls this before it stores `to` as the current one): every lamp
// goes, the light goes off, and the new scenario's lamps take entry 2.
void Level1::swapScenario(int to) {
  for (ef::Object* lamp : {offBulbSimple, offBulbRew_1, onBulbRew_1, offBulbRew_2, onBulbRew_2}) show(lamp, false);
  for (ef::Object* lamp : allBulbs) show(lamp, false);
  isOnState = false;
  stop(lightOnSound);
  if (!nightSound || !nightSound->isPlaying()) playSound(nightSound);
  if (to == 2) {
    setLamp(onBulbRew_2, offBulbRew_2);
  } else if (to == 1) {
    setLamp(onBulbRew_1, offBulbRew_1);
  } else {
    ChangeBulbs();
  }
  showLight(false);
}

void Level1::setLamp(ef::Object* on, ef::Object* off) {
  if (OnObjects.size() <= kLamp || OffObjects.size() <= kLamp) return;
  // Hiding the old pair first matters when the light is on: pressing scenario 0 then must not
  // leave the old lit lamp next to the new one.
  show(OnObjects[kLamp], false);
  show(OffObjects[kLamp], false);
  OnObjects[kLamp] = on;
  OffObjects[kLamp] = off;
  show(isOnState ? on : off, true);
}

void Level1::showLight(bool on) {
  const size_t n = std::min(OnObjects.size(), OffObjects.size());
  // Hide first, then show: one object may sit in both lists (a lamp that looks the same lit).
  for (size_t i = 0; i < n; ++i) show(on ? OffObjects[i] : OnObjects[i], false);
  for (size_t i = 0; i < n; ++i) show(on ? OnObjects[i] : OffObjects[i], true);
}

void Level1::popGlow() {
  if (OnObjects.size() <= kLamp || !OnObjects[kLamp]) return;
  ef::Object* glow = OnObjects[kLamp]->find("Glow");
  if (!glow) return;
  glow->setLocalScale({glowPopFrom, glowPopFrom});
  ef::tween::scale(glow, 1.0f, glowPopTime).ease(ef::Ease::OutBack);
}

void Level1::fields(ef::FieldVisitor& v) {
  Level::fields(v);
  v.field("OnObjects", OnObjects);
  v.field("OffObjects", OffObjects);
  v.field("btn", btn);
  v.field("isOnState", isOnState);
  v.field("nightSound", nightSound);
  v.field("btnOnSound", btnOnSound);
  v.field("lightOnSound", lightOnSound);
  v.field("offBulbSimple", offBulbSimple);
  v.field("allBulbs", allBulbs);
  v.field("offBulbRew_1", offBulbRew_1);
  v.field("onBulbRew_1", onBulbRew_1);
  v.field("offBulbRew_2", offBulbRew_2);
  v.field("onBulbRew_2", onBulbRew_2);
  v.field("glowPopFrom", glowPopFrom);
  v.field("glowPopTime", glowPopTime);
  v.field("haloPulseScale", haloPulseScale);
  v.field("haloPulseTime", haloPulseTime);
  v.field("switchHalo", switchHalo);
}

EF_REGISTER_LEVEL(Level1);

}  // namespace everyfix
