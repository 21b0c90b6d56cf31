// Objects and components: lifecycle order, deferred destruction, hierarchy, look-ups, rectangles.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/engine.h"

using namespace ef;

namespace {

// Probes write here only while a test points it at its own vector. It stays null otherwise, so a
// Probe used in a test that doesn't listen records nothing.
std::vector<std::string>* g_events = nullptr;

// Turns each engine callback into a "tag:callback" string, so a test can compare the whole order
// of calls with one vector. The tag is read when the callback runs, not when the component is
// added.
struct Probe : Component {
  std::string tag;
  explicit Probe(std::string t = "p") : tag(std::move(t)) {}
  void note(const char* what) { if (g_events) g_events->push_back(tag + ":" + what); }
  void awake() override { note("awake"); }
  void onEnable() override { note("enable"); }
  void start() override { note("start"); }
  void update() override { note("update"); }
  void fixedUpdate() override { note("fixed"); }
  void onDisable() override { note("disable"); }
  void onDestroy() override { note("destroy"); }
};

struct Killer : Component {
  Object* victim = nullptr;
  bool victimAliveAfter = false;
  void update() override {
    if (!victim) return;
    scene().destroy(victim);
    // Reading the victim straight after destroy() works because destruction is deferred: the
    // object still exists until the frame ends.
    victimAliveAfter = !victim->life().alive() ? false : true;
    // Cleared so that a later update neither destroys it twice nor follows a pointer to an object
    // that is gone by then.
    victim = nullptr;
  }
};

}  // namespace

TEST(Lifecycle, CallsComeInOrder) {
  std::vector<std::string> ev;
  g_events = &ev;
  {
    // The engine lives in an inner block, so it is torn down while g_events still points at a live
    // vector.
    Engine e;
    Object* o = e.scene().create("o");
    o->addComponent<Probe>("a");
    // Outside a scene load, awake and enable run inside addComponent itself; start waits for the
    // next frame.
    EXPECT_EQ(ev, (std::vector<std::string>{"a:awake", "a:enable"}));
    // A frame of 0.02 s is long enough for one fixed step, which comes after start and before
    // update.
    e.frame(0.02);
    EXPECT_EQ(ev, (std::vector<std::string>{"a:awake", "a:enable", "a:start", "a:fixed", "a:update"}));
    ev.clear();
    o->setActive(false);
    o->setActive(true);
    // Toggling the object calls back at once, and neither awake nor start is repeated.
    EXPECT_EQ(ev, (std::vector<std::string>{"a:disable", "a:enable"}));
    ev.clear();
    e.scene().destroy(o);
    EXPECT_TRUE(ev.empty());  // deferred
    // This frame is too short for a fixed step, so "fixed" is absent below. The object still gets
    // its update, since it is removed after the updates.
    e.frame(0.001);
    EXPECT_EQ(ev, (std::vector<std::string>{"a:update", "a:disable", "a:destroy"}));
  }
  g_events = nullptr;
}

TEST(Lifecycle, BatchDefersAwakeUntilFieldsAreSet) {
  std::vector<std::string> ev;
  g_events = &ev;
  Engine e;
  e.registerScene("s", [](Scene& s) {
    Object* hidden = s.create("hidden");
    // Deactivated before the component is added, so loading the scene leaves its awake pending
    // until the first activation.
    hidden->setActive(false);
    hidden->addComponent<Probe>("h");
    // The tag changes after addComponent has returned. The expected "S:awake", not "s:awake",
    // shows that awake ran after the builder had finished setting fields.
    s.create("shown")->addComponent<Probe>("s")->tag = "S";
    EXPECT_TRUE(g_events->empty());
  });
  ASSERT_TRUE(e.loadSceneNow("s"));
  EXPECT_EQ(ev, (std::vector<std::string>{"S:awake", "S:enable"}));
  ev.clear();
  e.scene().find("hidden")->setActive(true);
  // The first activation runs the postponed awake, directly followed by enable, without waiting
  // for a frame.
  EXPECT_EQ(ev, (std::vector<std::string>{"h:awake", "h:enable"}));
  g_events = nullptr;
}

TEST(Destruction, WaitsForTheEndOfTheFrameAndRefsGoNull) {
  Engine e;
  Object* victim = e.scene().create("victim");
  victim->addComponent<Probe>();
  Object* child = e.scene().create("child", victim);
  Ref<Object> ref(child);
  auto* k = e.scene().create("killer")->addComponent<Killer>();
  k->victim = victim;
  e.frame(1.0 / 60);
  EXPECT_TRUE(k->victimAliveAfter);  // still alive inside the frame that destroyed it
  // Only the parent was destroyed, yet the reference to its child is empty too: destruction takes
  // the whole subtree.
  EXPECT_FALSE(ref);
  EXPECT_EQ(e.scene().find("victim"), nullptr);
  // Three objects were created; with the victim and its child gone, the killer is the one left.
  EXPECT_EQ(e.scene().objectCount(), 1u);
}

TEST(SceneLoad, KeepsPersistentObjectsOnly) {
  Engine e;
  e.registerScene("a", [](Scene& s) {
    s.create("keep")->setPersistent(true);
    s.create("drop");
  });
  e.registerScene("b", [](Scene& s) { s.create("fresh"); });
  ASSERT_TRUE(e.loadSceneNow("a"));
  // Unlike loadSceneNow, this only queues the change; the frame below carries it out.
  e.loadScene("b");
  EXPECT_NE(e.scene().find("drop"), nullptr);  // not before the end of the frame
  e.frame(1.0 / 60);
  EXPECT_NE(e.scene().find("keep"), nullptr);
  EXPECT_EQ(e.scene().find("drop"), nullptr);
  EXPECT_NE(e.scene().find("fresh"), nullptr);
  EXPECT_EQ(e.scene().name(), "b");
  // No builder was registered under this name, so the call reports failure.
  EXPECT_FALSE(e.loadSceneNow("missing"));
}

TEST(Hierarchy, PathLookupsAndSiblingOrder) {
  Engine e;
  Scene& s = e.scene();
  Object* canvas = s.create("Canvas");
  Object* bar = s.create("TopBar", canvas);
  s.create("coinsValuetext", bar);
  Object* c0 = s.create("cards", canvas);
  Object* c1 = s.create("cards", canvas);
  Object* c2 = s.create("cards", canvas);
  EXPECT_EQ(s.find("Canvas/TopBar/coinsValuetext")->name(), "coinsValuetext");
  EXPECT_EQ(s.find("**/coinsValuetext"), bar->child(0));
  // "#n" counts from zero among siblings of the same name, not among all children: c2 is the
  // fourth child of the canvas but the third "cards".
  EXPECT_EQ(s.find("Canvas/cards#2"), c2);
  EXPECT_EQ(s.find("Canvas/cards#1"), c1);
  EXPECT_EQ(s.find("Canvas/cards"), c0);
  EXPECT_EQ(s.find("Canvas/nope"), nullptr);
  c2->setAsFirstSibling();
  EXPECT_EQ(c2->siblingIndex(), 0);
  // Look-up follows the current sibling order rather than the order of creation, so the plain name
  // now finds c2 before c0.
  EXPECT_EQ(s.find("Canvas/cards"), c2);
}

TEST(Transform, WorldRoundTripsThroughParents) {
  Engine e;
  Object* p = e.scene().create("p");
  p->setLocalPosition({2, 1});
  p->setLocalRotation(90);
  p->setLocalScale({2, 2});
  Object* c = e.scene().create("c", p);
  c->setLocalPosition({1, 0});
  // Scale, then rotate, then translate: local (1, 0) doubles to (2, 0), a turn of 90 degrees makes
  // it (0, 2), and adding the parent's (2, 1) gives (2, 3).
  EXPECT_NEAR(c->position().x, 2, 1e-5);
  EXPECT_NEAR(c->position().y, 3, 1e-5);
  // The setter has to undo the parent's transform: (-1, 4) less (2, 1) is (-3, 3), turned back by
  // 90 degrees it is (3, 3), and halved it gives a local position of (1.5, 1.5).
  c->setPosition({-1, 4});
  EXPECT_NEAR(c->position().x, -1, 1e-5);
  EXPECT_NEAR(c->position().y, 4, 1e-5);
  Vec2 w = c->transformPoint({0.3f, -0.7f});
  Vec2 back = c->inverseTransformPoint(w);
  EXPECT_NEAR(back.x, 0.3f, 1e-5);
  EXPECT_NEAR(back.y, -0.7f, 1e-5);
  // Re-parenting keeps the world placement.
  Object* q = e.scene().create("q");
  q->setLocalRotation(-30);
  Vec2 before = c->position();
  float rotBefore = c->rotation();
  c->setParent(q);
  EXPECT_NEAR(c->position().x, before.x, 1e-4);
  EXPECT_NEAR(c->position().y, before.y, 1e-4);
  // The difference is wrapped so that two angles a full turn apart count as equal. The child stood
  // at 90 degrees in the world, so under a parent at -30 its local rotation has to become 120.
  EXPECT_NEAR(wrapAngle(c->rotation() - rotBefore), 0, 1e-3);
}

TEST(Rect, AnchoredPositionFollowsAnchorsAndPivot) {
  Engine e;
  Object* canvas = e.scene().createRect("Canvas", nullptr, {1080, 1920});
  Object* top = e.scene().createRect("TopBar", canvas, {0, 200});
  top->setAnchors({0, 1}, {1, 1});  // stretched along the top edge
  top->setPivot({0.5f, 1});
  // The anchors span the parent's full width and none of its height, so the size delta (0, 200)
  // adds nothing to 1080 across and is the whole height.
  EXPECT_EQ(top->rectSize(), (Vec2{1080, 200}));
  // The canvas is 1920 high and centred on its own origin, so its top edge lies at y = 960. The
  // bar's pivot is on its upper edge and therefore sits exactly there.
  EXPECT_EQ(top->localPosition(), (Vec2{0, 960}));
  top->setAnchoredPosition({0, -10});
  EXPECT_EQ(top->localPosition(), (Vec2{0, 950}));
  top->setLocalPosition({5, 900});
  // Setting the local position updates the anchored one, measured from the anchor point: 900 - 960
  // = -60.
  EXPECT_EQ(top->anchoredPosition(), (Vec2{5, -60}));
  // The anchored offset is what survives a resize. The top edge moves to 2000 / 2 = 1000, and 1000
  // - 60 gives 940.
  canvas->setSizeDelta({1080, 2000});  // children follow a resized parent
  EXPECT_EQ(top->localPosition(), (Vec2{5, 940}));
}
