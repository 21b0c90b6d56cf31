// everyfix: the game's entry point. Parses the command line, starts the platform, the services
// and the saved values, registers the scenes, then runs the game or plays a test script.
#include <cstdio>
#include <string>
#include <vector>

#include "core/ads_timer.h"
#include "core/app_info.h"
#include "core/game_manager.h"
#include "core/hint_picture.h"
#include "core/scenes.h"
#include "engine/app.h"
#include "engine/render.h"
#include "engine/script_runner.h"
#include "engine/services.h"
#include "engine/settings.h"
#include "engine/store.h"
#include "services/game_services.h"
#include "services/remote/remote_config.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  ef::AppOptions options;
  std::string error;
  if (!ef::parseOptions(args, options, error)) {
    std::fprintf(stderr, "everyfix: %s\n\n%s", error.c_str(), ef::usageText("everyfix").c_str());
    return 2;
  }
  if (options.help) {
    std::printf("%s %s\n\n%s", everyfix::kGameName, everyfix::gameVersion(), ef::usageText("everyfix").c_str());
    return 0;
  }

  ef::Settings settings = ef::Settings::load(options.settings.empty() ? ef::Settings::defaultPath() : options.settings);
  ef::DesktopServices services(settings, options.headless);
  if (options.network) services.network.setOverride(*options.network);
  if (options.memoryMb > 0) services.memory.setOverride(options.memoryMb);
  ef::Services::current() = services.services();

  ef::App app(options);
  auto store = ef::PrefStore::openInDir(app.options().dataDir);
  ef::PrefStore::install(store.get());
  // Sound effects are switched on again at every start (the splash will own this rule).
  ef::Prefs::setInt("sounds", 0);
  if (!app.init()) {
    std::fprintf(stderr, "everyfix: the platform could not start\n");
    return 1;
  }
  app.onDeviceEvent = [&services](const ef::PlatformEvent& e) {
    if (e.type == ef::PlatformEvent::Type::LowMemory) services.lowMemory.raise();
  };
  if (!options.headless) services.screen.keepAwake(true);

  ef::Engine& engine = app.engine();
  // Hint pictures are drawn once per level and kept with the rest of the drawn art.
  if (!options.cacheDir.empty()) everyfix::HintPictures::setCacheDir(options.cacheDir + "/hints");
  everyfix::GameServices gameServices({app.options().dataDir, app.options().remoteConfig});
  everyfix::RemoteConfig::onAdTimer() = [](int seconds) {
    if (everyfix::AdsTimer::instance) everyfix::AdsTimer::instance->timeLeft = static_cast<float>(seconds);
    everyfix::GameManager::Instance().abTestBasedAdTime = seconds;
  };
  // Game-wide objects that live across scene loads: the pacing timer and the services.
  engine.scene().create("AdsTimer")->addComponent<everyfix::AdsTimer>();
  everyfix::GameServices::createObjects(engine.scene());

  ef::registerEngineDemo(engine);
  ef::registerMediaDemo(engine);
  everyfix::registerGameScenes(engine);
  const std::string first = options.scene.empty() ? everyfix::kFirstScene : options.scene;
  if (!engine.loadSceneNow(first)) return 1;

  int rc = options.script.empty() ? app.run() : ef::playScript(app, services, options.script);
  ef::PrefStore::install(nullptr);
  return rc;
}
