// Tomato picking, through the real template and a real finger: pulls of 0.1 or less that change
// nothing, leaves that take the presses meant for the tomatoes behind them, a dropped tomato that
// can be taken again while its solid circle is off, the jar found through the tomato's trigger, a
// tomato counted once however often it meets the jar's mouth, the hint, fourteen tomatoes that
// end the run once however the player goes on, scenario play and the sound setting.
#include <string>

#include "engine/animator.h"
#include "engine/store.h"
#include "interface_level_fixture.h"
#include "levels/Level51/Level51.h"
#include "levels/Level51/Level51Leaf.h"
#include "levels/Level51/Level51Tomatoes.h"

using namespace everyfix;
using everyfix::testing::InterfaceLevelFixture;
using ef::Vec2;

namespace {

// Image points (reference pixels, y down) of a world point: the camera's half-height is 5.
Vec2 screenOf(Vec2 world) { return {540 + world.x * 192, 960 - world.y * 192}; }

struct TomatoPicking : InterfaceLevelFixture {
  TomatoPicking() {
    if (!engine->system<ef::AnimatorSystem>()) engine->addSystem(std::make_unique<ef::AnimatorSystem>());
  }
  void enterLevel(bool simple) {
    ASSERT_NE(InterfaceLevelFixture::enterLevel<Level51>("Level51", simple), nullptr);
    ASSERT_NE(tomato(0), nullptr);
  }
  Level51* lvl() { return dynamic_cast<Level51*>(level()); }
  Level51Tomatoes* tomato(int i) {
    ef::Object* o = find("**/Level51/Room/Plant/Tomato" + std::to_string(i));
    if (!o) o = find("**/Level51/Room/Jar/Fallen/Tomato" + std::to_string(i));
    return o ? o->getComponent<Level51Tomatoes>() : nullptr;
  }
  Level51Leaf* leaf(int i) { return find("**/Level51/Room/Leaf" + std::to_string(i))->getComponent<Level51Leaf>(); }
  Vec2 at(Level51Tomatoes* t) { return t->object().position(); }
  /// Above the jar's mouth, where a let-go tomato falls in.
  static Vec2 overJar() { return {0, -1.5f}; }

  /// Takes tomato `i`, carries it to `world` and lets go; then gives it `fall` seconds.
  void pluckTo(int i, Vec2 world, double fall = 1.2) {
    fingerDown(screenOf(at(tomato(i))));
    fingerTo(screenOf(world), 0.3);
    fingerUp();
    seconds(fall);
  }
  void pullLeafAway(int i) {
    const Vec2 p = leaf(i)->object().position();
    drag(screenOf(p), screenOf(p + Vec2{-0.8f, -0.3f}), 0.2);
  }
  void pullAllLeaves() {
    for (int i = 0; i < 5; ++i) pullLeafAway(i);
    seconds(0.1);
  }
};

}  // namespace

TEST_F(TomatoPicking, APullOfATenthOrLessChangesNothingAndALongerOnePlucks) {
  struct Case {
    float pull;  // world units straight down
    bool plucked;
  };
  for (const Case c : {Case{0.04f, false}, {0.08f, false}, {0.15f, true}, {0.6f, true}}) {
    SCOPED_TRACE(c.pull);
    enterLevel(true);
    Level51Tomatoes* t = tomato(6);  // in the open
    const Vec2 home = at(t);
    fingerDown(screenOf(home));
    fingerTo(screenOf(home - Vec2{0, c.pull}), 0.2);
    if (!c.plucked) {
      EXPECT_EQ(at(t), home) << "sits exactly where it grew while pulled";
    }
    fingerUp();
    seconds(1);
    EXPECT_EQ(t->dragging, c.plucked);
    EXPECT_EQ(t->isDrop, c.plucked);
    if (c.plucked) {
      EXPECT_LT(at(t).y, home.y - 1.0f) << "fell";
    } else {
      EXPECT_EQ(at(t), home);
      EXPECT_TRUE(t->solid()->enabled());
      EXPECT_FLOAT_EQ(t->rb->gravityScale(), 0.0f);
    }
    EXPECT_FLOAT_EQ(t->parentBranch->localRotation(), t->initialBranchPoss) << "the stem is back";
  }
}

TEST_F(TomatoPicking, ALeafTakesThePressMeantForTheTomatoBehindItUntilItIsPulledAway) {
  enterLevel(true);
  Level51Tomatoes* hidden = tomato(5);  // behind the first leaf
  Level51Leaf* cover = leaf(0);
  const Vec2 home = at(hidden);
  ASSERT_TRUE(cover->object().getComponent<ef::Collider>()->overlapPoint(home));
  // A tiny pull on the tomato's spot moves the leaf (and puts it back), never the tomato.
  fingerDown(screenOf(home));
  EXPECT_TRUE(cover->isDragging());
  EXPECT_FALSE(hidden->isDragging());
  fingerTo(screenOf(home + Vec2{0.5f, 0}), 0.2);
  EXPECT_EQ(at(hidden), home);
  fingerUp();
  EXPECT_TRUE(cover->falling());
  seconds(3.1);
  EXPECT_FALSE(cover->object().activeSelf()) << "fallen away and gone";
  // Now the same press takes the tomato.
  pluckTo(5, overJar());
  EXPECT_EQ(lvl()->tomatoesCount, 1);
}

TEST_F(TomatoPicking, ADroppedTomatoCanBeTakenAgainWhileItsSolidCircleIsOff) {
  enterLevel(true);
  Level51Tomatoes* t = tomato(0);
  // Plucked and let go beside the jar: it falls with its solid circle off.
  fingerDown(screenOf(at(t)));
  fingerTo(screenOf({-2.2f, 0.5f}), 0.3);
  fingerUp();
  frames(2);
  ASSERT_FALSE(t->solid()->enabled());
  ASSERT_TRUE(t->trigger()->enabled());
  fingerDown(screenOf(at(t)));
  EXPECT_TRUE(t->isDragging()) << "taken through its trigger";
  fingerUp();
  // It lands on the soil beside the jar, its solid circle on again low down.
  seconds(2);
  EXPECT_TRUE(t->solid()->enabled());
  EXPECT_NEAR(at(t).y, -4.35f + 0.26f, 0.05f);
  EXPECT_EQ(lvl()->tomatoesCount, 0);
  // Taken again from the soil, it follows the finger through the physics, a fifth of the gap a frame.
  fingerDown(screenOf(at(t)));
  fingerTo(screenOf(overJar()), 0.3);
  for (int i = 0; i < 90; ++i) fingerTo(screenOf(overJar()), 1.0 / 64);
  EXPECT_NEAR((at(t) - overJar()).length(), 0, 0.02f);
  fingerUp();
  seconds(1.2);
  EXPECT_EQ(lvl()->tomatoesCount, 1);
  EXPECT_FALSE(t->is_dragable);
  EXPECT_EQ(t->object().parent(), lvl()->FallenTomatoes);
}

TEST_F(TomatoPicking, TheJarFindsATomatoThroughItsTriggerAndCountsItOnce) {
  enterLevel(true);
  Level51Tomatoes* t = tomato(7);
  ef::Collider* mouth = find("**/Level51/Room/Jar/Mouth")->getComponent<ef::Collider>();
  // Its solid circle off, set down in the mouth: the trigger meets it.
  t->rb->setFreezePosition(false, false);
  t->solid()->setEnabled(false);
  t->object().setPosition(mouth->object().position());
  frames(2);
  EXPECT_EQ(t->count, 1);
  EXPECT_EQ(lvl()->tomatoesCount, 1);
  EXPECT_TRUE(t->solid()->enabled()) << "in the jar it lies on the others";
  // Out of the mouth and in again, twice: entries, but one tomato.
  for (int i = 0; i < 2; ++i) {
    t->object().setPosition({0, 1});
    frames(2);
    t->object().setPosition(mouth->object().position());
    frames(2);
  }
  EXPECT_EQ(t->count, 3);
  EXPECT_EQ(lvl()->tomatoesCount, 1);
}

TEST_F(TomatoPicking, TheHintStartsAfterThreeSecondsOnlyWithTheJarEmptyAndATomatoInPutsItAway) {
  struct Case {
    bool tomatoFirst;
  };
  for (const Case c : {Case{false}, {true}}) {
    SCOPED_TRACE(c.tomatoFirst);
    enterLevel(true);
    if (c.tomatoFirst) pluckTo(6, overJar());
    seconds(3.2 - (c.tomatoFirst ? 1.6 : 0));
    EXPECT_EQ(lvl()->hinting(), !c.tomatoFirst);
    if (c.tomatoFirst) continue;
    pluckTo(6, overJar());
    EXPECT_FALSE(lvl()->hinting());
    EXPECT_FALSE(lvl()->jerryForAnimation->activeSelf()) << "not left frozen on show";
  }
}

TEST_F(TomatoPicking, TheFourteenthTomatoInTheJarEndsTheRunOnceHoweverThePlayerGoesOn) {
  enterLevel(true);
  pullAllLeaves();
  for (int i = 0; i < 13; ++i) pluckTo(i, overJar(), 0.8);
  seconds(0.5);
  ASSERT_EQ(lvl()->tomatoesCount, 13);
  EXPECT_FALSE(lvl()->isLevelCleared);
  pluckTo(13, overJar(), 0.6);
  ASSERT_EQ(lvl()->tomatoesCount, 14);
  // The player goes on: the fifteenth in the jar, presses on the tomatoes in it, a bounce.
  pluckTo(14, overJar(), 0.6);
  for (int i = 0; i < 3; ++i) tapAt(screenOf(at(tomato(i))));
  tomato(3)->onTriggerEnter(*find("**/Level51/Room/Jar/Mouth")->getComponent<ef::Collider>());
  lvl()->levelCleared();
  EXPECT_EQ(lvl()->tomatoesCount, 15) << "the fifteenth counts, and ends nothing";
  seconds(1);
  EXPECT_EQ(LevelOutcome::completions, 1);
  seconds(2);
  EXPECT_EQ(LevelOutcome::completions, 1);
}

TEST_F(TomatoPicking, ScenarioPlayReportsItsOneDesignAndRestartsASecondAfterTheFourteenth) {
  ef::Prefs::deleteKey("Level51");
  enterLevel(false);
  EXPECT_EQ(designs(designReport(1)), 1u);
  for (int i = 0; i < 13; ++i) lvl()->tomatoIn();
  pluckTo(6, overJar(), 0.0);
  for (int i = 0; i < 64 && !lvl()->isLevelCleared; ++i) frames(1);
  ASSERT_TRUE(lvl()->isLevelCleared);
  EXPECT_EQ(LevelOutcome::completions, 1);
  seconds(0.9);
  EXPECT_EQ(lvl()->tomatoesCount, 14);
  seconds(0.2);
  ASSERT_NE(lvl(), nullptr);
  EXPECT_EQ(lvl()->tomatoesCount, 0);
  EXPECT_EQ(designs(designReport(1)), 2u);
}

TEST_F(TomatoPicking, WithSoundsOffLeavesTomatoesAndTheJarAreSilent) {
  ef::Prefs::setInt("sounds", 1);
  enterLevel(true);
  pullLeafAway(0);
  fingerDown(screenOf(at(tomato(6))));
  fingerTo(screenOf(at(tomato(6)) - Vec2{0, 0.05f}), 0.1);  // a stretch
  fingerTo(screenOf(overJar()), 0.3);
  fingerUp();
  seconds(1.2);
  EXPECT_EQ(lvl()->tomatoesCount, 1);
  for (const ef::PlayRecord& r : sounds().entries())
    EXPECT_EQ(r.source.find("Level51"), std::string::npos) << r.clip << " at " << r.source;
}

TEST_F(TomatoPicking, WithSoundsOnAPluckSnapsOnceAPullAndTheJarPlops) {
  ef::Prefs::setInt("sounds", 0);
  enterLevel(true);
  pullLeafAway(0);
  EXPECT_EQ(sounds().count("leaf-rustle"), 1);
  pluckTo(6, overJar());
  EXPECT_EQ(sounds().count("pluck"), 1);
  EXPECT_EQ(sounds().count("jar-plop"), 1);
}
