// The inspector: reading, writing and comparing fields and built-in properties by name; the dump.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/inspect.h"

using namespace ef;
using nlohmann::json;

namespace {

enum class Mode { Slow, Fast };

// Has one field for each kind of value the tests read and write: numbers, flag, text, vector,
// colour, enum, object and component references, and lists.
struct Meter : Component {
  EF_COMPONENT(Meter)
  float level = 0;
  int ticks = 0;
  bool on = false;
  std::string caption;
  Vec2 needle;
  Color glow;
  Mode mode = Mode::Slow;
  Object* anchor = nullptr;
  Meter* twin = nullptr;
  std::vector<Object*> stops;
  std::vector<int> steps;
  std::string clip;

  // The names given here are the ones scripts use after the component's name, as in "Meter.level".
  void fields(FieldVisitor& v) override {
    v.field("level", level);
    v.field("ticks", ticks);
    v.field("on", on);
    v.field("caption", caption);
    v.field("needle", needle);
    v.field("glow", glow);
    // The names stand in the enum's order, so index 1 is Fast; comparing accepts either the name
    // or the index.
    v.field("mode", mode, {"Slow", "Fast"});
    v.field("anchor", anchor);
    v.field("twin", twin);
    v.field("stops", stops);
    v.field("steps", steps);
    // A custom slot goes through text: the first function yields the current value, the second
    // stores a new one and returns true to accept it.
    v.custom("clip", CustomSlot{[this] { return clip; }, [this](const std::string& t, std::string&) {
                                  clip = t;
                                  return true;
                                }});
  }
};
EF_REGISTER_COMPONENT(Meter);

// Panel (moved) > Dial, Dial (second of the name, the one inspected), Needle; Canvas > Button (rect).
class InspectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    panel = scene.create("Panel");
    panel->setLocalPosition({10, 0});
    // Created before its namesake, so the plain path "Panel/Dial" means this object and the
    // inspected one needs "#1". Swapping the two lines would swap which object each path finds.
    first = scene.create("Dial", panel);
    dial = scene.create("Dial", panel);
    needle = scene.create("Needle", panel);
    dial->setLocalPosition({1, 2});
    dial->setTag("Gauge");
    Object* canvas = scene.createRect("Canvas", nullptr, {1080, 1920});
    button = scene.createRect("Button", canvas, {200, 100});
    m = dial->addComponent<Meter>();
    // A second Meter on the same object is reached as "Meter#1"; plain "Meter" means the one added
    // first. Its level of 9 differs from the other's 0.3, so a mix-up shows.
    second = dial->addComponent<Meter>();
    second->level = 9;
    m->level = 0.3f;
    m->ticks = 3;
    m->on = true;
    m->caption = "hello";
    m->needle = {1, 2};
    m->glow = Color::hex(0xFF0000);
    m->mode = Mode::Fast;
    m->anchor = needle;
    m->twin = first->addComponent<Meter>();
    // The null entry checks that an empty slot in a list is kept, not dropped.
    m->stops = {panel, nullptr};
    m->steps = {1, 2};
    m->clip = "tick.wav";
  }
  Engine engine;
  // Bound from engine, so it must be declared after it: members are initialised in declaration
  // order.
  Scene& scene = engine.scene();
  Object *panel, *first, *dial, *needle, *button;
  Meter *m, *second;
};

TEST_F(InspectTest, ReadsFieldsAndProperties) {
  // World and local position differ because Panel sits at x = 10: local (1, 2) reads as position
  // (11, 2).
  const std::pair<const char*, json> cases[] = {
      {"name", "Dial"},
      {"path", "Panel/Dial#1"},  // finds this object again, not its elder namesake
      {"tag", "Gauge"},
      {"layer", 0},
      {"active", true},
      {"localPosition", json::array({1.0, 2.0})},
      {"position", json::array({11.0, 2.0})},
      {"Meter.ticks", 3},
      {"Meter.on", true},
      {"Meter.caption", "hello"},
      {"Meter.needle", json::array({1.0, 2.0})},
      {"Meter.glow", json::array({1.0, 0.0, 0.0, 1.0})},
      {"Meter.mode", "Fast"},
      {"Meter.anchor", "Panel/Needle"},
      {"Meter.twin", "Panel/Dial:Meter"},
      {"Meter.stops", json::array({"Panel", nullptr})},
      {"Meter.steps", json::array({1, 2})},
      {"Meter.clip", "tick.wav"},
      {"Meter#1.level", 9.0},
  };
  for (const auto& [name, expected] : cases) EXPECT_EQ(inspect::read(*dial, name), expected) << name;
  // Compared with a margin because 0.3f widened to double is not the double 0.3, so exact equality
  // with a JSON number could fail.
  EXPECT_NEAR(inspect::read(*dial, "Meter.level").get<float>(), 0.3f, 1e-6);
  EXPECT_EQ(inspect::read(*button, "sizeDelta"), json::array({200.0, 100.0}));
  // Four ways a name can fail: an unknown field, a component the object lacks (Gauge is only its
  // tag), an unknown property, and a property that needs an interface rectangle.
  EXPECT_THROW(inspect::read(*dial, "Meter.nothing"), inspect::InspectError);
  EXPECT_THROW(inspect::read(*dial, "Gauge.level"), inspect::InspectError);
  EXPECT_THROW(inspect::read(*dial, "speed"), inspect::InspectError);
  EXPECT_THROW(inspect::read(*dial, "pivot"), inspect::InspectError);  // not an interface object
}

TEST_F(InspectTest, WritesFieldsAndPropertiesFromScriptText) {
  const std::pair<const char*, const char*> cases[] = {
      {"Meter.level", "0.75"},          {"Meter.ticks", "12"},        {"Meter.on", "false"},
      {"Meter.caption", "bare words"},  {"Meter.needle", "[3, -4]"},  {"Meter.glow", "\"#00FF0080\""},
      {"Meter.mode", "Slow"},           {"Meter.anchor", "**/Needle"}, {"Meter.twin", "null"},
      {"Meter.stops", "[\"Panel/Dial\", \"Panel\"]"}, {"Meter.steps", "[]"}, {"Meter.clip", "boom.wav"},
      {"position", "[0, 0]"},           {"rotation", "90"},           {"scale", "2"},
      {"name", "Gauge"},                {"active", "false"},          {"tag", "Other"},
  };
  for (const auto& [name, text] : cases) {
    json value = inspect::parseValue(text);
    inspect::write(*dial, name, value);
    // Comparing with the same value just written checks that write and compare agree on every
    // form, such as a colour given as hex text or a scale given as one number.
    auto cmp = inspect::compare(*dial, name, value);
    EXPECT_TRUE(cmp.equal) << name << ": " << cmp.message;
  }
  EXPECT_FLOAT_EQ(m->level, 0.75f);
  EXPECT_EQ(m->caption, "bare words");
  EXPECT_EQ(m->glow, Color::hex(0x00FF0080, true));
  EXPECT_EQ(m->anchor, needle);
  EXPECT_EQ(m->twin, nullptr);
  // "Panel/Dial" resolves to the elder Dial, not to the object being written, even though both
  // carry that name at this point.
  EXPECT_EQ(m->stops, (std::vector<Object*>{first, panel}));
  EXPECT_TRUE(m->steps.empty());
  EXPECT_EQ(dial->localPosition(), Vec2(-10, 0));  // world origin under a parent at x = 10
  EXPECT_EQ(dial->localScale(), Vec2(2, 2));
  EXPECT_FALSE(dial->activeSelf());

  inspect::write(*button, "anchoredPosition", json::array({5, 6}));
  EXPECT_EQ(button->anchoredPosition(), Vec2(5, 6));
}

TEST_F(InspectTest, FailedWritesThrowAndKeepTheOldValue) {
  const std::pair<const char*, json> cases[] = {
      {"Gauge.level", 1},                         // no such component
      {"Meter.lvl", 1},                           // no such field
      {"Meter.level", "high"},                    // wrong type
      {"Meter.anchor", "Panel/Nope"},             // unresolvable reference
      {"Meter.stops", json::array({"Panel/Needle", "Nope"})},  // list failing half way
      {"Meter.mode", "Medium"},                   // unknown enum name
      {"path", "Elsewhere"},                      // read-only property
      {"sizeDelta", json::array({1, 1})},         // not an interface object
  };
  // The whole object is dumped before and after, so a failed write that changed some other field
  // or property would be caught too.
  const json before = inspect::dump(*dial);
  for (const auto& [name, value] : cases) EXPECT_THROW(inspect::write(*dial, name, value), inspect::InspectError) << name;
  EXPECT_EQ(inspect::dump(*dial), before);
  // Checks the pointers themselves. In the list case "Panel/Needle" resolves and "Nope" does not,
  // so the new list must be complete before it replaces the old one; filling the field in place
  // would leave Needle behind.
  EXPECT_EQ(m->stops, (std::vector<Object*>{panel, nullptr}));
}

TEST_F(InspectTest, CompareUsesToleranceForNumbersAndIdentityForReferences) {
  const struct {
    const char* name;
    const char* expected;
    bool equal;
  } cases[] = {
      {"Meter.level", "0.3000004", true},    {"Meter.level", "0.31", false},
      {"Meter.ticks", "3", true},            {"Meter.ticks", "4", false},
      {"Meter.on", "true", true},            {"Meter.on", "1", false},
      {"Meter.caption", "hello", true},      {"Meter.caption", "Hello", false},
      {"Meter.needle", "[1, 2.0000001]", true}, {"Meter.needle", "[1, 2.1]", false},
      {"Meter.glow", "\"#FF0000\"", true},   {"Meter.glow", "[1, 0, 0]", true},
      {"Meter.glow", "\"#FF000080\"", false},
      {"Meter.mode", "Fast", true},          {"Meter.mode", "1", true},     {"Meter.mode", "Slow", false},
      {"Meter.anchor", "Panel/Needle", true}, {"Meter.anchor", "**/Needle", true},
      {"Meter.anchor", "Panel", false},      {"Meter.anchor", "null", false},
      {"Meter.anchor", "Panel/Nope", false},
      {"Meter.twin", "Panel/Dial", true},    {"Meter.twin", "Panel/Dial:Meter", true},
      {"Meter.twin", "Panel/Dial#1", false},
      {"Meter.stops", "[\"Panel\", null]", true}, {"Meter.stops", "[\"Panel\"]", false},
      {"Meter.steps", "[1, 2]", true},       {"Meter.steps", "[2, 1]", false},
      {"Meter.clip", "tick.wav", true},
      {"Meter#1.level", "9", true},
      {"position", "[11, 2]", true},         {"position", "[1, 2]", false},
      {"name", "Dial", true},                {"layer", "Default", true},   {"active", "false", false},
      {"Meter.missing", "1", false},         {"Gauge.level", "1", false},
  };
  for (const auto& c : cases) {
    // Unknown names and unresolvable references come back as unequal with a message, where read
    // and write throw.
    auto r = inspect::compare(*dial, c.name, inspect::parseValue(c.expected));
    EXPECT_EQ(r.equal, c.equal) << c.name << " == " << c.expected << ": " << r.message;
    // The message is empty exactly when the values are equal, so a caller can print it for any
    // failure.
    EXPECT_EQ(r.message.empty(), c.equal) << c.name << " == " << c.expected;
  }
  auto r = inspect::compare(*dial, "Meter.ticks", 4);
  EXPECT_EQ(r.actual, 3);
  // The message names the object by its unambiguous path, then gives the actual and the expected
  // value.
  EXPECT_EQ(r.message, "\"Panel/Dial#1\" Meter.ticks is 3, expected 4");
}

TEST_F(InspectTest, DumpShowsEverythingAndWritesBackOntoAnotherObject) {
  json d = inspect::dump(*dial);
  EXPECT_EQ(d["path"], "Panel/Dial#1");
  EXPECT_EQ(d["children"], json::array());
  // Rectangle properties appear only for interface objects; the button's dump below has a pivot.
  EXPECT_FALSE(d.contains("pivot"));
  ASSERT_EQ(d["components"].size(), 2u);
  EXPECT_EQ(d["components"][0]["type"], "Meter");
  EXPECT_EQ(d["components"][0]["enabled"], true);
  EXPECT_EQ(d["components"][1]["fields"]["level"], 9.0);
  EXPECT_TRUE(inspect::dump(*button).contains("pivot"));
  // Children are listed by bare name in creation order, so the two Dials look alike here, without
  // the "#1" used in paths.
  EXPECT_EQ(inspect::dump(*panel)["children"], json::array({"Dial", "Dial", "Needle"}));

  // Every value the dump shows must be writable as shown: copy all of them onto a fresh meter.
  Object* copy = scene.create("Copy");
  // The meter has to exist before the loop, since writing a field does not add a missing
  // component.
  copy->addComponent<Meter>();
  const json& fields = d["components"][0]["fields"];
  for (auto it = fields.begin(); it != fields.end(); ++it) inspect::write(*copy, "Meter." + it.key(), it.value());
  // References are dumped as full scene paths, so they resolve to the same objects from Copy as
  // from the original, and the two field sets can match exactly.
  EXPECT_EQ(inspect::dump(*copy)["components"][0]["fields"], fields);
  // Equal text could still hide a wrong target, so the pointer is checked as well:
  // "Panel/Dial:Meter" must lead back to the elder Dial's own Meter.
  EXPECT_EQ(copy->getComponent<Meter>()->twin, m->twin);
}

}  // namespace
