// The spawner: the timed loop, placement along either axis, parking on arrival and on give-back,
// hidden objects travelling on, receivers, the limit, template copies, and a long run whose
// object count stays bounded.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/spawner.h"
#include "engine/tween.h"

using namespace ef;

namespace {

// Frames of 1/64 s: every time below is a whole number of frames.
constexpr double kFrame = 1.0 / 64;

/// Hears its object's spawns and returns; may refuse to go and may reroute itself.
struct Floater : Component, SpawnReceiver {
  EF_COMPONENT(Floater)
  int spawns = 0, returns = 0;
  bool allowed = true;
  Object* ownEnd = nullptr;
  int tag = 0;  // a plain field, to see it copied
  bool maySpawn() const override { return allowed; }
  void adjustRoute(SpawnRoute& r) override {
    if (ownEnd) r.end = ownEnd;
  }
  void onSpawned(Spawner&) override { ++spawns; }
  void onReturned(Spawner&) override { ++returns; }
  void fields(FieldVisitor& v) override {
    v.field("tag", tag);
    v.field("ownEnd", ownEnd);
  }
};
EF_REGISTER_COMPONENT(Floater);

struct Stream : ::testing::Test {
  Engine engine;
  Scene& scene = engine.scene();
  Object* root = nullptr;
  Spawner* spawner = nullptr;
  Object *start = nullptr, *end = nullptr, *left = nullptr, *right = nullptr;

  Stream() { engine.addSystem(std::make_unique<TweenSystem>()); }

  Object* marker(const char* name, Vec2 p) {
    Object* o = scene.create(name, root);
    o->setPosition(p);
    return o;
  }
  Object* floater(const char* name) {
    Object* o = scene.create(name, root);
    o->addComponent<Floater>();
    o->setActive(false);
    return o;
  }
  /// A stream rising from y −4 to y 4, lanes x −1..1; `setup` fills in the pool or template.
  template <class F>
  void build(F&& setup) {
    scene.beginBatch();
    root = scene.create("Level");
    start = marker("Bottom", {0, -4});
    end = marker("Top", {0, 4});
    left = marker("Left", {-1, 0});
    right = marker("Right", {1, 0});
    spawner = root->addComponent<Spawner>();
    spawner->startMarker = start;
    spawner->endMarker = end;
    spawner->laneMin = left;
    spawner->laneMax = right;
    spawner->ease = Ease::Linear;
    setup();
    scene.endBatch();
  }
  void seconds(double s) {
    for (int i = 0, n = static_cast<int>(s * 64 + 0.5); i < n; ++i) engine.frame(kFrame);
  }
  static Floater& of(Object* o) { return *o->getComponent<Floater>(); }
};

// One pass a second, travel 2.5 s, a pool of two: the third pass finds nothing idle, the fourth
// sends the first object again once it is parked. Along y the lane spreads x; along x, y.
TEST_F(Stream, PassesSendTheFirstIdleObjectAlongTheAxisAndParkItOnArrival) {
  for (SpawnAxis axis : {SpawnAxis::Y, SpawnAxis::X}) {
    SCOPED_TRACE(axis == SpawnAxis::Y ? "along y" : "along x");
    Engine fresh;  // each axis on its own engine: the same seed, the same draws
    fresh.addSystem(std::make_unique<TweenSystem>());
    Scene& s = fresh.scene();
    s.beginBatch();
    Object* lvl = s.create("Level");
    auto place = [&](const char* n, Vec2 p) {
      Object* o = s.create(n, lvl);
      o->setPosition(p);
      return o;
    };
    const bool alongY = axis == SpawnAxis::Y;
    Object* from = place("From", alongY ? Vec2{0, -4} : Vec2{4, 0});
    Object* to = place("To", alongY ? Vec2{0, 4} : Vec2{-4, 0});
    Object* laneA = place("LaneA", {-1, -1});
    Object* laneB = place("LaneB", {1, 1});
    Object* a = s.create("A", lvl);
    Object* b = s.create("B", lvl);
    a->setActive(false);
    b->setActive(false);
    auto* sp = lvl->addComponent<Spawner>();
    sp->pool = {a, b};
    sp->startMarker = from;
    sp->endMarker = to;
    sp->laneMin = laneA;
    sp->laneMax = laneB;
    sp->axis = axis;
    sp->minSpawnTime = sp->maxSpawnTime = 1.0f;
    sp->minTravelTime = sp->maxTravelTime = 2.5f;
    sp->ease = Ease::Linear;
    std::vector<Object*> passes;
    sp->passed.subscribe([&](Object* o) { passes.push_back(o); });
    s.endBatch();
    fresh.frame(kFrame);  // the spawner starts: its first pause begins now
    auto run = [&](double secs) {
      for (int i = 0, n = static_cast<int>(secs * 64 + 0.5); i < n; ++i) fresh.frame(kFrame);
    };
    auto along = [&](Object* o) { return alongY ? o->position().y : o->position().x; };
    auto across = [&](Object* o) { return alongY ? o->position().x : o->position().y; };

    run(1.0);
    ASSERT_EQ(passes, (std::vector<Object*>{a}));
    EXPECT_TRUE(a->activeSelf());
    EXPECT_FLOAT_EQ(along(a), alongY ? -4 : 4);
    EXPECT_GE(across(a), -1);
    EXPECT_LE(across(a), 1);
    const float laneOfA = across(a);
    run(1.25);  // halfway: linear travel
    EXPECT_NEAR(along(a), 0, 1e-4);
    EXPECT_FLOAT_EQ(across(a), laneOfA) << "the lane holds for the whole travel";
    EXPECT_EQ(passes.size(), 2u);
    EXPECT_EQ(passes[1], b);
    EXPECT_NE(across(b), laneOfA) << "each object draws its own lane";
    run(0.75);  // 3 s: a still travels (ends at 3.5), b too: nothing idle
    ASSERT_EQ(passes.size(), 3u);
    EXPECT_EQ(passes[2], nullptr);
    EXPECT_EQ(sp->liveCount(), 2);
    run(0.5);  // 3.5 s: a arrives and is parked
    EXPECT_FALSE(a->activeSelf());
    EXPECT_EQ(a->position(), from->position());
    EXPECT_FALSE(sp->isLive(*a));
    run(0.5);  // 4 s: the pass sends a again
    ASSERT_EQ(passes.size(), 4u);
    EXPECT_EQ(passes[3], a);
    EXPECT_TRUE(a->activeSelf());
    EXPECT_EQ(sp->size(), 2);
  }
}

// Given back: parked at once, its travel stopped. Only hidden: it travels on, unseen, and is
// parked when the travel ends, not before: the tween runs on an inactive object.
TEST_F(Stream, UsedObjectsAreParkedAtOnceAndHiddenOnesWhenTheirTravelEnds) {
  Object *used = nullptr, *hidden = nullptr;
  build([&] {
    used = floater("Used");
    hidden = floater("Hidden");
    spawner->pool = {used, hidden};
    spawner->playOnStart = false;
    spawner->minTravelTime = spawner->maxTravelTime = 2.0f;
  });
  engine.frame(kFrame);
  Tween usedTravel = spawner->spawn(*used);
  ASSERT_TRUE(usedTravel.isActive());
  ASSERT_TRUE(spawner->spawn(*hidden).isActive());
  EXPECT_FALSE(spawner->spawn(*hidden).isActive()) << "a live object is not sent twice";
  seconds(1.0);
  const float usedY = used->position().y;
  spawner->giveBack(*used);
  EXPECT_FALSE(used->activeSelf());
  EXPECT_EQ(used->position(), start->position());
  EXPECT_FALSE(usedTravel.isActive()) << "its travel is stopped";
  EXPECT_GT(usedY, -4.0f);
  EXPECT_EQ(of(used).returns, 1);
  spawner->giveBack(*used);
  EXPECT_EQ(of(used).returns, 1) << "giving back twice parks once";

  hidden->setActive(false);  // a burst balloon: gone from view, still on its way
  seconds(0.5);
  EXPECT_TRUE(spawner->isLive(*hidden));
  EXPECT_NEAR(hidden->position().y, -4 + 8 * 1.5 / 2, 1e-3) << "it moved while inactive";
  EXPECT_EQ(of(hidden).returns, 0);
  seconds(0.5);
  EXPECT_FALSE(spawner->isLive(*hidden));
  EXPECT_EQ(hidden->position(), start->position());
  EXPECT_EQ(of(hidden).returns, 1);
  EXPECT_EQ(of(hidden).spawns, 1);
}

// Receivers may refuse (passed over, not blocking the rest) and reroute themselves; the limit
// keeps the rest waiting even when objects are idle.
TEST_F(Stream, ReceiversRefuseAndRerouteAndTheLimitHoldsBackIdleObjects) {
  Object *shy = nullptr, *second = nullptr, *third = nullptr, *low = nullptr;
  build([&] {
    shy = floater("Shy");
    second = floater("Second");
    third = floater("Third");
    low = marker("Low", {0, 0});
    of(shy).allowed = false;
    of(second).ownEnd = low;
    spawner->pool = {shy, second, third};
    spawner->maxLive = 1;
    spawner->playOnStart = false;
    spawner->minTravelTime = spawner->maxTravelTime = 1.0f;
  });
  engine.frame(kFrame);
  EXPECT_EQ(spawner->spawnNext(), second);
  EXPECT_EQ(spawner->spawnNext(), nullptr) << "one live at most";
  EXPECT_FALSE(shy->activeSelf());
  seconds(1.0);
  EXPECT_FLOAT_EQ(second->position().y, -4) << "parked after its own, shorter way";
  EXPECT_EQ(of(second).returns, 1);
  // Half-way through its own route it stood at y −2 (to y 0, not 4).
  spawner->spawnNext();
  seconds(0.5);
  EXPECT_NEAR(second->position().y, -2, 1e-3);
  spawner->giveBack(*second);
  of(second).allowed = false;
  EXPECT_EQ(spawner->spawnNext(), third);
  EXPECT_EQ(of(shy).spawns, 0);
}

// An object already in view as a level opens goes on from where it stands, along its own route
// but in its own lane, and is left where it is when parked (its receivers put it back).
TEST_F(Stream, AnObjectSentFromWhereItStandsKeepsItsPlaceAndItsOwnRoute) {
  Object *a = nullptr, *low = nullptr;
  build([&] {
    a = floater("A");
    low = marker("Low", {0, 0});
    of(a).ownEnd = low;
    spawner->pool = {a};
    spawner->playOnStart = false;
    spawner->minTravelTime = spawner->maxTravelTime = 1.0f;
  });
  engine.frame(kFrame);
  a->setActive(true);
  a->setPosition({1.75f, -2});
  EXPECT_TRUE(spawner->spawnFromHere(*a).isActive());
  EXPECT_TRUE(spawner->isLive(*a));
  EXPECT_EQ(of(a).spawns, 1);
  EXPECT_FALSE(spawner->spawnFromHere(*a).isActive()) << "not again while it travels";
  seconds(0.5);
  EXPECT_FLOAT_EQ(a->position().x, 1.75f) << "its own x, outside the lane";
  EXPECT_NEAR(a->position().y, -1, 1e-3) << "half-way to its own end";
  seconds(0.5);
  EXPECT_FALSE(spawner->isLive(*a));
  EXPECT_EQ(a->position(), Vec2(1.75f, 0)) << "parked where it arrived";
}

TEST(SpawnRoutePath, FillsTheMarkersAndTimesAndKeepsTheAxisAndEase) {
  Engine engine;
  Object* m[4];
  for (int i = 0; i < 4; ++i) m[i] = engine.scene().create("M" + std::to_string(i));
  SpawnRoute r;
  r.axis = SpawnAxis::X;
  r.ease = Ease::Linear;
  r.path(m[0], m[1], m[2], m[3], 2, 6);
  EXPECT_EQ(r.start, m[0]);
  EXPECT_EQ(r.end, m[1]);
  EXPECT_EQ(r.laneMin, m[2]);
  EXPECT_EQ(r.laneMax, m[3]);
  EXPECT_EQ(r.minTravelTime, 2);
  EXPECT_EQ(r.maxTravelTime, 6);
  EXPECT_EQ(r.axis, SpawnAxis::X);
  EXPECT_EQ(r.ease, Ease::Linear);
}

TEST_F(Stream, DisablingStopsTheLoopAndEnablingStartsAFreshPause) {
  Object* a = nullptr;
  build([&] {
    a = floater("A");
    spawner->pool = {a};
    spawner->minSpawnTime = spawner->maxSpawnTime = 1.0f;
    spawner->minTravelTime = spawner->maxTravelTime = 0.25f;
  });
  int passes = 0;
  spawner->passed.subscribe([&](Object*) { ++passes; });
  engine.frame(kFrame);
  seconds(2.5);
  EXPECT_EQ(passes, 2);
  spawner->setEnabled(false);
  seconds(3.0);
  EXPECT_EQ(passes, 2);
  spawner->setEnabled(true);  // at 5.5 s: the next pass at 6.5 s
  seconds(0.97);
  EXPECT_EQ(passes, 2);
  seconds(0.05);
  EXPECT_EQ(passes, 3);
  spawner->stop();
  spawner->setEnabled(false);
  spawner->setEnabled(true);
  seconds(3.0);
  EXPECT_EQ(passes, 3) << "stopped stays stopped";
  spawner->play();
  seconds(1.02);
  EXPECT_EQ(passes, 4);
}

// The same seed gives the same stream: the spawner draws from the engine's generator only.
TEST_F(Stream, TheEngineSeedFixesTheStream) {
  auto record = [](uint64_t seed) {
    Engine e;
    e.addSystem(std::make_unique<TweenSystem>());
    e.random().seed(seed);
    Object* lvl = e.scene().create("Level");
    e.scene().beginBatch();
    auto* sp = lvl->addComponent<Spawner>();
    Object* left = e.scene().create("L", lvl);
    Object* right = e.scene().create("R", lvl);
    right->setPosition({5, 0});
    Object* top = e.scene().create("T", lvl);
    top->setPosition({0, 10});
    sp->laneMin = left;
    sp->laneMax = right;
    sp->endMarker = top;
    std::vector<std::pair<double, float>> sends;
    for (int i = 0; i < 4; ++i) {
      Object* o = e.scene().create("O", lvl);
      o->setActive(false);
      sp->pool.push_back(o);
    }
    sp->spawned.subscribe([&](Object& o) { sends.emplace_back(e.clock().now(), o.position().x); });
    e.scene().endBatch();
    e.run(6.0, kFrame);
    return sends;
  };
  auto first = record(7);
  EXPECT_GE(first.size(), 3u);
  EXPECT_EQ(first, record(7));
  EXPECT_NE(first, record(8));
}

// A broken template is named in the log once and spawns nothing; objects from elsewhere are
// refused with a line naming them. Nothing throws out of the frame.
TEST_F(Stream, BrokenTemplatesAndStrangersAreLoggedNotFatal) {
  std::vector<std::string> log;
  Engine::setLogSink([&](const std::string& l) { log.push_back(l); });
  build([&] {
    spawner->templateFile = "tests/engine/data/no_such_template.json";
    spawner->minSpawnTime = spawner->maxSpawnTime = 0.5f;
  });
  Object* stranger = scene.create("Stranger");
  seconds(2.1);
  EXPECT_FALSE(spawner->spawn(*stranger).isActive());
  spawner->giveBack(*stranger);
  Engine::setLogSink(nullptr);
  ASSERT_EQ(log.size(), 3u);
  EXPECT_NE(log[0].find("no_such_template.json"), std::string::npos) << log[0];
  EXPECT_NE(log[1].find("\"Stranger\" is not in its pool"), std::string::npos) << log[1];
  EXPECT_EQ(spawner->size(), 0);
  EXPECT_TRUE(stranger->activeSelf());
}

// Thousands of spawns from a template (a file, or a scene object copied): objects arrive, are
// used up and given back, or are hidden and travel on. The pool never holds more than the limit
// and the scene's object count never grows past the copies it allows.
TEST_F(Stream, ALongRunReusesALimitedPoolWhateverHappensToTheObjects) {
  const std::filesystem::path file = std::filesystem::path(EVERYFIX_TEST_TMP) / "spawner" / "bubble.json";
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file) << R"({"objects": [
      {"name": "Bubble", "active": false, "components": [{"type": "Floater", "fields": {"tag": 7}}]},
      {"parent": ".", "name": "Shine", "position": [0.1, 0.1]}]})";
  for (bool fromFile : {true, false}) {
    SCOPED_TRACE(fromFile ? "template file" : "scene object as template");
    Engine e;
    e.addSystem(std::make_unique<TweenSystem>());
    Scene& s = e.scene();
    s.beginBatch();
    Object* lvl = s.create("Level");
    Object* top = s.create("Top", lvl);
    top->setPosition({0, 6});
    Object* pattern = nullptr;
    if (!fromFile) {
      pattern = s.create("Bubble", lvl);
      pattern->addComponent<Floater>()->tag = 7;
      s.create("Shine", pattern)->setLocalPosition({0.1f, 0.1f});
    }
    Object* bubbles = s.create("Bubbles", lvl);
    auto* sp = lvl->addComponent<Spawner>();
    if (fromFile) sp->templateFile = file.string();
    sp->templateObject = pattern;
    sp->parent = bubbles;
    sp->endMarker = top;
    sp->maxLive = 6;
    sp->minSpawnTime = 0.02f;
    sp->maxSpawnTime = 0.1f;
    sp->minTravelTime = 0.3f;
    sp->maxTravelTime = 0.8f;
    int sent = 0, usedUp = 0, hidden = 0;
    Random fate(3);
    sp->spawned.subscribe([&](Object& o) {
      ++sent;
      EXPECT_EQ(o.getComponent<Floater>()->tag, 7);
      EXPECT_EQ(o.parent(), bubbles);
      ASSERT_NE(o.find("Shine"), nullptr);
      const int f = fate.range(0, 3);
      Ref<Object> ref(&o);
      if (f == 0) {  // used up a moment later: popped
        tween::delayedCall(fate.range(0.05f, 0.2f), [sp, ref, &usedUp] {
          if (ref && sp->isLive(*ref)) {
            sp->giveBack(*ref);
            ++usedUp;
          }
        }).target(&o);
      } else if (f == 1) {  // hidden at once: burst, its travel runs out unseen
        o.setActive(false);
        ++hidden;
      }
    });
    s.endBatch();
    e.frame(kFrame);
    const size_t objectsAtStart = s.objectCount();
    size_t most = 0;
    for (int i = 0; i < 64 * 300; ++i) {
      e.frame(kFrame);
      most = std::max(most, s.objectCount());
      ASSERT_LE(sp->liveCount(), 6);
    }
    EXPECT_GT(sent, 3000);
    EXPECT_GT(usedUp, 500);
    EXPECT_GT(hidden, 500);
    EXPECT_EQ(sp->madeCount(), 6);
    EXPECT_EQ(sp->size(), 6);
    EXPECT_LE(most, objectsAtStart + 6 * 2) << "six copies of two objects at most";
    EXPECT_EQ(bubbles->childCount(), 6);
    if (pattern) {
      EXPECT_FALSE(pattern->activeSelf()) << "the pattern itself never plays";
    }
  }
}

}  // namespace
