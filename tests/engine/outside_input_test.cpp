// What comes from outside the program and must never end it: scene and template files, the
// settings file, numbers on the command line and in test scripts. Each bad input is refused with
// a clear error (a scene file's own error naming the file; exit status 2 for a bad number).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/app.h"
#include "engine/driver.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/scene.h"
#include "engine/scene_file.h"
#include "engine/settings.h"

using namespace ef;
namespace fs = std::filesystem;

// A number too big for a double used to escape the loader as the JSON library's range error.
TEST(OutsideInput, EveryBrokenSceneOrTemplateFileIsTheLoadersOwnError) {
  const char* texts[] = {
      R"({"objects":[1e309]})",
      R"({"objects":[{"name":"A","position":[-1e400, 0]}]})",
      R"({"objects":[{"name":"A","components":[{"type":"Camera","fields":{"size":1e999}}]}]})",
      R"({"objects": [)",
  };
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    try {
      SceneFile::parse(text, "levels/Broken/level.json");
      ADD_FAILURE() << "parsed";
    } catch (const SceneFileError& e) {
      EXPECT_EQ(e.file(), "levels/Broken/level.json");
      EXPECT_NE(std::string(e.what()).find("levels/Broken/level.json"), std::string::npos);
    }
  }

  // Through the engine's scene registry: the load fails the usual way and leaves nothing behind.
  const fs::path dir = fs::path(EVERYFIX_TEST_TMP) / "outside_input";
  fs::create_directories(dir);
  std::ofstream(dir / "huge.json") << R"({"objects":[{"name":"Big", "template": "t.json"}]})";
  std::ofstream(dir / "t.json") << R"({"objects":[{"name":"T","layer": 1e309}]})";
  Engine engine;
  registerSceneFile(engine, "Huge", dir / "huge.json");
  std::vector<std::string> logs;
  Engine::setLogSink([&](const std::string& l) { logs.push_back(l); });
  EXPECT_FALSE(engine.loadSceneNow("Huge"));
  Engine::setLogSink(nullptr);
  EXPECT_TRUE(engine.scene().roots().empty());
  ASSERT_FALSE(logs.empty());
  EXPECT_NE(logs.back().find("t.json"), std::string::npos) << logs.back();
}

TEST(OutsideInput, ASettingsFileWithAHugeNumberGivesTheDefaults) {
  std::vector<std::string> logs;
  Engine::setLogSink([&](const std::string& l) { logs.push_back(l); });
  Settings s = Settings::parse(R"({"local_rewarded": {"fill_rate": 1e309}, "application_id": "x"})", "bad.json");
  Engine::setLogSink(nullptr);
  EXPECT_EQ(s.applicationId, Settings().applicationId);
  EXPECT_EQ(s.localRewarded.fillRate, Settings().localRewarded.fillRate);
  ASSERT_EQ(logs.size(), 1u);
  EXPECT_NE(logs[0].find("bad.json"), std::string::npos);
}

// --memory-mb 4294967808 used to behave as 512, --seconds inf never ended.
TEST(OutsideInput, CommandLineNumbersOutOfRangeAreRefused) {
  struct Case {
    std::vector<std::string> args;
    bool ok;
  };
  const Case cases[] = {
      {{"--memory-mb", "4294967808"}, false}, {{"--memory-mb", "2147483648"}, false},
      {{"--memory-mb", "0"}, false},          {{"--memory-mb", "99999999999999999999"}, false},
      {{"--memory-mb", "512"}, true},         {{"--seconds", "nan"}, false},
      {{"--seconds", "inf"}, false},          {{"--seconds", "1e308"}, false},
      {{"--seconds", "-1"}, false},           {{"--seconds", "2.5"}, true},
      {{"--seed", "99999999999999999999"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args[1]);
    AppOptions o;
    std::string error;
    EXPECT_EQ(parseOptions(c.args, o, error), c.ok) << error;
    if (!c.ok) {
      EXPECT_NE(error.find(c.args[0]), std::string::npos) << error;
    }
  }
  AppOptions o;
  std::string error;
  ASSERT_TRUE(parseOptions({"--memory-mb", "512"}, o, error));
  EXPECT_EQ(o.memoryMb, 512);
}

// `wait inf` and `until ... timeout nan` used to play frames for ever; a double past int's range
// was converted to int unchecked.
TEST(OutsideInput, ScriptNumbersOutOfRangeStopTheScriptWithStatusTwo) {
  Engine engine;
  auto* input = engine.addSystem(std::make_unique<InputSystem>());
  int frames = 0;
  ScriptDriver driver{engine, *input, ScriptDriver::Hooks{[&] {
                                                             ++frames;
                                                             engine.frame(0.5);
                                                             return 0.5;
                                                           },
                                                           {}, {}, {}, {}, {}}};
  std::vector<std::string> lines;
  driver.out = [&](const std::string& s) { lines.push_back(s); };
  const char* bad[] = {
      "wait inf",        "wait nan",          "wait -1",        "wait 1e308",
      "until scene Nowhere timeout nan",       "until scene Nowhere timeout 1e300",
      "frames 1e10",     "frames -5",         "monkey 1 seed -1", "monkey inf",
      "tap 1e40,5",      "say x\nwait 1e999",
  };
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    lines.clear();
    frames = 0;
    EXPECT_EQ(driver.runText(text, "t.play"), 2);
    EXPECT_LT(frames, 5) << "refused before it played";
    ASSERT_GE(lines.size(), 2u);
    EXPECT_NE(lines[lines.size() - 2].find("t.play:"), std::string::npos);
    EXPECT_EQ(lines.back(), "0 passed, 1 failed");
  }
  EXPECT_EQ(driver.runText("wait 1\nframes 2\n", "ok.play"), 0);
  EXPECT_EQ(driver.runText("frobnicate\n", "other.play"), 1) << "other errors keep their status";
}
