// The game as a process: a stop signal closes the saves and ends the run promptly, a second game
// on the same data folder is turned away, and bad numbers end a run with status 2.
#include <gtest/gtest.h>

#include "game_process.h"

using namespace everyfix::process;

namespace {

std::string writeScript(const fs::path& dir, const std::string& text) {
  fs::path p = dir.string() + ".play";
  std::ofstream(p) << text;
  return p.string();
}

}  // namespace

// Headless runs used to die on the signal without closing the saves; a script in a window
// ignored SIGTERM.
TEST(GameProcess, AStopSignalClosesTheSavesAndEndsTheRun) {
  struct Case {
    int sig;
    bool script, headless;
  };
  const Case cases[] = {{SIGTERM, false, true}, {SIGINT, false, true}, {SIGHUP, false, true},
                        {SIGTERM, true, true},  {SIGINT, true, true},  {SIGTERM, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(strsignal(c.sig)) + (c.script ? ", script" : ", free run") +
                 (c.headless ? ", headless" : ", window"));
    fs::path data = freshDir("signal_" + std::to_string(c.sig) + (c.script ? "_s" : "") + (c.headless ? "" : "_w"));
    // Runs far longer than the test: headless frames come as fast as they are played.
    std::vector<std::string> args;
    if (c.script) args = {"--script", writeScript(data, "wait 86400\n")};
    else args = {"--seconds", "604800"};
    // The window case needs no display: SDL's dummy video driver stands in for one.
    Game g = Game::start(data, args, {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"}, c.headless);
    ASSERT_GT(g.pid, 0);
    ASSERT_TRUE(waitForOpenStore(data, 30)) << g.errors();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    g.signal(c.sig);
    EXPECT_EQ(g.wait(10), 128 + c.sig) << g.errors();
    EXPECT_FALSE(fs::exists(data / "prefs.db-wal")) << "the store was closed: its log is folded in and gone";
    EXPECT_EQ(integrityOf(data / "prefs.db"), "ok");
    EXPECT_EQ(savedInts(data / "prefs.db").count("sounds"), 1u);
  }
}

TEST(GameProcess, OneGameAtATimeOnADataFolder) {
  fs::path data = freshDir("one_at_a_time");
  Game first = Game::start(data, {"--seconds", "604800"});
  ASSERT_TRUE(waitForOpenStore(data, 30)) << first.errors();
  Game second = Game::start(data, {"--seconds", "1"});
  EXPECT_EQ(second.wait(30), 1);
  EXPECT_NE(second.errors().find("already running"), std::string::npos) << second.errors();
  // Another folder is another game.
  fs::path other = freshDir("one_at_a_time_other");
  EXPECT_EQ(Game::start(other, {"--seconds", "0.1"}).wait(30), 0);
  // A killed game leaves nothing that keeps the next one out.
  first.signal(SIGKILL);
  EXPECT_EQ(first.wait(10), 100 + SIGKILL);
  EXPECT_EQ(Game::start(data, {"--seconds", "0.1"}).wait(30), 0);
}

TEST(GameProcess, BadNumbersEndTheRunWithStatusTwo) {
  fs::path data = freshDir("bad_numbers");
  EXPECT_EQ(Game::start(data, {"--memory-mb", "4294967808"}).wait(30), 2);
  EXPECT_EQ(Game::start(data, {"--seconds", "inf"}).wait(30), 2);
  Game g = Game::start(data, {"--script", writeScript(data, "wait 0.1\nwait inf\n")});
  EXPECT_EQ(g.wait(30), 2) << g.errors();
}

TEST(GameProcess, VersionAndNoDisplayAreClearAnswers) {
  fs::path data = freshDir("version");
  Game v = Game::start(data, {"--version"});
  EXPECT_EQ(v.wait(30), 0);
  EXPECT_TRUE(v.errors().rfind("Everyfix ", 0) == 0 && v.errors().find('.') != std::string::npos) << v.errors();
  // A window wanted with no display named: said at once, status 1, instead of running unseen.
  // (Earlier entries win over the inherited environment.)
  Game w = Game::start(data, {"--seconds", "604800"}, {"DISPLAY=", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER="}, false);
  EXPECT_EQ(w.wait(30), 1);
  EXPECT_NE(w.errors().find("no display: run with --headless, or set DISPLAY"), std::string::npos) << w.errors();
}

// The game's own lines ("MAX SDK Initialized" at every start) go to the log file in the data
// folder; the terminal stays quiet unless asked. A second game turned away leaves the first one's
// log alone.
TEST(GameProcess, TheGamesLinesGoToTheLogFileAndTheTerminalOnlyWhenVerbose) {
  const std::string line = "MAX SDK Initialized";
  for (bool verbose : {false, true}) {
    SCOPED_TRACE(verbose ? "--verbose" : "quiet");
    fs::path data = freshDir(verbose ? "log_verbose" : "log_quiet");
    std::vector<std::string> args = {"--seconds", "3"};
    if (verbose) args.push_back("--verbose");
    Game g = Game::start(data, args);
    ASSERT_EQ(g.wait(60), 0) << g.errors();
    EXPECT_EQ(g.errors().find(line) != std::string::npos, verbose) << g.errors();
    std::ifstream in(data / "everyfix.log");
    const std::string log((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(log.find(line), std::string::npos) << log;
    EXPECT_NE(log.find("saves in " + data.string()), std::string::npos) << log;
  }
  fs::path data = freshDir("log_second");
  Game first = Game::start(data, {"--seconds", "604800"});
  ASSERT_TRUE(waitForOpenStore(data, 30)) << first.errors();
  EXPECT_EQ(Game::start(data, {"--seconds", "1"}).wait(30), 1);
  EXPECT_FALSE(fs::exists(data / "everyfix.log.1")) << "the second game rotated the first one's log";
  std::ifstream in(data / "everyfix.log");
  EXPECT_NE(std::string((std::istreambuf_iterator<char>(in)), {}).find("saves in " + data.string()), std::string::npos);
}
