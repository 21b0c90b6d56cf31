/*
 * Animates the level's hint picture and turns presses on the hint button and the bulb into calls
 * on the level manager. The button leads to ShowHint, which brings the picture to the centre; the
 * bulb first drops into view, and a press on it opens the same screen. The tweens started on the
 * picture are tied to it, so each new action first kills those still running and takes over from
 * the picture's present place.
 */
#include "core/hint.h"

#include "core/game_host.h"
#include "core/level_manager.h"
#include "core/pref_keys.h"
#include "core/saved_values.h"
#include "engine/button.h"
#include "engine/fields.h"
#include "engine/store.h"
#include "engine/tween.h"

namespace everyfix {

namespace {
// The picture's pop: up to 1.2 in 0.25 s and back to 1 in 0.25 s. Any earlier pop or move of
// the picture is killed first, so a second press restarts from where the picture is.
void pop(ef::Object* o) {
  ef::tween::sequence()
      .append(ef::tween::scale(o, ef::Vec2{1.2f, 1.2f}, 0.25))
      .append(ef::tween::scale(o, ef::Vec2{1, 1}, 0.25))
      .target(o);
}
}  // namespace

// --- the manager's hint screen --------------------------------------------------------------

void LevelManager::ShowHint() {
  if (!hintPng) return;
  ef::Object* png = hintPng->gameObject();
  if (hintScreen) hintScreen->setActive(true);
  // Must come before the new move and pop, which it would otherwise kill. It also drops a close
  // still under way, whose end would hide the screen just opened.
  ef::tween::killAll(png);
  if (hintPngCenterPos) ef::tween::move(png, hintPngCenterPos->position(), 0.5);
  pop(png);
}

void LevelManager::CloseHintScreen() {
  if (!hintPng) return;
  ef::Object* png = hintPng->gameObject();
  ef::tween::killAll(png);
  // Runs when the picture has finished leaving, so the run is tested then and not at the press: a
  // level that ended during that half second does not get its hint button back.
  auto done = [this] {
    if (hintScreen) hintScreen->setActive(false);
    if (hintBtn && !runEnded()) hintBtn->setActive(true);
  };
  if (hintPngSidePos)
    ef::tween::move(png, hintPngSidePos->position(), 0.5).onComplete(done);
  else
    ef::tween::delayedCall(0.5, done).target(png);
  pop(png);
}

void LevelManager::ShowHintBulb() {
  if (!hintBulb) return;
  if (auto* anim = hintBulb->getComponent<ef::Animator>()) anim->setEnabled(true);
  // Without a marker the bulb's own height is the goal: it stays in place, and the bell still
  // follows after 1 s.
  const float y = hintBulbPos ? hintBulbPos->localPosition().y : hintBulb->localPosition().y;
  ef::tween::localMoveY(hintBulb, y, 1.0).ease(ef::Ease::OutBounce).onComplete([] {
    GameHost::current().playSound(FlowSound::bell);
  });
}

// Unlike ShowHint, this hides the bulb and opens the screen even when there is no picture, and it
// pops the picture where it stands instead of moving it to the centre.
void LevelManager::VideoWatchedForHint() {
  if (hintBulb) hintBulb->setActive(false);
  if (hintScreen) hintScreen->setActive(true);
  if (!hintPng) return;
  ef::tween::killAll(hintPng->gameObject());
  pop(hintPng->gameObject());
}

// --- the hint button ------------------------------------------------------------------------

void Hint::start() {
  UpdateOnUi();
  // A button bound by name ("Hint.OnClickHintUIBtn", a UiAction on it, looked up by its type name
  // because the core does not include the interface) needs nothing more; a bare one is wired here.
  if (auto* b = object().getComponent<ef::Button>(); b && !wired_ && !object().componentByType("UiAction")) {
    // Keeps a repeated start() from subscribing twice, which would run the handler twice for one
    // press.
    wired_ = true;
    b->onClick.subscribe([this] { OnClickHintUIBtn(); });
  }
}

void Hint::OnClickHintUIBtn() {
  LevelManager* m = _levelManager ? _levelManager : LevelManager::instance;
  if (m && !m->runEnded()) m->ShowHint();
}

void Hint::UpdateOnUi() {
  if (hintNumberTxt) hintNumberTxt->setText(std::to_string(saved::getInt(keys::kHintValue, 0)));
}

void Hint::fields(ef::FieldVisitor& v) {
  v.field("_levelManager", _levelManager);
  v.field("_rewHint", _rewHint);
  v.field("hintNumberTxt", hintNumberTxt);
  v.field("hasTakenHint", hasTakenHint);
  v.field("canTakeInput", canTakeInput);
}

// --- the bulb -------------------------------------------------------------------------------

LevelManager* HintBulb::manager() const { return _script ? _script : LevelManager::instance; }

void HintBulb::start() {
  if (auto* b = object().getComponent<ef::Button>(); b && !wired_ && !object().componentByType("UiAction")) {
    wired_ = true;
    b->onClick.subscribe([this] { OnClickBulb(); });
  }
  // 0 still schedules the drop; only a negative delay leaves it to the animation event.
  if (showAfter >= 0) invoke("ShowHintBulb", showAfter, [this] { ShowHintBulb(); });
}

void HintBulb::onAnimationEvent(const std::string& name) {
  if (name == "ShowHintBulb") ShowHintBulb();
}

void HintBulb::ShowHintBulb() {
  hasShown = true;
  if (auto* m = manager()) m->ShowHintBulb();
}

void HintBulb::OnClickBulb() {
  // No video is played here: the press goes straight to the hint screen, unless the run has ended.
  if (auto* m = manager(); m && !m->runEnded()) m->VideoWatchedForHint();
}

void HintBulb::fields(ef::FieldVisitor& v) {
  v.field("_script", _script);
  v.field("timeLeft", timeLeft);
  v.field("time", time);
  v.field("notClearingTimeLeft", notClearingTimeLeft);
  v.field("notClearingTime", notClearingTime);
  v.field("defPos", defPos);
  v.field("canCountTime", canCountTime);
  v.field("levelNotClearingHintShown", levelNotClearingHintShown);
  v.field("hasWatchedVideo", hasWatchedVideo);
  v.field("hasShown", hasShown);
  v.field("hintVideoDialogue", hintVideoDialogue);
  v.field("showAfter", showAfter);
}

EF_REGISTER_COMPONENT(Hint);
EF_REGISTER_COMPONENT(HintBulb);

}  // namespace everyfix
