// Clip files: every property and key as written, parameters driving states, events reaching the
// object's components, scene files naming a clip file, and broken files named by file and key.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/animator.h"
#include "engine/animator/clip_file.h"
#include "engine/render.h"
#include "engine/scene_file.h"

using namespace ef;

namespace {

// Records event names in the order they arrive and keeps repeats, so comparing the whole vector
// checks both the order and the number of calls. It has to sit on the object that carries the
// Animator, as in the events test below.
struct Heard : Component, AnimationEventReceiver {
  EF_COMPONENT(Heard)
  std::vector<std::string> names;
  void onAnimationEvent(const std::string& name) override { names.push_back(name); }
};
EF_REGISTER_COMPONENT(Heard);

/// An object with a sprite, a child "Panel" with an image and a child "Flag", animated by `text`.
struct Puppet {
  Engine e;
  Object* root;
  Object* panel;
  Object* flag;
  SpriteRenderer* sprite;
  Image* image;
  Animator* anim;
  std::vector<std::string> log;

  explicit Puppet(const std::string& text) {
    // The sink belongs to the Engine class, not to `e`, so one Puppet at a time can collect log
    // lines. It captures `this`, so the Puppet has to stay at the address where it was built.
    // Setting it first means lines logged by the setup below land in `log` too.
    Engine::setLogSink([this](const std::string& l) { log.push_back(l); });
    e.addSystem(std::make_unique<AnimatorSystem>());
    root = e.scene().create("Root");
    // Neither zero nor a value the clips use, so a position put back by rebind() can't be mistaken
    // for a default or for a first key.
    root->setLocalPosition({5, 5});
    sprite = root->addComponent<SpriteRenderer>();
    panel = e.scene().createRect("Panel", root, {100, 50});
    image = panel->addComponent<Image>();
    flag = e.scene().create("Flag", root);
    anim = root->addComponent<Animator>();
    // Comes last, once the sprite, the image and the children that tracks name by path are in
    // place. The file name is only a label for errors: the text is parsed from memory.
    anim->setController(parseClipFile(text, "puppet.clip.json"));
  }
  // The destructor body runs before the members go. `log` is declared last and so destroyed first,
  // while `e` outlives it; a line logged during the engine's teardown would otherwise be pushed
  // into a dead vector.
  ~Puppet() { Engine::setLogSink(nullptr); }
  // Advances the engine from where the last call left it, so times add up: play(0.25) then
  // play(0.5) stands at 0.75 s. The default step makes 0.25 s five frames.
  void play(double seconds, double dt = 0.05) { e.run(seconds, dt); }
};

// Tests compare the result with .get(), so they rely on the store handing out the same sprite each
// time a path is asked for.
SpriteHandle picture(const char* path) { return TextureStore::instance().sprite(path); }

}  // namespace

// One state with a track of every property, on the object itself and on named children. Moving
// keys interpolate as written (linear, step, smooth); active and picture step; rebind puts every
// value back, pictures included.
TEST(ClipFileTest, EveryPropertyPlaysAsWrittenAndRebindPutsItBack) {
  // A track without "path" drives the animated object itself. A single number as a scale key sets
  // both axes, and a color key may be a hex string or an array with alpha. The step keys sit at
  // different times (0.2, 0.5, 0.6, 0.7), so the two stops below fall clearly on one side of each.
  Puppet p(R"({
    // comments are allowed, as in scene files
    "states": [{
      "name": "Show", "length": 1, "loop": false,
      "tracks": [
        {"property": "position", "keys": [[0, [0, 0]], [1, [2, -4]]]},
        {"property": "rotation", "interp": "smooth", "keys": [[0, 0], [1, 90]]},
        {"property": "scale", "interp": "step", "keys": [[0, 1], [0.5, [2, 3]]]},
        {"property": "alpha", "keys": [[0, 1], [1, 0]]},
        {"property": "picture", "keys": [[0, "tests/clip/a.png"], [0.6, "tests/clip/b.png"]]},
        {"path": "Panel", "property": "anchoredPosition", "keys": [[0, [0, 0]], [1, [100, 50]]]},
        {"path": "Panel", "property": "color", "keys": [[0, "#FF0000"], [1, [0, 0, 1, 0.5]]]},
        {"path": "Panel", "property": "fill", "keys": [[0, 0], [1, 1]]},
        {"path": "Panel", "property": "picture", "keys": [[0.2, "tests/clip/c.png"]]},
        {"path": "Flag", "property": "active", "keys": [[0, false], [0.7, true]]}
      ]
    }]
  })");
  // Set after the controller is attached but before the first frame. The rebind check expects this
  // picture back, so the starting values must not be captured before this point.
  const SpriteHandle before = picture("tests/clip/before.png");
  p.sprite->setSprite(before);
  // Past the panel's first picture key at 0.2, but before the scale, sprite picture and active
  // keys that follow.
  p.play(0.25);
  EXPECT_FALSE(p.flag->activeSelf());
  EXPECT_EQ(p.sprite->sprite.get(), picture("tests/clip/a.png").get());
  EXPECT_EQ(p.image->sprite.get(), picture("tests/clip/c.png").get());
  // Cubic in-out is 4t³ in its first half: 4 × 0.25³ = 0.0625, so 5.625 degrees, where a linear
  // track would give 22.5.
  EXPECT_NEAR(p.root->localRotation(), 90 * 0.0625f, 1e-3) << "smooth: cubic in-out";
  EXPECT_EQ(p.root->localScale(), Vec2(1, 1)) << "step: holds the earlier key";
  // Three quarters along the linear tracks: x is 2 × 0.75 = 1.5, y is -4 × 0.75 = -3, alpha is 1 -
  // 0.75 = 0.25. The later step keys have all passed by now.
  p.play(0.5);  // 0.75 s
  EXPECT_NEAR(p.root->localPosition().x, 1.5f, 1e-4);
  EXPECT_NEAR(p.root->localPosition().y, -3.0f, 1e-4);
  EXPECT_EQ(p.root->localScale(), Vec2(2, 3));
  EXPECT_NEAR(p.sprite->color().a, 0.25f, 1e-4);
  EXPECT_EQ(p.sprite->sprite.get(), picture("tests/clip/b.png").get());
  EXPECT_NEAR(p.panel->anchoredPosition().x, 75, 1e-3);
  EXPECT_NEAR(p.image->color().r, 0.25f, 1e-4);
  EXPECT_NEAR(p.image->color().b, 0.75f, 1e-4);
  EXPECT_NEAR(p.image->fillAmount(), 0.75f, 1e-4);
  EXPECT_TRUE(p.flag->activeSelf());
  // 1.75 s in total, well past the end of a clip that does not loop. The comparison is exact
  // because the last key itself should be held.
  p.play(1.0);
  EXPECT_EQ(p.root->localPosition(), Vec2(2, -4)) << "held at the end";

  // No frame runs between this call and the checks, so they see what rebind() wrote and not a
  // fresh pass of the clip. The image never had a picture, so null is its value to restore.
  p.anim->rebind();
  EXPECT_EQ(p.root->localPosition(), Vec2(5, 5));
  EXPECT_FLOAT_EQ(p.root->localRotation(), 0);
  EXPECT_EQ(p.sprite->sprite.get(), before.get());
  EXPECT_EQ(p.image->sprite.get(), nullptr);
  EXPECT_FLOAT_EQ(p.image->fillAmount(), 1);
  EXPECT_EQ(p.sprite->color(), Color::white());
  EXPECT_TRUE(p.flag->activeSelf());
}

// Float parameters play a state forwards and backwards (speed) or show one moment (time); bools,
// ints and triggers move between states; exit times chain states; the default state is named.
TEST(ClipFileTest, ParametersPlayScrubAndSwitchStates) {
  // "Tap" is listed second, so starting there proves that "defaultState" is honoured. The
  // transition to "Open" has no "from" and so can be taken from "Zip", with no link written
  // between the two.
  Puppet p(R"({
    "parameters": [
      {"name": "multi", "type": "float", "default": 1},
      {"name": "animSpeed", "type": "float"},
      {"name": "open", "type": "bool"},
      {"name": "count", "type": "int", "default": 2},
      {"name": "Swing", "type": "trigger"}
    ],
    "defaultState": "Tap",
    "states": [
      {"name": "Zip", "length": 1, "loop": false, "timeParameter": "animSpeed",
       "tracks": [{"property": "position", "keys": [[0, [0, 0]], [1, [0, 10]]]}]},
      {"name": "Tap", "length": 2, "loop": false, "speedParameter": "multi", "speed": 2,
       "tracks": [{"property": "rotation", "keys": [[0, 0], [2, 100]]}]},
      {"name": "Open", "length": 1, "loop": false,
       "tracks": [{"property": "scale", "keys": [[0, 1], [1, 3]]}]},
      {"name": "Hit", "length": 0.5, "loop": false},
      {"name": "Rest", "length": 1}
    ],
    "transitions": [
      {"from": "Tap", "to": "Zip", "conditions": [{"parameter": "count", "equals": 3}]},
      {"to": "Open", "conditions": [{"parameter": "open", "is": true}, {"parameter": "multi", "greater": 5}]},
      {"from": "Open", "to": "Hit", "conditions": [{"parameter": "Swing"}]},
      {"from": "Hit", "to": "Rest", "exitTime": 1}
    ]
  })");
  EXPECT_EQ(p.anim->currentState(), "Tap");
  p.play(0.5, 0.1);  // speed 2 × multi 1: 1 s of the clip
  EXPECT_NEAR(p.root->localRotation(), 50, 1e-3);
  // The rate is speed × parameter, here 2 × -1. A quarter second takes the clip from 1 s back to
  // 0.5 s, and 100 × 0.5 / 2 is 25 degrees.
  p.anim->setFloat("multi", -1);
  p.play(0.25, 0.05);
  EXPECT_NEAR(p.root->localRotation(), 25, 1e-3) << "backwards";

  // The parameter defaults to 2, which kept this transition shut until now. One frame is enough to
  // take it.
  p.anim->setInt("count", 3);
  p.play(0.05);
  ASSERT_EQ(p.anim->currentState(), "Zip");
  // The values go up and then down, so the state must follow the parameter both ways: y reads 3,
  // 9, then 2. The half second after each one would show any drift from the clock.
  for (float v : {0.3f, 0.9f, 0.2f}) {
    p.anim->setFloat("animSpeed", v);
    p.play(0.5);  // time does not move a scrubbed state
    EXPECT_NEAR(p.root->localPosition().y, 10 * v, 1e-4);
  }

  // "multi" is still -1 from the backwards check, so only one of the two conditions holds.
  p.anim->setBool("open", true);
  p.play(0.05);
  EXPECT_EQ(p.anim->currentState(), "Zip") << "both conditions must hold";
  p.anim->setFloat("multi", 6);
  p.play(0.05);
  ASSERT_EQ(p.anim->currentState(), "Open");
  // The transition into "Open" has no "from", so its conditions would go on holding in "Hit" as
  // well and could pull the animator back. Clearing the bool first leaves the trigger as the only
  // way on.
  p.anim->setBool("open", false);
  p.anim->setTrigger("Swing");
  p.play(0.05);
  ASSERT_EQ(p.anim->currentState(), "Hit");
  // Exit time counts clip lengths, not seconds: 1 means the end of the 0.5 s clip. At most 0.65 s
  // have gone by in "Hit", so an exit at one second would not have come yet.
  p.play(0.6);
  EXPECT_EQ(p.anim->currentState(), "Rest") << "left at the end of its clip";
}

// Events call the components of the animated object by name, once per pass, in clip order.
TEST(ClipFileTest, EventsReachTheObjectsComponentsByName) {
  // The events are written out of time order on purpose, and the state has no "loop" key, so the
  // second pass below also shows that looping is the default.
  Puppet p(R"({"states": [{"name": "Loop", "length": 1,
    "events": [[0.9, "PlaySoundHandWoosh"], [0.2, "OnHit"]]}]})");
  auto* heard = p.root->addComponent<Heard>();
  // 120 frames make two passes. Both events lie well away from the loop point, so rounding in the
  // summed steps can't add or drop one.
  p.play(2.0, 1.0 / 60);
  EXPECT_EQ(heard->names, (std::vector<std::string>{"OnHit", "PlaySoundHandWoosh", "OnHit", "PlaySoundHandWoosh"}));
}

// Every fault names the file and the key where it sits, with what is wrong.
TEST(ClipFileTest, BrokenFilesNameTheFileAndTheKey) {
  // Wraps track text in a file with a single state, so keys in these cases begin with
  // states[0].tracks[0]. The length of 1 is what puts the alpha key at 1.5 past the end.
  auto states = [](const std::string& tracks) {
    return R"({"states": [{"name": "S", "length": 1, "tracks": [)" + tracks + "]}]}";
  };
  // `key` must match exactly, while `problem` need only appear somewhere in the message. An empty
  // key means the fault belongs to the file as a whole.
  struct Case {
    std::string text, key, problem;
  };
  // Indexes count from zero, and inside a key pair [0] is the time and [1] the value. Something
  // missing is reported at the element that lacks it, such as transitions[0]. The second case has
  // two faults, and the unknown key must be reported ahead of the empty state list.
  const std::vector<Case> cases = {
      {"{\"states\": [", "", "bad JSON"},
      {R"({"states": [], "parameter": []})", "parameter", "unknown key"},
      {R"({"states": []})", "states", "at least one state"},
      {states(R"({"property": "positon", "keys": [[0, [0, 0]]]})"), "states[0].tracks[0].property", "unknown property"},
      {states(R"({"property": "position", "keys": [[0, [0, 0]], [0.5]]})"), "states[0].tracks[0].keys[1]", "[time, value]"},
      {states(R"({"property": "position", "keys": [[0, "up"]]})"), "states[0].tracks[0].keys[0][1]", "expected"},
      {states(R"({"property": "rotation", "keys": [[-1, 0]]})"), "states[0].tracks[0].keys[0][0]", "0 or more"},
      {states(R"({"property": "alpha", "keys": [[0, 1], [1.5, 0]]})"), "states[0].tracks[0].keys[1]", "past the clip's length"},
      {states(R"({"property": "picture", "interp": "smooth", "keys": [[0, "a.png"]]})"), "states[0].tracks[0].interp", "always step"},
      {states(R"({"property": "fill", "interp": "bouncy", "keys": [[0, 1]]})"), "states[0].tracks[0].interp", "unknown interpolation"},
      {states(R"({"property": "fill", "keys": [[0, 1]], "ease": 1})"), "states[0].tracks[0].ease", "unknown key"},
      {R"({"states": [{"name": "S"}, {"name": "S"}]})", "states[1].name", "a second state"},
      {R"({"states": [{"name": "S", "speedParameter": "multi"}]})", "states[0].speedParameter", "no parameter named \"multi\""},
      {R"({"parameters": [{"name": "on", "type": "bool"}], "states": [{"name": "S", "timeParameter": "on"}]})",
       "states[0].timeParameter", "needs a float"},
      {R"({"parameters": [{"name": "x", "type": "double"}], "states": [{"name": "S"}]})", "parameters[0].type", "unknown type"},
      {R"({"parameters": [{"name": "go", "type": "trigger", "default": true}], "states": [{"name": "S"}]})",
       "parameters[0].default", "no default"},
      {R"({"states": [{"name": "S", "events": [[0.5]]}]})", "states[0].events[0]", "[time, \"Name\"]"},
      {R"({"states": [{"name": "S"}], "transitions": [{"to": "T", "exitTime": 1}]})", "transitions[0].to", "no state named"},
      {R"({"states": [{"name": "S"}, {"name": "T"}], "transitions": [{"from": "S", "to": "T"}]})", "transitions[0]", "needs an \"exitTime\""},
      {R"({"parameters": [{"name": "f", "type": "float"}], "states": [{"name": "S"}, {"name": "T"}],
          "transitions": [{"to": "T", "conditions": [{"parameter": "f", "equals": 1}]}]})",
       "transitions[0].conditions[0].equals", "greater or less"},
      {R"({"parameters": [{"name": "b", "type": "bool"}], "states": [{"name": "S"}, {"name": "T"}],
          "transitions": [{"to": "T", "conditions": [{"parameter": "b", "greater": 1}]}]})",
       "transitions[0].conditions[0]", "tested with \"is\""},
      {R"({"states": [{"name": "S"}], "defaultState": "Idle"})", "defaultState", "no state named \"Idle\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      parseClipFile(c.text, "levels/LevelX/broken.clip.json");
      // Reached only when the parse returned normally. The failure is not fatal, so the remaining
      // cases still run.
      ADD_FAILURE() << "accepted";
    } catch (const ClipFileError& e) {
      EXPECT_EQ(e.file(), "levels/LevelX/broken.clip.json");
      EXPECT_EQ(e.key(), c.key) << e.what();
      EXPECT_NE(e.problem().find(c.problem), std::string::npos) << e.what();
      const std::string head = c.key.empty() ? "levels/LevelX/broken.clip.json: "
                                             : "levels/LevelX/broken.clip.json: key \"" + c.key + "\": ";
      // rfind() with position 0 can match only at the very start, which makes this a starts-with
      // test.
      EXPECT_EQ(std::string(e.what()).rfind(head, 0), 0u) << e.what();
    }
  }
}

// A scene file names the clip file where it would name a registered controller. The file is read
// once and shared, read again when it changes; a broken one fails the scene load with the scene's
// object and field and the clip file's key.
TEST(ClipFileTest, SceneFilesNameClipFilesThatAreReadOnceAndAgainWhenChanged) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::path(EVERYFIX_TEST_TMP) / "clip_files";
  fs::create_directories(dir);
  const fs::path clip = dir / "swing.clip.json";
  // The stream is a temporary, closed at the end of the statement, so the text is on disk before
  // the next line reads the file or its time. Opening it also empties whatever an earlier run left
  // there.
  auto write = [&](const std::string& text) { std::ofstream(clip) << text; };
  write(R"({"states": [{"name": "Swing", "length": 1, "loop": false,
             "tracks": [{"path": "Blade", "property": "rotation", "keys": [[0, 0], [1, -90]]}]}]})");
  const std::string scene = R"({"objects": [
      {"name": "Axe", "components": [{"type": "Animator", "fields": {"controller": ")" + clip.string() + R"("}}]},
      {"parent": "Axe", "name": "Blade"}]})";
  Engine e;
  e.addSystem(std::make_unique<AnimatorSystem>());
  loadScene(e.scene(), SceneFile::parse(scene, "axe.json"), dir);
  Animator* anim = e.scene().find("Axe")->getComponent<Animator>();
  ASSERT_NE(anim->controller(), nullptr);
  // Halfway through the one-second clip: -90 × 0.5 = -45.
  e.run(0.5, 0.1);
  EXPECT_NEAR(e.scene().find("Axe/Blade")->localRotation(), -45, 1e-3);
  EXPECT_EQ(loadClipFile(clip.string()).get(), anim->controller()) << "shared, not read again";

  write(R"({"states": [{"name": "Swing", "length": 2}]})");
  // Two writes in quick succession can carry the same timestamp, so the time is pushed forward by
  // hand to make the change visible.
  fs::last_write_time(clip, fs::last_write_time(clip) + std::chrono::seconds(5));
  ControllerPtr changed = loadClipFile(clip.string());
  // The animator still holds the old controller, so its address can't have been reused and
  // different pointers really mean a second read.
  EXPECT_NE(changed.get(), anim->controller());
  EXPECT_FLOAT_EQ(changed->states()[0].clip->lengthSeconds(), 2);

  write(R"({"states": [{"name": "Swing", "tracks": [{"property": "spin", "keys": [[0, 1]]}]}]})");
  // Writing reset the time to the present, while the last version was stamped five seconds ahead
  // of its own write. Moving ten seconds on lands beyond that stamp; another five could have
  // matched it.
  fs::last_write_time(clip, fs::last_write_time(clip) + std::chrono::seconds(10));
  try {
    loadScene(e.scene(), SceneFile::parse(scene, "axe.json"), dir);
    ADD_FAILURE() << "a broken clip file was accepted";
  } catch (const SceneFileError& err) {
    // The clip file's own message must survive whole inside the scene error, so the author sees
    // both the scene field and the key in the clip file.
    const std::string what = err.what();
    EXPECT_EQ(err.object(), "Axe");
    EXPECT_EQ(err.field(), "Animator.controller");
    EXPECT_NE(what.find(clip.string() + ": key \"states[0].tracks[0].property\": unknown property \"spin\""),
              std::string::npos)
        << what;
  }
  // A file that can't be found raises the same error type as a broken one, so callers need a
  // single handler.
  EXPECT_THROW(loadClipFile((dir / "missing.clip.json").string()), ClipFileError);
}
