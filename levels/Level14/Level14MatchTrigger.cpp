/*
 * Turns trigger contacts of the match head into progress: entries on the strip count strikes until
 * the match burns, and staying on a candle then raises that candle's alpha until it lights.
 * hasBeenLitUp is the gate between the two halves, opened by the last needed strike and closed by
 * burnOut(), which also hands over to the level.
 */
#include "levels/Level14/Level14MatchTrigger.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/tween.h"
#include "levels/Level14/Level14.h"
#include "levels/Level14/Level14MatchStick.h"

namespace everyfix {

void Level14MatchTrigger::onTriggerEnter(ef::Collider& other) {
  if (other.gameObject()->name() == "MatchBox") strike(other);
}

void Level14MatchTrigger::onTriggerStay(ef::Collider& other) {
  if (hasBeenLitUp && other.gameObject()->compareTag("candle")) warm(other);
}

void Level14MatchTrigger::strike(ef::Collider& strip) {
  playStrikeSound();
  ++matchBoxColliderCounter;
  if (stick && stick->sparkPar) stick->sparkPar->play();
  // Equality, not "at least": the match is lit by exactly one strike, and a later entry could not
  // relight it.
  if (matchBoxColliderCounter != kStrikesToLight) return;
  strip.setEnabled(false);
  if (stick && stick->flame) ef::tween::scale(stick->flame, flameScale, flameTime);
  hasBeenLitUp = true;
  play(candleFireSound);
  if (candleBgSound && !candleBgSound->isPlaying()) play(candleBgSound);
}

void Level14MatchTrigger::playStrikeSound() {
  if (!Level::canPlaySounds()) return;
  // From 0 the four strikes sound scratch, low, scratch, low, so the one that lights the match is
  // a low one.
  if (matchSoundCounter != 0) {
    play(matchStickStrikeLow);
    matchSoundCounter = 0;
    return;
  }
  // One scratch in the list gives n = 1 and index 0; an empty list plays nothing, yet the toggle
  // still flips.
  const int n = static_cast<int>(std::min<size_t>(matchStickStrikeSounds.size(), 2));
  if (n > 0) play(matchStickStrikeSounds[ef::Engine::current().random().range(0, n - 1)]);
  matchSoundCounter = 1;
}

void Level14MatchTrigger::warm(ef::Collider& candle) {
  ef::Object& o = *candle.gameObject();
  auto* picture = o.getComponent<ef::Image>();
  if (!picture) return;
  // The picture's alpha is itself the progress store, so a candle left half warmed resumes where
  // it stopped. From 0.5, the tenth step passes kFullAlpha and is stored as exactly 1, which the
  // test below relies on.
  float a = picture->color().a + kWarmStep;
  if (a >= kFullAlpha) a = 1;
  picture->setColor(ef::Color{1, 1, 1, a});
  if (a >= 1) light(o, candle);
}

void Level14MatchTrigger::light(ef::Object& candle, ef::Collider& collider) {
  collider.setEnabled(false);
  if (ef::Object* flame = candle.child(0)) ef::tween::scale(flame, flameScale, flameTime);
  ++candlesCounter;
  play(candleFireSound);
  // The background sound is shared by the match and the candles; the check keeps each new flame
  // from starting it again.
  if (candleBgSound && !candleBgSound->isPlaying()) play(candleBgSound);
  if (candlesCounter >= kCandlesToWin) burnOut();
}

void Level14MatchTrigger::burnOut() {
  if (burntOut_) return;
  burntOut_ = true;
  // Out for good: a burnt match lights nothing more.
  hasBeenLitUp = false;
  if (stick) {
    if (auto* picture = stick->object().getComponent<ef::Image>()) picture->sprite = burntMatchStickSp;
    if (stick->flame) ef::tween::scale(stick->flame, 0.0f, flameTime);
    // The stick's onPointerDown tests this flag, so the burnt match can't be picked up again.
    stick->is_dragable = false;
  }
  if (_script) _script->levelCleared();
}

void Level14MatchTrigger::play(ef::AudioSource* s) const {
  // Without _script the head is silent, but strikes and warming still count.
  if (_script) _script->playSound(s);
}

void Level14MatchTrigger::onPointerDown(const ef::PointerEvent& e) {
  // Going through the stick's own handler keeps its is_dragable check in force for presses on the
  // head.
  if (stick) stick->onPointerDown(e);
}
void Level14MatchTrigger::onPointerDrag(const ef::PointerEvent& e) {
  if (stick) stick->onPointerDrag(e);
}
void Level14MatchTrigger::onPointerUp(const ef::PointerEvent& e) {
  if (stick) stick->onPointerUp(e);
}

void Level14MatchTrigger::fields(ef::FieldVisitor& v) {
  v.field("_script", _script);
  v.field("stick", stick);
  v.field("matchBoxColliderCounter", matchBoxColliderCounter);
  v.field("candlesCounter", candlesCounter);
  v.field("hasBeenLitUp", hasBeenLitUp);
  v.field("matchStickStrikeSounds", matchStickStrikeSounds);
  v.field("matchStickStrikeLow", matchStickStrikeLow);
  v.field("matchSoundCounter", matchSoundCounter);
  v.field("candleFireSound", candleFireSound);
  v.field("candleBgSound", candleBgSound);
  v.field("matchStickFireSound", matchStickFireSound);
  ef::spriteField(v, "burntMatchStickSp", burntMatchStickSp);
  v.field("flameScale", flameScale);
  v.field("flameTime", flameTime);
}

EF_REGISTER_COMPONENT(Level14MatchTrigger);

}  // namespace everyfix
