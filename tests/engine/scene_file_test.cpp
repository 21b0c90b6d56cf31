// Scene and template files: trees, values, references, template copies, broken files, wake order.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/scene_file.h"

using namespace ef;

namespace {

// Loads JSON scenes and templates into an engine's scene and checks the objects, field values,
// references, wake order and error reports that come out. Two probe components, Marker and Gadget,
// describe their fields to the loader and record what they see when they wake, so a test can tell
// what was in place at that moment from what is there after the load. The fixture resets the
// shared wake log and the layer names around each test. Many expected numbers and names live in
// the JSON files of the data folder, so those files and the checks here have to change together.
const std::filesystem::path kData = std::filesystem::path(__FILE__).parent_path() / "data";
// Both probes append a line here from awake. It is a global shared by the tests, so SetUp empties
// it, and a test that wakes something during its own preparation has to clear it again before
// checking that nothing woke.
std::vector<std::string> g_awake;

// The order matches the list of names given in Gadget::fields; a value added here needs its name
// at the same place there.
enum class Mood { Calm, Angry, Sleepy };

struct Marker : Component {
  EF_COMPONENT(Marker)
  int id = -1;
  // The string is the key used in the files and the end of the name in error reports, as in
  // "Gadget.speed" for the other probe.
  void fields(FieldVisitor& v) override { v.field("id", id); }
  void awake() override { g_awake.push_back("Marker " + std::to_string(id)); }
};

// Carries one member for each kind of value a file can hold: plain values, an enum, a checked
// custom string, raw and weak references to objects and components, and lists of them. The
// defaults differ from what room.json gives, so a field the loader skipped shows up as a failed
// check.
struct Gadget : Component {
  EF_COMPONENT(Gadget)
  bool flag = false;
  int count = 0;
  float speed = 1;
  std::string label;
  Vec2 offset;
  Color tint;
  Mood mood = Mood::Calm;
  std::string sprite;
  Object* target = nullptr;
  Ref<Object> weakTarget;
  Gadget* partner = nullptr;
  std::vector<Ref<Gadget>> friends;
  std::vector<Marker*> crowd;
  std::vector<float> weights;
  std::vector<Object*> marks;

  // What awake saw: fields and references must already be in place.
  bool awoken = false;
  // These are copies taken in awake. The live fields would look right after the load even if they
  // had been filled in too late; only a copy made during awake shows the order.
  std::string seenLabel;
  Object* seenTarget = nullptr;
  // Stays at -1 when awake had no partner, and would be 0 if the partner were linked but its own
  // count not loaded yet. The switch in room.json expects 7, the lamp's count.
  int seenPartnerCount = -1;
  // A counter and not a flag, so that a component enabled twice during one load is noticed.
  int enables = 0;

  // The same list serves reading and writing: loading a file fills the members through it, and a
  // captured object gets its values back in the copies. A member left out here is unknown to
  // files, which then fail with "no such field".
  void fields(FieldVisitor& v) override {
    v.field("flag", flag);
    v.field("count", count);
    v.field("speed", speed);
    v.field("label", label);
    v.field("offset", offset);
    v.field("tint", tint);
    v.field("mood", mood, {"Calm", "Angry", "Sleepy"});
    // The first function gives the current text, the second takes a new one. The setter tests the
    // ending before it assigns, so a refused value leaves sprite as it was: "a.txt" returns false
    // with the text "a.txt" is not a picture, while "lamp_on.png" is stored. The test is case
    // sensitive. Both functions hold this, so the slot must not outlive the component.
    v.custom("sprite", CustomSlot{[this] { return sprite; }, [this](const std::string& t, std::string& err) {
                                    if (!t.ends_with(".png")) {
                                      err = "\"" + t + "\" is not a picture";
                                      return false;
                                    }
                                    sprite = t;
                                    return true;
                                  }});
    v.field("target", target);
    v.field("weakTarget", weakTarget);
    v.field("partner", partner);
    v.field("friends", friends);
    v.field("crowd", crowd);
    v.field("weights", weights);
    v.field("marks", marks);
  }
  void awake() override {
    awoken = true;
    seenLabel = label;
    seenTarget = target;
    // Reads the other object's field, which proves that values are set across the whole file
    // before the first awake, not object by object.
    if (partner) seenPartnerCount = partner->count;
    g_awake.push_back("Gadget " + label);
  }
  void onEnable() override { ++enables; }
};

// Registration is what lets a file name the component by its "type" string. "Gizmo" in the table
// of broken files is not registered here and is expected to fail for that reason.
EF_REGISTER_COMPONENT(Marker);
EF_REGISTER_COMPONENT(Gadget);

// Gives null both when the path finds no object and when the object there has no Gadget.
Gadget* gadget(Scene& s, const char* path) {
  Object* o = s.find(path);
  return o ? o->getComponent<Gadget>() : nullptr;
}

class SceneFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_awake.clear();
    // A layer's number is its place in this list, so "Props" is 3, the layer expected of the lamp.
    // The names must be set before a file is loaded, since files name their layers; "Lava" is
    // missing from the list and serves as the unknown one.
    setLayerNames({"Default", "Water", "UI", "Props"});
  }
  // The layer names are global and outlive the engine, so they are put back for whatever test runs
  // next in the same program.
  void TearDown() override { setLayerNames({"Default"}); }
  Engine engine;
  // Refers into engine and must be declared after it, because members are initialised in the order
  // of declaration.
  Scene& scene = engine.scene();
};

TEST_F(SceneFileTest, LoadsTreeValuesAndReferences) {
  auto roots = loadSceneFile(scene, kData / "room.json");
  // An ASSERT and not an EXPECT, because the lines below index the list and must not run if it is
  // short.
  ASSERT_EQ(roots.size(), 3u);
  EXPECT_EQ(roots[0]->name(), "World");
  EXPECT_EQ(roots[1]->name(), "Canvas");
  EXPECT_EQ(roots[2]->name(), "Crowd");

  Object* lamp = scene.find("World/Lamp");
  ASSERT_NE(lamp, nullptr);
  EXPECT_EQ(lamp->localPosition(), Vec2(1.5f, -2));
  EXPECT_FLOAT_EQ(lamp->localRotation(), 30);
  EXPECT_EQ(lamp->localScale(), Vec2(2, 2));
  EXPECT_EQ(lamp->tag(), "Light");
  EXPECT_EQ(lamp->layer(), 3);
  EXPECT_TRUE(roots[1]->persistent());
  EXPECT_FALSE(roots[0]->persistent());

  Object* sw = scene.find("Canvas/Switch");
  ASSERT_TRUE(sw && sw->isRect());
  EXPECT_EQ(sw->rectData()->anchorMin, Vec2(0, 1));
  EXPECT_EQ(sw->rectData()->pivot, Vec2(0, 1));
  EXPECT_EQ(sw->anchoredPosition(), Vec2(40, -60));
  EXPECT_EQ(sw->sizeDelta(), Vec2(200, 120));
  Object* knob = scene.find("Canvas/Switch/Knob");
  ASSERT_NE(knob, nullptr);
  // The knob was found by path although it is inactive, so lookup does not skip switched-off
  // objects.
  EXPECT_FALSE(knob->activeSelf());
  // Having a rect as its parent does not make an object a rect.
  EXPECT_FALSE(knob->isRect());

  Gadget* g = lamp->getComponent<Gadget>();
  ASSERT_NE(g, nullptr);
  EXPECT_TRUE(g->flag);
  EXPECT_EQ(g->count, 7);
  EXPECT_FLOAT_EQ(g->speed, 2.5f);
  EXPECT_EQ(g->label, "lamp");
  EXPECT_EQ(g->offset, Vec2(0.25f, -4));
  EXPECT_EQ(g->tint, Color::hex(0xFF800080, true));
  EXPECT_EQ(g->mood, Mood::Angry);
  EXPECT_EQ(g->sprite, "lamp_on.png");
  EXPECT_EQ(g->weights, (std::vector<float>{0.5f, 1, 2}));

  // References: object, weak object by deep search, component by "Path:Type", lists of both kinds.
  Object* markers[3] = {scene.find("Crowd/Marker"), scene.find("Crowd/Marker#1"), scene.find("Crowd/Marker#2")};
  EXPECT_EQ(g->target, sw);
  EXPECT_EQ(g->weakTarget.get(), knob);
  EXPECT_EQ(g->partner, sw->getComponent<Gadget>());
  ASSERT_EQ(g->friends.size(), 2u);
  EXPECT_EQ(g->friends[0].get(), knob->getComponent<Gadget>());
  EXPECT_EQ(g->friends[1].get(), markers[2]->getComponent<Gadget>());
  // The size must hold before the loop reads three entries. The markers' ids are 0, 1 and 2 in
  // sibling order, so comparing the id with i also shows that the list kept the order of the file.
  ASSERT_EQ(g->crowd.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(g->crowd[i], markers[i]->getComponent<Marker>()) << i;
    EXPECT_EQ(g->crowd[i]->id, i);
  }
  // An empty entry keeps its place as a null pointer and is not dropped, so the positions of the
  // others stay as written.
  EXPECT_EQ(g->marks, (std::vector<Object*>{markers[1], nullptr}));

  Marker* off = lamp->getComponent<Marker>();
  ASSERT_NE(off, nullptr);
  EXPECT_FALSE(off->enabled());
  EXPECT_EQ(off->id, 3);

  Gadget* sg = sw->getComponent<Gadget>();
  EXPECT_EQ(sg->tint, (Color{0, 0.5f, 1, 1}));
  EXPECT_EQ(sg->mood, Mood::Sleepy);
  EXPECT_EQ(sg->partner, g);  // pointing back at an object listed earlier
  EXPECT_EQ(knob->getComponent<Gadget>()->target, lamp);
}

TEST_F(SceneFileTest, AwakeSeesFieldsAndReferencesAlreadySet) {
  loadSceneFile(scene, kData / "room.json");
  Gadget* lamp = gadget(scene, "World/Lamp");
  Gadget* sw = gadget(scene, "Canvas/Switch");
  EXPECT_TRUE(lamp->awoken);
  EXPECT_EQ(lamp->seenLabel, "lamp");
  EXPECT_EQ(lamp->seenTarget, scene.find("Canvas/Switch"));  // a forward reference
  EXPECT_EQ(sw->seenPartnerCount, 7);                        // another object's field, set before
  EXPECT_EQ(lamp->enables, 1);
  Gadget* knob = gadget(scene, "Canvas/Switch/Knob");
  EXPECT_FALSE(knob->awoken);  // inactive objects wait for activation
  EXPECT_EQ(knob->enables, 0);
  // Waking happens inside this call, with no frame played in between. The references were resolved
  // at load time and have been waiting on the sleeping component since then.
  scene.find("Canvas/Switch/Knob")->setActive(true);
  EXPECT_TRUE(knob->awoken);
  EXPECT_EQ(knob->seenTarget, scene.find("World/Lamp"));
}

TEST_F(SceneFileTest, AwakeWaitsForTheOutermostBatch) {
  scene.beginBatch();
  loadSceneFile(scene, kData / "room.json");
  // The objects are already in the scene here, but the load's own end must not wake them while the
  // caller's batch is still open. This lets a caller change what was loaded before any awake runs.
  EXPECT_TRUE(g_awake.empty());
  scene.endBatch();
  EXPECT_FALSE(g_awake.empty());
  EXPECT_TRUE(gadget(scene, "World/Lamp")->awoken);
}

// Internal references of a copy must land inside that copy, whoever built it.
void expectSelfContained(Object* root, Object* hall) {
  SCOPED_TRACE(root->path());
  Object* bulb = root->find("Bulb");
  Object* glow = root->find("Bulb/Glow");
  // A failed ASSERT leaves only this helper; the test that called it goes on with its next line.
  ASSERT_TRUE(bulb && glow);
  Gadget* g = root->getComponent<Gadget>();
  EXPECT_EQ(g->target, bulb);
  EXPECT_EQ(g->partner, bulb->getComponent<Gadget>());
  ASSERT_EQ(g->friends.size(), 2u);
  EXPECT_EQ(g->friends[0].get(), bulb->getComponent<Gadget>());
  EXPECT_EQ(g->friends[1].get(), glow->getComponent<Gadget>());
  // The link runs upwards, from the deepest object to the copy's root, so references must be
  // resolved once the whole copy stands.
  EXPECT_EQ(glow->getComponent<Gadget>()->partner, g);
  EXPECT_EQ(glow->getComponent<Gadget>()->weakTarget.get(), hall);  // "/Hall" reaches the scene roots
  // A local position, so it holds wherever the copy's parent stands.
  EXPECT_EQ(bulb->localPosition(), Vec2(0, 1));
}

TEST_F(SceneFileTest, TemplateInstancesInAFileAreIndependentAndTakeOverrides) {
  loadSceneFile(scene, kData / "hall.json");
  Object* hall = scene.find("Hall");
  Object* small = scene.find("Hall/Left/Lamp");
  Object* big = scene.find("Hall/Right/BigLamp");
  ASSERT_TRUE(small && big);
  expectSelfContained(small, hall);
  EXPECT_EQ(small->getComponent<Gadget>()->label, "lamp");
  EXPECT_TRUE(small->find("Bulb")->activeSelf());
  // The template's own value. The big lamp below overrides this same field, and the two are
  // compared to show that an override stays with its instance.
  EXPECT_EQ(small->find("Bulb")->getComponent<Gadget>()->target, small);
  EXPECT_EQ(small->find("Bulb/Glow")->getComponent<Marker>(), nullptr);

  // The overrides: root values merged into the template's component, not a second component.
  Gadget* bg = big->getComponent<Gadget>();
  // Merging goes by component type: an override naming Gadget changes the one the template brought
  // along.
  EXPECT_EQ(big->getComponents<Gadget>().size(), 1u);
  EXPECT_EQ(bg->label, "big");
  EXPECT_EQ(bg->count, 9);
  EXPECT_EQ(bg->target, big->find("Bulb"));  // untouched template reference survives
  EXPECT_EQ(big->localScale(), Vec2(3, 3));
  EXPECT_FALSE(big->find("Bulb")->activeSelf());
  EXPECT_EQ(big->find("Bulb")->getComponent<Gadget>()->target, small);  // resolved in the outer file
  ASSERT_NE(big->find("Bulb/Glow")->getComponent<Marker>(), nullptr);
  EXPECT_EQ(big->find("Bulb/Glow")->getComponent<Marker>()->id, 5);
  EXPECT_NE(big->find("Bulb/Extra"), nullptr);
  EXPECT_EQ(bg->seenLabel, "big");  // awake saw the override
}

TEST_F(SceneFileTest, TemplateInstantiatedFromCodeTwiceGivesSeparateCopies) {
  // The template's Glow refers to "/Hall", so a root of that name must exist before the template
  // is instantiated.
  Object* hall = scene.create("Hall");
  Object* a = scene.create("A", hall);
  Object* b = scene.create("B", hall);
  b->setLocalPosition({10, 0});
  // One copy comes from a file already read, the other from a path relative to the data folder;
  // both ways must give the same result.
  SceneFile tmpl = SceneFile::read(kData / "templates" / "lamp.json");
  Object* first = instantiate(scene, tmpl, a, kData);
  Object* second = instantiate(scene, "templates/lamp.json", b, kData);
  ASSERT_TRUE(first && second);
  EXPECT_NE(first, second);
  EXPECT_EQ(first->parent(), a);
  EXPECT_EQ(second->parent(), b);
  expectSelfContained(first, hall);
  expectSelfContained(second, hall);
  // The parent stands at (10, 0) and the bulb at (0, 1) inside its copy, which adds up to (10, 1)
  // in the world.
  EXPECT_EQ(second->find("Bulb")->position(), Vec2(10, 1));
  first->getComponent<Gadget>()->label = "changed";
  EXPECT_EQ(second->getComponent<Gadget>()->label, "lamp");
  EXPECT_TRUE(second->find("Bulb")->getComponent<Gadget>()->awoken);
  EXPECT_EQ(second->find("Bulb")->getComponent<Gadget>()->seenTarget, second);
}

// A scene object used as a pattern: captured as it stands (edits made in code included) and
// copied twice; each copy's references point into that copy, outside ones keep their target.
TEST_F(SceneFileTest, ASceneObjectCapturedAsATemplateCopiesItsTreeAndKeepsReferencesInside) {
  Object* hall = scene.create("Hall");
  Object* original = instantiate(scene, "templates/lamp.json", hall, kData);
  Object* bulb = original->find("Bulb");
  // These values differ from the template's, so finding them in the copies shows that the capture
  // reads the live object and not the file it came from.
  bulb->setLocalRotation(30);
  bulb->setLocalScale({2, 0.5f});
  bulb->setTag("Light");
  bulb->setLayer(3);
  Object* twin = scene.create("Bulb", original);  // a second "Bulb": reached as "Bulb#1"
  twin->setActive(false);
  auto* off = twin->addComponent<Marker>();
  off->id = 4;
  off->setEnabled(false);
  Gadget* g = original->getComponent<Gadget>();
  g->label = "edited";
  // One target outside the captured tree and one inside it. In a copy the first must still be the
  // same hall, while the second must become that copy's own twin.
  g->marks = {hall, twin};
  Object* label = scene.createRect("Label", original, {300, 80});
  label->setAnchoredPosition({12, -40});

  SceneFile copy = SceneFile::capture(*original);
  for (const char* where : {"A", "B"}) {
    SCOPED_TRACE(where);
    Object* made = instantiate(scene, copy, scene.create(where, hall), kData);
    expectSelfContained(made, hall);
    Gadget* mg = made->getComponent<Gadget>();
    EXPECT_EQ(mg->label, "edited");
    // The name "Bulb#1" counts siblings of the same name in order, so this lookup also checks that
    // the copy kept the order of the children. In the wrong order the twin would answer to plain
    // "Bulb".
    Object* madeTwin = made->find("Bulb#1");
    ASSERT_NE(madeTwin, nullptr);
    EXPECT_EQ(mg->marks, (std::vector<Object*>{hall, madeTwin}));
    EXPECT_FALSE(madeTwin->activeSelf());
    ASSERT_NE(madeTwin->getComponent<Marker>(), nullptr);
    EXPECT_FALSE(madeTwin->getComponent<Marker>()->enabled());
    EXPECT_EQ(madeTwin->getComponent<Marker>()->id, 4);
    Object* madeBulb = made->find("Bulb");
    EXPECT_FLOAT_EQ(madeBulb->localRotation(), 30);
    EXPECT_EQ(madeBulb->localScale(), Vec2(2, 0.5f));
    EXPECT_EQ(madeBulb->tag(), "Light");
    EXPECT_EQ(madeBulb->layer(), 3);
    Object* madeLabel = made->find("Label");
    ASSERT_TRUE(madeLabel && madeLabel->isRect());
    EXPECT_EQ(madeLabel->sizeDelta(), Vec2(300, 80));
    EXPECT_EQ(madeLabel->anchoredPosition(), Vec2(12, -40));
  }
  EXPECT_EQ(g->marks, (std::vector<Object*>{hall, twin})) << "the original is left as it was";
}

TEST_F(SceneFileTest, TemplatesNestKeepingEachFilesPathsApart) {
  Object* hall = scene.create("Hall");
  Object* a = instantiate(scene, "templates/pair.json", hall, kData);
  Object* b = instantiate(scene, "templates/pair.json", hall, kData);
  for (Object* pair : {a, b}) {
    SCOPED_TRACE(pair->path());
    Object* first = pair->find("First");
    Object* second = pair->find("Second");
    ASSERT_TRUE(first && second);
    expectSelfContained(first, hall);
    expectSelfContained(second, hall);
    // The reference crosses from the pair into one of the lamps nested in it, so the outer file
    // can reach objects that the inner template made.
    EXPECT_EQ(pair->getComponent<Gadget>()->target, second->find("Bulb"));
    // "." in the pair's override is the pair, not the lamp it overrides.
    EXPECT_EQ(second->getComponent<Gadget>()->weakTarget.get(), pair);
    // The first lamp has no such override, so the value given to the second must not have leaked
    // into it.
    EXPECT_EQ(first->getComponent<Gadget>()->weakTarget.get(), nullptr);
  }
  // Equal paths in two copies must lead to different objects.
  EXPECT_NE(a->find("First/Bulb"), b->find("First/Bulb"));
}

// One broken file and the error expected from it. The texts in object and field are compared
// whole, the one in problem only as a fragment.
struct BrokenCase {
  const char* what;
  // Pasted into the middle of the "objects" array, so it has no brackets of its own and may hold
  // several entries separated by commas.
  const char* entries;  // object entries after a valid first object "A" (with a Marker)
  const char* file;     // expected file suffix; empty for the in-memory file itself
  // A full path such as "A/B". It is empty when the text could not be parsed at all, and
  // "objects[1]" when the name itself is refused: "A" is entry 0, the broken one entry 1.
  const char* object;
  const char* field;
  const char* problem;  // fragment of the problem text
};

// Each row has a single mistake, so there is no doubt which error should be reported. When the
// mistake lies inside a template, the expected file and object are those of the template and not
// of the scene that uses it.
const BrokenCase kBroken[] = {
    {"bad JSON", R"({"name": "B",, })", "", "", "", "bad JSON"},
    {"unknown component type", R"({"parent": "A", "name": "B", "components": [{"type": "Gizmo"}]})", "", "A/B",
     "components[0]", "unknown component type \"Gizmo\""},
    {"unknown field", R"({"name": "B", "components": [{"type": "Gadget", "fields": {"sped": 1}}]})", "", "B",
     "Gadget.sped", "no such field"},
    {"wrong value type", R"({"name": "B", "components": [{"type": "Gadget", "fields": {"speed": "fast"}}]})", "",
     "B", "Gadget.speed", "expected a number"},
    {"wrong type in a list", R"({"name": "B", "components": [{"type": "Gadget", "fields": {"weights": [1, "x"]}}]})",
     "", "B", "Gadget.weights[1]", "expected a number"},
    {"int given a fraction", R"({"name": "B", "components": [{"type": "Gadget", "fields": {"count": 1.5}}]})", "",
     "B", "Gadget.count", "expected an integer"},
    {"unresolvable object reference",
     R"({"name": "Canvas"}, {"parent": "Canvas", "name": "Switch",
         "components": [{"type": "Gadget", "fields": {"target": "Canvas/Swich"}}]})",
     "", "Canvas/Switch", "Gadget.target", "no object at path \"Canvas/Swich\""},
    {"object without the component", R"({"name": "B", "components": [{"type": "Gadget", "fields": {"partner": "A"}}]})",
     "", "B", "Gadget.partner", "Gadget on object \"A\""},
    {"component of the wrong type",
     R"({"name": "B", "components": [{"type": "Gadget", "fields": {"partner": "A:Marker"}}]})", "", "B",
     "Gadget.partner", "is not a"},
    {"unresolvable entry in a component list",
     R"({"name": "B", "components": [{"type": "Gadget", "fields": {"crowd": ["A", "Nope"]}}]})", "", "B",
     "Gadget.crowd[1]", "no object at path \"Nope\""},
    {"unknown enum name", R"({"name": "B", "components": [{"type": "Gadget", "fields": {"mood": "Grumpy"}}]})", "",
     "B", "Gadget.mood", "no value named \"Grumpy\""},
    {"bad colour", R"({"name": "B", "components": [{"type": "Gadget", "fields": {"tint": "#12345"}}]})", "", "B",
     "Gadget.tint", "expected a colour"},
    {"custom value refused", R"({"name": "B", "components": [{"type": "Gadget", "fields": {"sprite": "a.txt"}}]})",
     "", "B", "Gadget.sprite", "not a picture"},
    {"slash in a name", R"({"name": "B/C"})", "", "objects[1]", "name", "may not contain '/'"},
    {"misspelt property", R"({"parent": "A", "name": "B", "positon": [1, 2]})", "", "A/B", "positon",
     "unknown property"},
    {"property of the wrong type", R"({"name": "B", "active": "yes"})", "", "B", "active", "expected true or false"},
    {"unknown layer name", R"({"name": "B", "layer": "Lava"})", "", "B", "layer", "no layer named"},
    {"persistent child", R"({"parent": "A", "name": "B", "persistent": true})", "", "A/B", "persistent",
     "only root objects"},
    {"missing parent", R"({"parent": "Nope", "name": "B"})", "", "Nope/B", "parent", "no object at path \"Nope\""},
    {"missing template", R"({"parent": "A", "name": "L", "template": "templates/none.json"})", "", "A/L", "template",
     "no template file"},
    {"broken template", R"({"parent": "A", "template": "templates/broken.json"})", "templates/broken.json", "Broken",
     "Gadget.target", "no object at path \"Nowhere\""},
    {"template including itself", R"({"parent": "A", "template": "templates/loop.json"})", "templates/loop.json",
     "Loop/(instance)", "template", "includes itself"},
    {"override outside the instance",
     R"({"name": "Hall"}, {"parent": "A", "template": "templates/lamp.json",
         "overrides": [{"path": "Bulb/Nope", "active": false}]})",
     "", "A/Lamp", "overrides[0].path", "no object at path \"Bulb/Nope\""},
};

TEST_F(SceneFileTest, BrokenFilesNameFileObjectAndFieldAndLeaveTheSceneAsItWas) {
  // Only a label for the messages: the text is parsed from memory and this path is never opened.
  const std::string file = "levels/Broken/scene.json";
  for (const BrokenCase& c : kBroken) {
    SCOPED_TRACE(c.what);
    // Stands in the scene before the load, to show that a failed load removes what it made and
    // nothing else.
    Object* keep = scene.create("Keep");
    keep->addComponent<Marker>();
    // Has to come after the marker is added, so that waking Keep is not mistaken for something the
    // broken file woke.
    g_awake.clear();
    const size_t objects = scene.objectCount();
    std::string text = std::string(R"({"objects": [{"name": "A", "components": [{"type": "Marker"}]}, )") +
                       c.entries + "]}";
    try {
      // Parsing sits inside the try as well, since bad JSON may be refused before there is
      // anything to load.
      loadScene(scene, SceneFile::parse(text, file), kData);
      // Records the failure without leaving the test, so the checks on the scene below still run
      // for this row.
      ADD_FAILURE() << "loaded without error";
    } catch (const SceneFileError& e) {
      // Tests the first character, so an empty string means the in-memory file. A template's name
      // is compared by its ending, because the folder in front of it depends on where the tests
      // are built.
      if (*c.file) EXPECT_TRUE(e.file().ends_with(c.file)) << e.file();
      else EXPECT_EQ(e.file(), file);
      EXPECT_EQ(e.object(), c.object);
      EXPECT_EQ(e.field(), c.field);
      EXPECT_NE(e.problem().find(c.problem), std::string::npos) << e.problem();
      EXPECT_NE(std::string(e.what()).find(e.file() + ":"), std::string::npos) << e.what();
    }
    EXPECT_EQ(scene.objectCount(), objects);
    ASSERT_EQ(scene.roots().size(), 1u);
    EXPECT_EQ(scene.roots()[0], keep);
    // The streamed part is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(g_awake.empty()) << g_awake.front();  // nothing half-built woke up
    // Removes this row's Keep; the next row creates its own and again expects exactly one root.
    scene.clearAll();
  }
}

TEST_F(SceneFileTest, ErrorMessageReadsFileObjectFieldProblem) {
  const char* text = R"({"objects": [{"name": "Canvas"}, {"parent": "Canvas", "name": "Switch",
      "components": [{"type": "Gadget", "fields": {"target": "Canvas/Swich"}}]}]})";
  try {
    loadScene(scene, SceneFile::parse(text, "levels/Level1/scene.json"), kData);
    FAIL() << "loaded without error";
  } catch (const SceneFileError& e) {
    // Compares the whole message, where the table above checks its parts, so any change of wording
    // or punctuation shows up here.
    EXPECT_STREQ(e.what(),
                 "levels/Level1/scene.json: object \"Canvas/Switch\" field \"Gadget.target\": no object at path "
                 "\"Canvas/Swich\"");
  }
}

TEST_F(SceneFileTest, FailedInstantiationFromCodeLeavesTheParentAlone) {
  Object* parent = scene.create("Parent");
  scene.create("Existing", parent);
  const size_t objects = scene.objectCount();
  // Two different failures: this template exists but holds a reference that cannot be resolved,
  // the next one has no file. The counts below are checked after both.
  EXPECT_THROW(instantiate(scene, "templates/broken.json", parent, kData), SceneFileError);
  EXPECT_THROW(instantiate(scene, "templates/absent.json", parent, kData), SceneFileError);
  EXPECT_EQ(scene.objectCount(), objects);
  EXPECT_EQ(parent->childCount(), 1);
  EXPECT_TRUE(g_awake.empty());
}

TEST_F(SceneFileTest, RegisteredSceneFileLoadsThroughTheEngineWithACodeHook) {
  // The hook runs on a scene whose objects and fields are loaded but not yet awake, so it can find
  // the lamp by path and still change what its awake will see.
  registerSceneFile(engine, "Room", kData / "room.json", [](Scene& s) {
    s.find("World/Lamp")->getComponent<Gadget>()->label = "from code";
  });
  ASSERT_TRUE(engine.loadSceneNow("Room"));
  EXPECT_EQ(gadget(scene, "World/Lamp")->seenLabel, "from code");  // the hook ran before awake

  std::vector<std::string> lines;
  Engine::setLogSink([&](const std::string& l) { lines.push_back(l); });
  registerSceneFile(engine, "Broken", kData / "templates" / "broken.json");
  // Through the engine a broken file gives false and a single log line; the SceneFileError does
  // not reach the caller.
  EXPECT_FALSE(engine.loadSceneNow("Broken"));
  // The sink holds a reference to the local list, so it is removed before the next ASSERT, which
  // could leave the test and destroy the list.
  Engine::setLogSink(nullptr);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("broken.json: object \"Broken\" field \"Gadget.target\""), std::string::npos) << lines[0];
  EXPECT_EQ(scene.find("Broken"), nullptr);
  EXPECT_EQ(scene.find("World"), nullptr);    // the previous scene's objects went with the load
  // Canvas is marked persistent in room.json, so it survives the change of scene even though the
  // new scene failed to load.
  EXPECT_NE(scene.find("Canvas"), nullptr);   // persistent
}

}  // namespace
