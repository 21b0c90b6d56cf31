// The test driver: words, timing of waits and gestures, expectations, errors and the closing line.
#include <gtest/gtest.h>

#include "engine/camera.h"
#include "engine/driver.h"
#include "engine/input.h"

using namespace ef;

namespace {

struct Taps : Component {
  int downs = 0, ups = 0;
  void onPointerDown(const PointerEvent&) override { ++downs; }
  void onPointerUp(const PointerEvent&) override { ++ups; }
};

// Members are built in declaration order, so the engine and input system exist before the driver
// that holds on to them. The first hook runs one real engine frame and returns its length, so
// script waits advance simulated time in steps of 1/60 s, not wall-clock time.
struct Driver : ::testing::Test {
  Engine engine;
  InputSystem* input = engine.addSystem(std::make_unique<InputSystem>());
  std::vector<std::string> lines;
  ScriptDriver driver{engine, *input, ScriptDriver::Hooks{
      [this] { engine.frame(1.0 / 60); return 1.0 / 60; }, {}, {}, {}, {}, {}}};
  // Null until the Menu builder runs, which the constructor triggers through loadSceneNow at its
  // end.
  Taps* button = nullptr;
  Driver() {
    driver.out = [this](const std::string& s) { lines.push_back(s); };
    engine.registerScene("Menu", [this](Scene& s) {
      Object* cam = s.create("Main Camera");
      cam->setTag("MainCamera");
      cam->addComponent<Camera>();
      Object* b = s.create("Button");
      b->setPosition({1, 1});
      button = b->addComponent<Taps>();
    });
    engine.registerScene("Other", [](Scene& s) { s.create("Thing"); });
    // Every object is "under" the pointer for this fixture's picker.
    input->setColliderPicker([this](Vec2, std::vector<Object*>& out) {
      // The position is ignored, so a pointer anywhere hits Button; in the Other scene the lookup
      // finds nothing and no object is hit.
      if (Object* b = engine.scene().find("Button")) out.push_back(b);
    });
    engine.loadSceneNow("Menu");
  }
};

}  // namespace

TEST(ScriptWords, QuotesAndComments) {
  EXPECT_EQ(splitScriptLine(R"(text Canvas/T == "Hello \"you\"" # note)"),
            (std::vector<std::string>{"text", "Canvas/T", "==", "Hello \"you\""}));
  EXPECT_TRUE(splitScriptLine("   # only a comment").empty());
  EXPECT_THROW(splitScriptLine("say \"open"), ScriptError);
}

TEST_F(Driver, ExpectationsCountAndTheClosingLineSaysSo) {
  int rc = driver.runText(
      "expect scene Menu\n"
      "expect exists Button yes\n"
      "expect exists Nope yes\n"
      "expect position Button 1,1 within 0.001\n"
      "tap Button\n"
      "scene Other\n"
      "expect scene Other\n");
  EXPECT_EQ(rc, 1);
  EXPECT_EQ(driver.passed(), 4);
  EXPECT_EQ(driver.failed(), 1);
  EXPECT_EQ(lines.back(), "4 passed, 1 failed");
  EXPECT_NE(lines.front().find("script:3: expect exists Nope yes failed"), std::string::npos);
}

TEST_F(Driver, WaitsStepFrameTimeAndUntilTimesOut) {
  double t0 = engine.clock().unscaledTime();
  EXPECT_EQ(driver.runText("wait 0.5\nframes 3\n"), 0);
  // 0.5 s is 30 frames, and 3 more make 33/60 = 0.55 s.
  EXPECT_NEAR(engine.clock().unscaledTime() - t0, 0.5 + 3.0 / 60, 1e-6);
  // Nothing loads Other, so the wait gives up. The error counts as the one failure, and the
  // following expectation, which would hold, is never reached.
  EXPECT_EQ(driver.runText("until scene Other timeout 0.2\nexpect scene Menu\n"), 1);
  EXPECT_NE(lines[lines.size() - 2].find("script:1: error: timed out"), std::string::npos);
  EXPECT_EQ(lines.back(), "0 passed, 1 failed");  // the script stopped at the error
}

TEST_F(Driver, ScriptErrorsStopWithTheirLine) {
  struct Case { const char* script; const char* error; };
  // The leading blank line in the second case shows that empty lines still count in the reported
  // number.
  for (Case c : {Case{"jump high\n", "script:1: error: unknown command 'jump'"},
                 Case{"\ntap Missing/Path\n", "script:2: error: no object at path 'Missing/Path'"},
                 Case{"wait soon\n", "script:1: error: 'soon' is not a number"},
                 Case{"expect colour Button red\n", "script:1: error: unknown condition 'colour'"}}) {
    lines.clear();
    EXPECT_EQ(driver.runText(c.script), 1) << c.script;
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], c.error);
  }
}

TEST_F(Driver, GesturesReachTheObjectOncePerPressAndRelease) {
  // The tap, the press with its release, and the drag give three pairs; holding for 0.2 s, about
  // 12 frames, must add no further downs.
  EXPECT_EQ(driver.runText("tap Button\npress Button\nwait 0.2\nrelease\ndrag Button to 100,100 over 0.2\n"), 0);
  EXPECT_EQ(button->downs, 3);
  EXPECT_EQ(button->ups, 3);
}

TEST_F(Driver, SayPrintsAtOnceAndGameCommandsPlugIn) {
  int custom = 0;
  // Word 0 is the command itself, so index 3 of "pref set levelNumber 7" is the 7.
  driver.addCommand("pref", [&](const ScriptArgs& a) { custom = a.integer(3); });
  // Here word 0 is "level", without the leading "expect". Requiring 7 also proves the command ran
  // first, and the reason text is set even though the condition holds.
  driver.addCondition("level", [&](const ScriptArgs& a, std::string& why) { why = "never"; return a[1] == "completed" && custom == 7; });
  EXPECT_EQ(driver.runText("say \"hello there\"\npref set levelNumber 7\nexpect level completed\n"), 0);
  EXPECT_EQ(lines.front(), "hello there");
}
