// The game as it starts: the settings, the desktop services, the application shell, the saved
// values, the game's services and its scenes, in the order the game needs them. The entry point
// builds one; so does anything that wants the real game in-process (the level frame benchmark).
//
//   GameBoot boot(options);            // options as parsed from the command line
//   if (!boot.start()) return 1;       // platform up, first scene loaded
//   return boot.run();                 // the main loop, or the script given by --script
//
// Traps: one GameBoot at a time (it installs the process-wide services, preference store and
// game manager, and puts back what was there when it goes). It starts the game manager afresh, so
// a second boot in the same process begins like a new installation of the program would.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/app.h"
#include "engine/services.h"
#include "engine/settings.h"

namespace ef {
class PrefStore;
}

namespace everyfix {

class GameServices;

class GameBoot {
 public:
  /// Loads the settings (--settings or the default file) and fills the device services from the
  /// options (--network, --memory-mb). Nothing starts yet.
  explicit GameBoot(const ef::AppOptions& options);
  /// Uninstalls the preference store first, so nothing the scene does while it goes is saved.
  ~GameBoot();
  GameBoot(const GameBoot&) = delete;
  GameBoot& operator=(const GameBoot&) = delete;

  /// Opens the saved values, starts the platform, creates the game-wide objects, registers the
  /// scenes and loads the first one (--scene or the splash). False when the platform cannot start
  /// (said on standard error) or the first scene does not load (the engine logs which).
  bool start();
  /// The main loop until quit, or the --script played to its end. The exit code of either.
  int run();

  ef::App& app() { return *app_; }
  ef::DesktopServices& services() { return *services_; }

 private:
  ef::Settings settings_;
  std::unique_ptr<ef::DesktopServices> services_;
  std::optional<ef::ScopedServices> scopedServices_;
  std::unique_ptr<ef::App> app_;
  std::unique_ptr<ef::PrefStore> store_;
  ef::PrefStore* previousStore_ = nullptr;
  std::unique_ptr<GameServices> gameServices_;
  bool ownsHintCache_ = false;  ///< the hint pictures' folder was set from the cache folder
  bool ownsLogFile_ = false;    ///< the log file in the data folder was opened by this boot

  /// An exclusive lock on "<data dir>/everyfix.lock" for the life of the boot. The system drops
  /// it with the process, so a killed game never leaves it stuck.
  class DataFolderLock {
   public:
    DataFolderLock() = default;
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;
    /// False only when another process holds it; a folder without room for the file goes on.
    bool acquire(const std::string& dataDir);

   private:
    int fd_ = -1;
  };
  DataFolderLock dataLock_;
};

}  // namespace everyfix
