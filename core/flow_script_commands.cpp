// Script commands of the level flow: entering the gameplay scene as the level selections do, and
// the conditions `level completed` / `level failed` [count N].
//
//   play 12 simple        # main-sequence index 12, chosen from the simple selection
//   play TestLevel scenario  # the first main-sequence place that holds that level
//   play Level70 simple   # a level no main-sequence place holds: played from the last place
//   play menu             # as the main menu's play button: the saved frontier, simple
//   bundle 2 0            # extra set 2, its first level
//   levels tests/scripts/test_levels.json   # these level lists for the rest of the script
//   level clear           # the running level reaches its success, as if the player solved it
//   level fail            # ... or its failure
//   solve                 # the level on show, played by its own simple solution
//   until level running   # a level is on show and its run has not ended (the next one, say)
//
// `level clear` goes the level's own way: in the main sequence (and an extra set) its success
// runs the level's completion (its own ending, then the completion sequence); in scenario play
// the success is recorded and the level restarts 1 s later, as scenario levels do after their
// ending. A level whose run already ended ignores both, as it ignores a second win.
//
// The level reports are counted from the last `play`, `bundle` or `clear logs`. A script that
// needs particular levels at particular places (the test level at place 11, say) installs lists
// of its own with `levels`, so it never depends on what the game's list file holds where.
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>

#include "core/game_manager.h"
#include "core/level.h"
#include "core/level_catalogue.h"
#include "core/level_manager.h"
#include "core/pref_keys.h"
#include "engine/asset_path.h"
#include "engine/driver.h"
#include "engine/store.h"
#include "engine/script_runner.h"
#include "engine/time.h"

namespace everyfix {

namespace {

using ScriptLists = std::shared_ptr<std::optional<LevelCatalogue::Scoped>>;

// A level named by class that no main-sequence place holds (it stands in an extra set, or in no
// list yet) is played from the main sequence's last place, on lists of the script's own, so a
// solution never depends on where the game's list file puts its level.
int levelIndex(const std::string& word, const ScriptLists& lists) {
  if (!word.empty() && std::isdigit(static_cast<unsigned char>(word[0]))) return ef::ScriptArgs({word}).integer(0);
  if (int i = LevelCatalogue::mainIndexOf(word); i >= 0) return i;
  if (!LevelRegistry::instance().find(word))
    throw ef::ScriptError("no level class '" + word + "' is built (the level lists: " + LevelCatalogue::kFile +
                          ", or a script's own `levels FILE`)");
  LevelLists copy{LevelCatalogue::mainSequence(), {}, LevelCatalogue::challenges()};
  for (int set = 0; set < LevelCatalogue::kBundleCount; ++set) copy.bundles[set] = LevelCatalogue::bundle(set);
  copy.main.resize(LevelCatalogue::kMainCount, "TestLevel");
  copy.main.back() = word;
  lists->reset();  // the previous lists go first: they nest
  lists->emplace(std::move(copy));
  return LevelCatalogue::kMainCount - 1;
}

void enterLevels(ef::ScriptDriver& d) {
  LevelOutcome::reset();
  d.engine().loadScene("Levels");
  d.stepFrames(2);  // the load happens at the end of the first, the level starts in the second
}

Level& runningLevel() {
  LevelManager* lm = LevelManager::instance;
  if (!lm || !lm->curLevelComponent) throw ef::ScriptError("no level is running");
  return *lm->curLevelComponent;
}

// The class of the level on show, as its list names it (a design after ':' left out).
std::string runningLevelClass() {
  LevelManager* lm = LevelManager::instance;
  if (!lm || !lm->curLevelComponent) throw ef::ScriptError("no level is running");
  const auto& gm = GameManager::Instance();
  const auto& list = gm.isBundleLevelMode ? lm->bundleLevels : lm->levels;
  const int at = gm.isBundleLevelMode ? gm.bundleLevelNumber : lm->curLevelNumber;
  if (at < 0 || at >= static_cast<int>(list.size())) throw ef::ScriptError("the level on show is in no list");
  return LevelCatalogue::className(list[at]);
}

// The moves of a level's simple solution, as `solve` plays them inside a longer script: what
// follows its `play` line, up to a second `play` or `bundle`, without the lines that set up
// saved values, lists or screenshots, or check the progress (the longer script owns those).
std::string solutionMoves(const std::string& text) {
  std::istringstream in(text);
  std::string line, out;
  bool started = false;
  while (std::getline(in, line)) {
    auto words = ef::splitScriptLine(line);
    if (words.empty()) {
      out += '\n';
      continue;
    }
    const std::string& w = words[0];
    const bool entry = w == "play" || w == "bundle";
    if (entry && started) break;
    if (entry) {
      started = true;
      out += '\n';
      continue;
    }
    const bool setup = w == "pref" || w == "levels" || w == "screenshot" ||
                       (w == "expect" && words.size() > 1 && (words[1] == "pref" || words[1] == "unset"));
    out += started && !setup ? line + '\n' : std::string("\n");  // keeps the line numbers
  }
  return out;
}

void addFlowCommands(ef::ScriptDriver& d) {
  // The script's own lists live as long as the driver: the game's come back when the script ends.
  auto lists = std::make_shared<std::optional<LevelCatalogue::Scoped>>();  // a ScriptLists
  d.addCommand("levels", [lists](const ef::ScriptArgs& a) {
    if (!a.has(1)) throw ef::ScriptError("use: levels FILE (a level list file, relative to the asset folder)");
    std::string error;
    auto read = LevelCatalogue::read(ef::assetRoot() / a[1], error);
    if (!read) throw ef::ScriptError(error);
    lists->emplace(std::move(*read));
  });
  d.addCommand("level", [&d](const ef::ScriptArgs& a) {
    if (a[1] != "clear" && a[1] != "fail") throw ef::ScriptError("use: level clear|fail");
    Level& level = runningLevel();
    if (a[1] == "fail") {
      level.markFailed();
    } else if (level.markCleared() && !Level::isSimple()) {
      level.invoke("ResetLevel", 1.0f, [&level] { level.ResetLevelWithAd(); });
    }
    d.stepFrames(1);
  });
  d.addCommand("play", [&d, lists](const ef::ScriptArgs& a) {
    auto& gm = GameManager::Instance();
    gm.isBundleLevelMode = false;
    if (a[1] == "menu") {
      gm.isSimpleLevelSelection = true;
      gm.camefromLevelSelection = false;
    } else {
      if (!a.has(2) || (a[2] != "simple" && a[2] != "scenario"))
        throw ef::ScriptError("use: play LEVEL simple|scenario | play menu");
      gm.isSimpleLevelSelection = a[2] == "simple";
      gm.selectedLevel = levelIndex(a[1], lists);
      // A level named by its class is played for itself: wherever the lists put it, a chapter
      // announcement that its place would bring is taken as seen (a script that wants one enters
      // the place by number or through the menu).
      if (!std::isdigit(static_cast<unsigned char>(a[1][0])))
        ef::Prefs::setInt(keys::showNotificationFor(gm.selectedLevel), 1);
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
  // The level on show, played by the moves of its own simple solution until it is cleared; the
  // logs are cleared first, as the solution's own `play` would. The solution's later lines (what
  // it checks after the win) are left out: the longer script goes on with the game's flow.
  d.addCommand("solve", [&d](const ef::ScriptArgs&) {
    const std::string cls = runningLevelClass();
    const LevelInfo* info = LevelRegistry::instance().find(cls);
    if (!info) throw ef::ScriptError("no level class '" + cls + "' is built");
    const std::filesystem::path file = ef::assetRoot() / info->solveSimplePath();
    std::ifstream in(file);
    if (!in) throw ef::ScriptError("no solution for " + cls + " (" + file.string() + ")");
    std::stringstream text;
    text << in.rdbuf();
    if (d.hooks().clearLogs) d.hooks().clearLogs();
    const double start = ef::Time::unscaledTime();
    const bool cleared = d.include(solutionMoves(text.str()), info->solveSimplePath(),
                                   [] { return LevelOutcome::completions > 0; });
    if (!cleared) throw ef::ScriptError("the solution of " + cls + " ran out without clearing it");
    // A level cleared while the finger is still down: the player lifts it before the next one.
    if (d.pointerHeld()) d.include("release", "solve");
    char took[96];
    std::snprintf(took, sizeof took, " cleared after %.1f s of play", ef::Time::unscaledTime() - start);
    d.out("solve: " + cls + took);
  });
  // What the levels reported is a log like the others: `clear logs` forgets it too.
  d.addLogClearer([] { LevelOutcome::reset(); });
  d.addCondition("level", [](const ef::ScriptArgs& a, std::string& why) {
    if (a.has(1) && a[1] == "running") {
      LevelManager* lm = LevelManager::instance;
      const bool running = lm && lm->curLevelComponent && !lm->curLevelComponent->ended();
      why = running ? "a level is running" : "no level is running, or its run has ended";
      return running;
    }
    if (!a.has(1) || (a[1] != "completed" && a[1] != "failed"))
      throw ef::ScriptError("use: level completed|failed [count N] | level running");
    const int n = a[1] == "completed" ? LevelOutcome::completions : LevelOutcome::failures;
    why = "level " + a[1] + " " + std::to_string(n) + " times";
    return a.hasWord("count") ? n == static_cast<int>(a.option("count", 0)) : n > 0;
  });
}

}  // namespace

static ef::ScriptExtension flowCommands(addFlowCommands);

}  // namespace everyfix
