// everyfix: the game's entry point. Parses the command line, then boots the game (platform,
// services, saved values, scenes) and runs it or plays a test script.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/app_info.h"
#include "core/game_boot.h"
#include "engine/app.h"
#include "engine/asset_path.h"
#include "engine/store.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  ef::AppOptions options;
  std::string error;
  if (!ef::parseOptions(args, options, error)) {
    std::fprintf(stderr, "everyfix: %s\n\n%s", error.c_str(), ef::usageText("everyfix").c_str());
    return 2;
  }
  if (options.version) {
    std::printf("%s %s\n", everyfix::kGameName, everyfix::gameVersion());
    return 0;
  }
  if (options.help) {
    std::printf("%s %s\n\n%s", everyfix::kGameName, everyfix::gameVersion(), ef::usageText("everyfix").c_str());
    return 0;
  }

  // For the kill test: the process ends as a kill would, right after its Nth save reaches the file.
  if (const char* n = std::getenv("EVERYFIX_TEST_KILL_AFTER_COMMITS")) {
    const int after = std::atoi(n);
    if (after > 0)
      ef::PrefStore::commitObserver() = [after](int commits) {
        if (commits >= after) std::raise(SIGKILL);
      };
  }

  // The data beside an installed game, or the tree a game run from its build folder was built from.
  std::string dataError;
  const auto data = ef::locateData(ef::executableDir(), dataError);
  if (!data) {
    std::fprintf(stderr, "everyfix: %s\n", dataError.c_str());
    return 1;
  }
  ef::useData(*data);

  everyfix::GameBoot boot(options);
  if (!boot.start()) return 1;
  return boot.run();
}
