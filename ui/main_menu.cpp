/*
 * Runs the main menu up to the loading of the next scene. A drag by the player and the automatic
 * slide after the idle wait both end with the knob meeting the end trigger, whose handler locks
 * the knob and calls OnClickPlay(). `reachedEnd_` on the knob and `isClicked` on the menu keep the
 * play action to one run, and `isClicked` also calls off the idle slide and the back key. During a
 * press, `isPointerDown` lets update() tie the vibration to the knob's movement.
 */
#include "ui/main_menu.h"

#include <algorithm>

#include "core/game_manager.h"
#include "core/pref_keys.h"
#include "core/saved_values.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/input.h"
#include "engine/physics.h"
#include "engine/services.h"
#include "engine/store.h"
#include "engine/tween.h"
#include "presentation/sfx_vfx_manager.h"
#include "presentation/vibration.h"
#include "ui/ui_manager.h"

namespace everyfix {

bool giveFirstHint() {
  // Any mark other than 0 counts as given. With 3 hints saved, the first call stores 4 and returns
  // true; the next returns false and leaves the 4 alone.
  if (saved::getInt(keys::kGiveOneHintFree, 0) != 0) return false;
  ef::Prefs::Transaction saving;  // the hint and the mark that it was given
  ef::Prefs::setInt(keys::kGiveOneHintFree, 1);
  ef::Prefs::setInt(keys::kHintValue, saved::add(saved::getInt(keys::kHintValue, 0), 1));
  return true;
}

// --- MainMenu --------------------------------------------------------------------------------

void MainMenu::start() {
  ef::Engine::current().clock().setTargetFrameRate(60);
  ef::Services::current().screen->keepAwake(true);
  giveFirstHint();
  startSequence(AutoLoad());
}

ef::Sequence MainMenu::AutoLoad() {
  co_await ef::wait(kIdleSeconds);
  // The play action may have been taken during the wait.
  if (isClicked || !knob || !knobPos) co_return;
  // The lock and the stopped animator come before the tween, so that neither a finger nor the idle
  // animation works against the slide. The tween does not start play itself: the trigger at the
  // end of the track does.
  if (auto* k = knob->getComponent<MenuKnob>()) k->lockForPlay();
  if (auto* a = knob->getComponent<ef::Animator>()) a->setEnabled(false);
  ef::tween::moveX(knob, knobPos->position().x, kSlideSeconds);
}

// With a length of 56, a saved 55 still leads to "Levels" and 56 to "LevelSelection". A missing
// value counts as 0.
std::string MainMenu::playTarget() {
  // The saved frontier decides, whichever arrangement the run was in: the menu is where a run
  // starts, before any selection has set an arrangement.
  return saved::getInt(keys::kLevelNumber, 0) < kMainSequenceLevels ? "Levels" : "LevelSelection";
}

void MainMenu::OnClickPlay() {
  if (isClicked) return;
  isClicked = true;
  if (SFX_VFXManager::instance) SFX_VFXManager::instance->PlayClickSound();
  const std::string target = playTarget();
  // Set for "Levels" alone; on the way to "LevelSelection" the arrangement is left as it was.
  if (target == "Levels") GameManager::Instance().isSimpleLevelSelection = true;
  if (UiManager::instance) UiManager::instance->SwitchSceneWithoutBanner(target, false);
  ef::Engine::current().loadScene(target);
}

void MainMenu::update() {
  if (ef::Input::backPressed() && !isClicked) LeaveGame();
}

void MainMenu::LeaveGame() {
  ef::logLine("Leaving the game");
  ef::Engine::current().quit();
}

void MainMenu::fields(ef::FieldVisitor& v) {
  v.field("isClicked", isClicked);
  v.field("knob", knob);
  v.field("knobPos", knobPos);
}

EF_REGISTER_COMPONENT(MainMenu);

// --- MenuKnob --------------------------------------------------------------------------------

void MenuKnob::setAnimatorEnabled(bool on) {
  if (auto* a = object().getComponent<ef::Animator>()) a->setEnabled(on);
}

void MenuKnob::lockForPlay() {
  is_dragable = false;
  // Heading for the end of the track now: a finger lifted mid-slide must not yank it back.
  is_allowed_to_return = false;
}

ef::Vec2 MenuKnob::dragTarget(const ef::PointerEvent& e) const {
  ef::Vec2 t = ef::Draggable::dragTarget(e);
  // The track binds x only when both ends are set, since a missing end is replaced by the target's
  // own x. With ends at -2 and 3, a pointer at 5 gives 3. Sorting the two values keeps std::clamp
  // valid, as it requires the lower bound not to exceed the upper.
  float lo = minX ? minX->position().x : t.x;
  float hi = maxX ? maxX->position().x : t.x;
  t.x = std::clamp(t.x, std::min(lo, hi), std::max(lo, hi));
  t.y = object().position().y;
  return t;
}

void MenuKnob::onPointerDown(const ef::PointerEvent& e) {
  if (!is_dragable) return;
  setAnimatorEnabled(false);
  isPointerDown = true;
  watch_.reset(object());
  ef::Draggable::onPointerDown(e);
}

void MenuKnob::onPointerUp(const ef::PointerEvent& e) {
  // Only a press the knob took puts it back: one made while it was locked stored no position.
  ef::Draggable::onPointerUp(e);
  if (!isPointerDown) return;
  isPointerDown = false;
  stopVibration();
  // A knob locked during this press, by the idle slide or by reaching the end, keeps its animator
  // off.
  if (is_dragable) setAnimatorEnabled(true);
}

void MenuKnob::update() {
  if (!isPointerDown) return;
  if (watch_.moved(object())) {
    // The vibration loops, so it is started once when movement begins and not again in each frame.
    if (!isVibrating) {
      isVibrating = true;
      MyVibrator::Play(VibrationType::warning, true);
    }
  } else if (isVibrating) {
    stopVibration();
  }
}

void MenuKnob::stopVibration() {
  if (!isVibrating) return;
  isVibrating = false;
  MyVibrator::Stop();
}

// A knob disabled in mid-drag has to end the looping vibration itself, as update() may not run
// again to do it.
void MenuKnob::onDisable() { stopVibration(); }

void MenuKnob::onTriggerEnter(ef::Collider& other) {
  if (reachedEnd_ || other.object().name() != "Col") return;
  // The flag, the collider and the lock are dealt with before OnClickPlay(), so further contacts
  // or a late release change nothing once the scene load is requested.
  reachedEnd_ = true;
  if (auto* box = object().getComponent<ef::BoxCollider>()) box->setEnabled(false);
  lockForPlay();
  if (_script) _script->OnClickPlay();
}

void MenuKnob::fields(ef::FieldVisitor& v) {
  ef::Draggable::fields(v);
  v.field("_script", _script);
  v.field("minX", minX);
  v.field("maxX", maxX);
  v.field("isPointerDown", isPointerDown);
  v.field("isVibrating", isVibrating);
}

EF_REGISTER_COMPONENT(MenuKnob);

}  // namespace everyfix
