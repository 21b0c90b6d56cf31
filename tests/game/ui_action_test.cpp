// Buttons bound to named operations: a click runs the operation with the button's arguments, an
// unknown name logs and does nothing, and scene files bind buttons as data.
#include <gtest/gtest.h>

#include "engine/button.h"
#include "engine/engine.h"
#include "engine/scene_file.h"
#include "ui/ui_action.h"

using namespace everyfix;

namespace {

// Holds an engine and the lines it logs. Operations are registered through static calls on
// `UiActions`, not on the engine, so a test adds its operation by name, puts a `UiAction` with
// that name beside a `Button`, plays a frame and clicks.
struct Actions : ::testing::Test {
  ef::Engine e;
  std::vector<std::string> log;
  Actions() {
    ef::Engine::setLogSink([this](const std::string& l) { log.push_back(l); });
  }
  // The static log sink captures `this`, so it is removed before `log` goes away.
  ~Actions() override { ef::Engine::setLogSink(nullptr); }
};

}  // namespace

TEST_F(Actions, AClickRunsTheNamedOperationWithItsArguments) {
  struct Seen {
    ef::Object* self = nullptr;
    ef::Object* target = nullptr;
    int number = 0;
    std::string text;
    int calls = 0;
  } seen;
  UiActions::add("Test.record", [&seen](const UiActionCall& c) {
    // The right-hand side is built in full before the assignment, so `seen.calls + 1` reads the
    // old count and repeated clicks add up.
    seen = {&c.self, c.target, c.number, c.text, seen.calls + 1};
  });
  ef::Object* btn = e.scene().createRect("btn", nullptr);
  ef::Object* arg = e.scene().create("arg");
  auto* button = btn->addComponent<ef::Button>();
  auto* act = btn->addComponent<UiAction>();
  act->action = "Test.record";
  act->target = arg;
  act->number = 4;
  act->text = "Levels";
  e.frame(1.0 / 60);
  button->click();
  EXPECT_EQ(seen.calls, 1);
  EXPECT_EQ(seen.self, btn);
  EXPECT_EQ(seen.target, arg);
  EXPECT_EQ(seen.number, 4);
  EXPECT_EQ(seen.text, "Levels");
  e.scene().destroyComponent(act);
  // The second click comes after a frame, once the removal has taken effect; the count has to stay
  // at 1.
  e.frame(1.0 / 60);
  button->click();
  EXPECT_EQ(seen.calls, 1) << "a removed binding no longer runs";
}

TEST_F(Actions, AnUnknownNameLogsOneLineAndDoesNothingElse) {
  ef::Object* btn = e.scene().createRect("btn", nullptr);
  auto* button = btn->addComponent<ef::Button>();
  btn->addComponent<UiAction>()->action = "Nobody.Yet";
  e.frame(1.0 / 60);
  // Drops whatever the setup logged, so the single line expected below comes from the click.
  log.clear();
  button->click();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("Nobody.Yet"), std::string::npos);
  // Looking up an unknown name must not register it.
  EXPECT_FALSE(UiActions::has("Nobody.Yet"));
}

TEST_F(Actions, SceneFilesBindButtonsByName) {
  int opened = 0;
  ef::Object* got = nullptr;
  UiActions::add("Test.open", [&](const UiActionCall& c) {
    ++opened;
    got = c.target;
  });
  // The target is written as a path from the root object and has to arrive in the call as the
  // object itself. Both the action name and the target come from this text; the test sets no field
  // by hand.
  auto file = ef::SceneFile::parse(R"({"objects": [
    {"name": "Canvas", "sizeDelta": [1080, 1920]},
    {"parent": "Canvas", "name": "settingsDialogue"},
    {"parent": "Canvas", "name": "settingsBtn", "components": [
      {"type": "Button"},
      {"type": "UiAction", "fields": {"action": "Test.open", "target": "Canvas/settingsDialogue"}}]}
  ]})", "test");
  ef::loadScene(e.scene(), file, {});
  e.frame(1.0 / 60);
  e.scene().find("Canvas/settingsBtn")->getComponent<ef::Button>()->click();
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(got, e.scene().find("Canvas/settingsDialogue"));
}

// Runs without an engine, scene or controller, so the names must be registered before any of these
// exist. Buttons refer to operations by these strings, so a renamed operation leaves its buttons
// doing nothing but logging.
TEST(ActionRegistry, TheControllersOperationsAreRegistered) {
  for (const char* name : {"UiManager.OPEN_DIALOGUE", "UiManager.CLOSE_DIALOGUE", "UiManager.OnclickReplay",
                           "UiManager.OnClickStars", "UiManager.OnClickNextLevel", "UiManager.OpenPauseDialogue",
                           "UiManager.OnClickContinue_PauseD", "UiManager.OnClickSoundOnOff"})
    EXPECT_TRUE(UiActions::has(name)) << name;
}
