// Script words for the interface: `ui open PATH`, `ui close`, `ui coins N` (the coin gain
// animation), `ui arrangement simple|scenario`, `ui vibrate TYPE [loop]`, `ui stopvibration`, and
// `browser missing|present` (the headless browser acts as a desktop without one), and the condition
// `page store|privacy|developer [count N]` (pages the headless browser was asked for).
#include <algorithm>

#include "core/game_manager.h"
#include "engine/driver.h"
#include "engine/script_runner.h"
#include "engine/services.h"
#include "presentation/vibration.h"
#include "presentation/vibration_log.h"
#include "ui/ui_manager.h"

namespace everyfix {

namespace {

UiManager& ui() {
  if (!UiManager::instance) throw ef::ScriptError("this scene has no UiManager");
  return *UiManager::instance;
}

ef::WebPage pageNamed(const std::string& w) {
  if (w == "store") return ef::WebPage::StorePage;
  if (w == "privacy") return ef::WebPage::PrivacyPolicy;
  if (w == "developer") return ef::WebPage::DeveloperPage;
  throw ef::ScriptError("use: page store|privacy|developer [count N]");
}

ef::ScriptExtension interfaceScript([](ef::ScriptDriver& d) {
  d.addCommand("ui", [&d](const ef::ScriptArgs& a) {
    const std::string& what = a[1];
    if (what == "open") {
      ui().OPEN_DIALOGUE(&d.resolve(a[2]));
    } else if (what == "close") {
      ui().CLOSE_DIALOGUE();
    } else if (what == "coins") {
      ui().PlayCoinsAddAnimation(a.integer(2));
    } else if (what == "arrangement") {
      if (a[2] != "simple" && a[2] != "scenario") throw ef::ScriptError("use: ui arrangement simple|scenario");
      GameManager::Instance().isSimpleLevelSelection = a[2] == "simple";
    } else if (what == "vibrate") {
      VibrationType::vibType t;
      if (!VibrationLog::parse(a[2], t)) throw ef::ScriptError("unknown vibration type '" + a[2] + "'");
      MyVibrator::Play(t, a.hasWord("loop"));
    } else if (what == "stopvibration") {
      MyVibrator::Stop();
    } else {
      throw ef::ScriptError("use: ui open PATH | close | coins N | arrangement simple|scenario | vibrate TYPE [loop]");
    }
  });
  // `browser missing`: the desktop has no browser, so links show their address instead.
  d.addCommand("browser", [](const ef::ScriptArgs& a) {
    auto* rec = dynamic_cast<ef::RecordingBrowser*>(ef::Services::current().browser);
    if (!rec) throw ef::ScriptError("the browser is only pretended in headless runs");
    if (a[1] != "missing" && a[1] != "present") throw ef::ScriptError("use: browser missing|present");
    rec->noBrowser = a[1] == "missing";
  });
  d.addCondition("page", [](const ef::ScriptArgs& a, std::string& why) {
    ef::WebPage page = pageNamed(a[1]);
    auto* rec = dynamic_cast<ef::RecordingBrowser*>(ef::Services::current().browser);
    if (!rec) throw ef::ScriptError("pages are only recorded in headless runs");
    std::string address = ef::Services::current().settings->address(page);
    int n = static_cast<int>(std::count(rec->opened.begin(), rec->opened.end(), address));
    why = a[1] + " page opened " + std::to_string(n) + " times";
    return a.hasWord("count") ? n == static_cast<int>(a.option("count", 0)) : n > 0;
  });
});

}  // namespace

}  // namespace everyfix
