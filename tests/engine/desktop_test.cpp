// The game on a desktop: the log (file in the data folder, rotated; the terminal gets warnings
// only unless verbose), where an installed game finds its data, and the cache folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "engine/app.h"
#include "engine/asset_path.h"
#include "engine/engine.h"
#include "engine/log.h"

using namespace ef;
namespace fs = std::filesystem;

namespace {

std::string readAll(const fs::path& p) {
  std::ifstream in(p);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class DesktopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(EVERYFIX_TEST_TMP) / ("desktop_" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    closeLogFile();
    setVerboseTerminal(false);
    fs::remove_all(dir_);
  }
  fs::path dir_;
};

// A variable set (or unset) for the scope, put back afterwards.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) setenv(name, value, 1);
    else unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_) setenv(name_, old_->c_str(), 1);
    else unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

}  // namespace

TEST_F(DesktopTest, EveryLineReachesTheLogFileAndTheTerminalGetsWarningsUnlessVerbose) {
  struct Case {
    const char* name;
    bool fileOpen, verbose, warning, onTerminal;
  };
  const Case cases[] = {
      {"game line", true, false, false, false},        {"warning", true, false, true, true},
      {"game line, verbose", true, true, false, true}, {"warning, verbose", true, true, true, true},
      {"no log file yet: everything on the terminal", false, false, false, true},
  };
  const fs::path file = dir_ / "everyfix.log";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    closeLogFile();
    if (c.fileOpen) {
      ASSERT_TRUE(openLogFile({file.string()}));
    }
    setVerboseTerminal(c.verbose);
    const std::string line = std::string("line: ") + c.name;
    testing::internal::CaptureStderr();
    // Through the engine, as the game logs: no sink is set, so the log takes the line.
    if (c.warning) Engine::warn(line);
    else Engine::log(line);
    const std::string terminal = testing::internal::GetCapturedStderr();
    EXPECT_EQ(terminal.find(line) != std::string::npos, c.onTerminal) << terminal;
    if (c.fileOpen) {
      EXPECT_EQ(logFilePath(), file.string());
      EXPECT_EQ(readAll(file), line + "\n") << "plain text, one line each, written at once";
    }
  }
}

TEST_F(DesktopTest, TheLogIsRotatedAtEveryStartAndPastItsSize) {
  const fs::path file = dir_ / "everyfix.log";
  const LogFileDef def{file.string(), 200, 2};
  for (int run = 1; run <= 4; ++run) {
    ASSERT_TRUE(openLogFile(def));
    writeLog(LogLevel::Info, "run " + std::to_string(run));
  }
  EXPECT_EQ(readAll(file), "run 4\n");
  EXPECT_EQ(readAll(file.string() + ".1"), "run 3\n");
  EXPECT_EQ(readAll(file.string() + ".2"), "run 2\n");
  EXPECT_FALSE(fs::exists(file.string() + ".3")) << "only `keep` old logs stay";

  // A long run: the file starts afresh once past its size, so the logs stay within bounds.
  const std::string line(49, 'x');  // 50 bytes with its newline
  for (int i = 0; i < 40; ++i) writeLog(LogLevel::Info, line);
  std::uintmax_t total = 0;
  for (const auto& e : fs::directory_iterator(dir_)) {
    EXPECT_LE(e.file_size(), 250u) << e.path();
    total += e.file_size();
  }
  EXPECT_LE(total, 3u * 250u);
  EXPECT_FALSE(fs::exists(file.string() + ".3"));
  // A folder the log cannot be made in: it says so and the lines go on to the terminal.
  testing::internal::CaptureStderr();
  EXPECT_FALSE(openLogFile({(dir_ / "no-such-folder" / "everyfix.log").string()}));
  writeLog(LogLevel::Info, "still seen");
  const std::string terminal = testing::internal::GetCapturedStderr();
  EXPECT_NE(terminal.find("cannot write the log file"), std::string::npos) << terminal;
  EXPECT_NE(terminal.find("still seen"), std::string::npos) << terminal;
}

// An installed game reads the data beside its executable, wherever the tree was copied; the build
// tree only serves an executable inside the build folder; anything else is told where it looked.
TEST_F(DesktopTest, TheDataIsFoundBesideTheExecutableOrInTheBuildTreeOnly) {
  if (fs::path(EVERYFIX_DATA_DIR).is_absolute()) GTEST_SKIP() << "built with an absolute data folder";
  // Outside the build folder (the test folder lies inside it).
  const fs::path outside = fs::temp_directory_path() / ("everyfix_locate_" + std::to_string(getpid()));
  fs::remove_all(outside);
  const fs::path installedBin = outside / "installed" / "bin";
  const fs::path data = (installedBin / EVERYFIX_DATA_DIR).lexically_normal();
  fs::create_directories(installedBin);
  fs::create_directories(data / "assets");
  std::ofstream(data / "assets" / "settings.json") << "{}";
  fs::create_directories(outside / "bare" / "bin");

  std::string error;
  auto found = locateData(installedBin, error);
  ASSERT_TRUE(found) << error;
  EXPECT_TRUE(found->installed);
  EXPECT_EQ(found->root, data);
  EXPECT_EQ(found->bakedArt, data / "baked_art");
  EXPECT_EQ(found->bakedHints, data / "baked_hints");

  error.clear();
  EXPECT_FALSE(locateData(outside / "bare" / "bin", error));
  EXPECT_NE(error.find((outside / "bare" / "share").string()), std::string::npos) << error;

  error.clear();
  found = locateData(EVERYFIX_BUILD_DIR, error);
  ASSERT_TRUE(found) << error;
  EXPECT_FALSE(found->installed);
  EXPECT_EQ(found->root, fs::path(EVERYFIX_ASSET_DIR));
  fs::remove_all(outside);
}

TEST_F(DesktopTest, TheCacheFolderFollowsTheDesktopsRules) {
  struct Case {
    const char* xdg;
    const char* home;
    std::string expected;
  };
  const Case cases[] = {{"/c", "/h", "/c/everyfix"},
                        {"relative", "/h", "/h/.cache/everyfix"},  // a relative setting is ignored
                        {nullptr, "/h", "/h/.cache/everyfix"},
                        {nullptr, nullptr, "everyfix-cache"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    ScopedEnv xdg("XDG_CACHE_HOME", c.xdg), home("HOME", c.home);
    EXPECT_EQ(defaultCacheDir(), c.expected);
  }
  AppOptions o;
  std::string error;
  ASSERT_TRUE(parseOptions({"--verbose"}, o, error)) << error;
  EXPECT_TRUE(o.verbose);
}
