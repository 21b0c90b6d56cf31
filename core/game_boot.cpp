#include "core/game_boot.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "core/ads_timer.h"
#include "core/game_manager.h"
#include "core/hint_picture.h"
#include "core/level.h"
#include "core/save_notice.h"
#include "core/scenes.h"
#include "core/app_info.h"
#include "engine/asset_path.h"
#include "engine/log.h"
#include "engine/script_runner.h"
#include "engine/store.h"
#include "engine/render.h"
#include "services/game_services.h"
#include "services/remote/remote_config.h"

namespace everyfix {

bool GameBoot::DataFolderLock::acquire(const std::string& dataDir) {
  const std::string path = dataDir + "/everyfix.lock";
  fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd_ < 0) fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) return true;  // a read-only folder without the file: nothing to share it through
  if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) return true;
  const bool held = errno == EWOULDBLOCK;
  ::close(fd_);
  fd_ = -1;
  return !held;
}

GameBoot::DataFolderLock::~DataFolderLock() {
  if (fd_ >= 0) ::close(fd_);
}

GameBoot::GameBoot(const ef::AppOptions& options)
    : settings_(ef::Settings::load(options.settings.empty() ? ef::Settings::defaultPath() : options.settings)) {
  services_ = std::make_unique<ef::DesktopServices>(settings_, options.headless);
  if (options.network) services_->network.setOverride(*options.network);
  if (options.memoryMb > 0) services_->memory.setOverride(options.memoryMb);
  scopedServices_.emplace(services_->services());
  // What a previous boot in this process left in the game manager would leak into this one.
  GameManager::ResetForNewRun();
  LevelOutcome::reset();
  app_ = std::make_unique<ef::App>(options);
}

GameBoot::~GameBoot() {
  if (store_) ef::PrefStore::install(previousStore_);
  // The members' own order, spelt out because the game manager is reset after them: components
  // still reach it while the scene goes with the app.
  gameServices_.reset();
  store_.reset();
  app_.reset();
  GameManager::ResetForNewRun();
  if (ownsHintCache_) HintPictures::setCacheDir("");
  if (ownsLogFile_) ef::closeLogFile();
}

bool GameBoot::start() {
  // One game at a time on one data folder: two would each save over the other's coins.
  if (!dataLock_.acquire(app_->options().dataDir)) {
    std::fprintf(stderr, "everyfix: the game is already running on the data folder %s\n",
                 app_->options().dataDir.c_str());
    return false;
  }
  // The log file beside the saves, opened only once the lock is held: a second game must not
  // rotate away the log of the one that runs.
  ef::setVerboseTerminal(app_->options().verbose);
  ownsLogFile_ = ef::openLogFile({app_->options().dataDir + "/everyfix.log"});
  ef::logLine(std::string(kGameName) + " " + gameVersion() + ": data in " + ef::assetRoot().string() +
              ", saves in " + app_->options().dataDir + ", cache in " + app_->options().cacheDir);
  store_ = ef::PrefStore::openInDir(app_->options().dataDir);
  previousStore_ = ef::PrefStore::install(store_.get());
  // Sound effects are switched on again at every start (the splash will own this rule).
  ef::Prefs::setInt("sounds", 0);
  app_->setWindowIconFile(ef::assetPath("packaging/everyfix.svg").string());
  if (!app_->init()) {
    std::fprintf(stderr, "everyfix: the platform could not start\n");
    return false;
  }
  ef::DesktopServices& services = *services_;
  app_->onDeviceEvent = [&services](const ef::PlatformEvent& e) {
    if (e.type == ef::PlatformEvent::Type::LowMemory) services.lowMemory.raise();
  };
  if (!app_->options().headless) services.screen.keepAwake(true);

  ef::Engine& engine = app_->engine();
  // Hint pictures are drawn once per level and kept with the rest of the drawn art.
  HintPictures::setCacheDir(app_->options().cacheDir + "/hints");
  ownsHintCache_ = true;
  gameServices_ = std::make_unique<GameServices>(GameServicesDef{app_->options().dataDir, app_->options().remoteConfig});
  RemoteConfig::onAdTimer() = [](int seconds) {
    if (AdsTimer::instance) AdsTimer::instance->timeLeft = static_cast<float>(seconds);
    GameManager::Instance().abTestBasedAdTime = seconds;
  };
  // Game-wide objects that live across scene loads: the pacing timer and the services.
  engine.scene().create("AdsTimer")->addComponent<AdsTimer>();
  engine.scene().create("SaveNotice")->addComponent<SaveNotice>();
  GameServices::createObjects(engine.scene());

  ef::registerEngineDemo(engine);
  ef::registerMediaDemo(engine);
  registerGameScenes(engine);
  const std::string& scene = app_->options().scene;
  return engine.loadSceneNow(scene.empty() ? kFirstScene : scene);
}

int GameBoot::run() {
  const std::string& script = app_->options().script;
  const int code = script.empty() ? app_->run() : ef::playScript(*app_, *services_, script);
  // Stopped by a signal: the caller's destructors close the saved values as on any exit.
  return ef::App::stopSignal() ? ef::App::stopExitCode() : code;
}

}  // namespace everyfix
