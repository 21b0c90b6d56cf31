// Script commands of the level flow: entering the gameplay scene as the level selections do, and
// the conditions `level completed` / `level failed` [count N].
//
//   play 12 simple        # main-sequence index 12, chosen from the simple selection
//   play TestLevel scenario  # the first main-sequence place that holds that level
//   play menu             # as the main menu's play button: the saved frontier, simple
//   bundle 2 0            # extra set 2, its first level
//   levels tests/scripts/test_levels.json   # these level lists for the rest of the script
//
// The level reports are counted from the last `play`, `bundle` or `clear logs`. A script that
// needs particular levels at particular places (the test level at place 11, say) installs lists
// of its own with `levels`, so it never depends on what the game's list file holds where.
#include <cctype>
#include <filesystem>
#include <memory>
#include <optional>

#include "core/game_manager.h"
#include "core/level.h"
#include "core/level_catalogue.h"
#include "engine/driver.h"
#include "engine/script_runner.h"

namespace everyfix {

namespace {

int levelIndex(const std::string& word) {
  if (!word.empty() && std::isdigit(static_cast<unsigned char>(word[0]))) return ef::ScriptArgs({word}).integer(0);
  int i = LevelCatalogue::mainIndexOf(word);
  if (i < 0) throw ef::ScriptError("no main-sequence place holds level '" + word + "' (the level lists: " +
                                     LevelCatalogue::kFile + ", or a script's own `levels FILE`)");
  return i;
}

void enterLevels(ef::ScriptDriver& d) {
  LevelOutcome::reset();
  d.engine().loadScene("Levels");
  d.stepFrames(2);  // the load happens at the end of the first, the level starts in the second
}

void addFlowCommands(ef::ScriptDriver& d) {
  // The script's own lists live as long as the driver: the game's come back when the script ends.
  auto lists = std::make_shared<std::optional<LevelCatalogue::Scoped>>();
  d.addCommand("levels", [lists](const ef::ScriptArgs& a) {
    if (!a.has(1)) throw ef::ScriptError("use: levels FILE (a level list file, relative to the asset folder)");
    std::string error;
    auto read = LevelCatalogue::read(std::filesystem::path(EVERYFIX_ASSET_DIR) / a[1], error);
    if (!read) throw ef::ScriptError(error);
    lists->emplace(std::move(*read));
  });
  d.addCommand("play", [&d](const ef::ScriptArgs& a) {
    auto& gm = GameManager::Instance();
    gm.isBundleLevelMode = false;
    if (a[1] == "menu") {
      gm.isSimpleLevelSelection = true;
      gm.camefromLevelSelection = false;
    } else {
      if (!a.has(2) || (a[2] != "simple" && a[2] != "scenario"))
        throw ef::ScriptError("use: play LEVEL simple|scenario | play menu");
      gm.isSimpleLevelSelection = a[2] == "simple";
      gm.selectedLevel = levelIndex(a[1]);
      gm.camefromLevelSelection = true;
    }
    enterLevels(d);
  });
  d.addCommand("bundle", [&d](const ef::ScriptArgs& a) {
    auto& gm = GameManager::Instance();
    gm.bundleNumber = a.integer(1);
    gm.bundleLevelNumber = a.integer(2);
    gm.isBundleLevelMode = true;
    gm.camefromLevelSelection = true;
    enterLevels(d);
  });
  // What the levels reported is a log like the others: `clear logs` forgets it too.
  d.addLogClearer([] { LevelOutcome::reset(); });
  d.addCondition("level", [](const ef::ScriptArgs& a, std::string& why) {
    if (!a.has(1) || (a[1] != "completed" && a[1] != "failed"))
      throw ef::ScriptError("use: level completed|failed [count N]");
    const int n = a[1] == "completed" ? LevelOutcome::completions : LevelOutcome::failures;
    why = "level " + a[1] + " " + std::to_string(n) + " times";
    return a.hasWord("count") ? n == static_cast<int>(a.option("count", 0)) : n > 0;
  });
}

}  // namespace

static ef::ScriptExtension flowCommands(addFlowCommands);

}  // namespace everyfix
