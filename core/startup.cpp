/*
 * Resets the per-run values when the splash starts, then runs the bar's fill and a timed sequence
 * side by side. Both last kSplashSeconds but neither waits for the other, so a splash without a
 * bar still goes on to the main menu. A script condition for keys without a value is registered
 * here too.
 */
#include "core/startup.h"

#include "core/pref_keys.h"
#include "engine/driver.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/store.h"
#include "engine/script_runner.h"
#include "engine/tween.h"

namespace everyfix {

void applyRunStartValues() {
  ef::Prefs::Transaction saving;
  ef::Prefs::setFloat(keys::kMinTime, 10.0f);
  ef::Prefs::setInt(keys::kBasketBallCount, 0);
  ef::Prefs::setInt(keys::kGlassBallCount, 0);
  ef::Prefs::setInt(keys::kAnimLevels, 0);
  ef::Prefs::setInt(keys::kSounds, 0);
}

void SplashScene::start() {
  ef::Engine::current().clock().setTargetFrameRate(60);
  applyRunStartValues();
  if (loading) ef::tween::fill(loading, 1.0f, kSplashSeconds).ease(ef::Ease::Linear);
  startSequence(LoadMenu());
}

ef::Sequence SplashScene::LoadMenu() {
  co_await ef::wait(kSplashSeconds);
  ef::Engine::current().loadScene(kMainMenuScene);
}

void SplashScene::fields(ef::FieldVisitor& v) { v.field("loading", loading); }

EF_REGISTER_COMPONENT(SplashScene);

// Scripts check flags that must stay unwritten: `expect unset KEY` holds while KEY has no value.
static ef::ScriptExtension unsetCondition([](ef::ScriptDriver& d) {
  d.addCondition("unset", [](const ef::ScriptArgs& a, std::string& why) {
    if (!a.has(1)) throw ef::ScriptError("use: unset KEY");
    if (!ef::Prefs::hasKey(a[1])) return true;
    // Filled only on failure; a stored 0 still counts as set and gives, for example, "sounds is
    // 0".
    why = a[1] + " is " + std::to_string(ef::Prefs::getInt(a[1], 0));
    return false;
  });
});

}  // namespace everyfix
