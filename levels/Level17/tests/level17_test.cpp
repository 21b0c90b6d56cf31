// The coconut tree on its real template with physics: how far a pull must go, a fallen coconut
// staying fallen, the count each tree gives (and a tree that gives fewer), the sound setting, and
// the ending that runs once in either arrangement.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/pref_keys.h"
#include "engine/physics.h"
#include "engine/store.h"
#include "level_fixture.h"
#include "levels/Level17/Level17.h"
#include "levels/Level17/Level17Coconut.h"

using namespace everyfix;
using Coconut = Level17Coconut;
using ef::Vec2;

namespace {

struct CoconutTree : everyfix::testing::LevelFixture {
  CoconutTree() { engine->addSystem(std::make_unique<ef::PhysicsSystem>()); }
  Level17* enter(Arrangement a) {
    Level17* l = play<Level17>("Level17", a);
    frames(2);
    return l;
  }
  ef::PlayLog& sounds() { return engine->system<ef::AudioSystem>()->playLog(); }
  /// The hanging coconuts of the tree on show, in template order.
  std::vector<Coconut*> coconuts(Level17& l) {
    std::vector<Coconut*> out;
    for (ef::Object* t : l.differentTrees)
      if (t && t->activeInHierarchy())
        for (ef::Object* c : t->children())
          if (auto* k = c->getComponent<Coconut>()) out.push_back(k);
    return out;
  }
  /// Pulled straight down by `by` units, one drag step a frame; `letGo` releases it.
  void pull(Coconut& c, float by, bool letGo = true) {
    press(c, c.object().position());
    dragTo(c, pointer - Vec2{0, by}, 0.25);
    if (letGo) release(c);
  }
};

}  // namespace

TEST_F(CoconutTree, AShortPullSnapsBackALongOneLoosensItBeforeTheFingerLifts) {
  const struct { float by; bool loose; } cases[] = {{0.2f, false}, {0.24f, false}, {0.3f, true}, {1.0f, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "pulled " << c.by);
    Level17* l = enter(Arrangement::simple);
    ASSERT_NE(l, nullptr);
    Coconut& k = *coconuts(*l).at(0);
    const Vec2 hung = k.object().position();
    auto* body = k.object().getComponent<ef::Rigidbody>();
    auto* shape = k.object().getComponent<ef::Collider>();
    pull(k, c.by, false);
    EXPECT_EQ(k.hasFallen, c.loose);
    EXPECT_EQ(l->counter, c.loose ? 1 : 0);
    if (c.loose) {
      EXPECT_FALSE(shape->isTrigger()) << "solid once loose";
      EXPECT_FLOAT_EQ(body->gravityScale(), 1);
      const float y = k.object().position().y;
      frames(10);
      EXPECT_LT(k.object().position().y, y - 0.05f) << "falling with the finger still down";
    } else {
      EXPECT_TRUE(shape->isTrigger());
      EXPECT_NEAR((k.object().position() - (hung - Vec2{0, c.by})).length(), 0, 1e-4f) << "on the finger";
    }
    release(k);
    if (!c.loose) {
      EXPECT_NEAR((k.object().position() - hung).length(), 0, 1e-5f) << "back where it hung";
      seconds(0.5);
      EXPECT_NEAR((k.object().position() - hung).length(), 0, 1e-5f) << "and still hanging";
    }
  }
}

TEST_F(CoconutTree, AFallenCoconutCannotBePickedUpAgain) {
  Level17* l = enter(Arrangement::simple);
  ASSERT_NE(l, nullptr);
  Coconut& k = *coconuts(*l).at(1);
  pull(k, 0.5f);
  seconds(2);  // on the sand
  const Vec2 lies = k.object().position();
  EXPECT_LT(lies.y, -3.0f);
  press(k, lies);
  EXPECT_FALSE(k.isDragging());
  dragTo(k, lies + Vec2{0.5f, 2}, 0.3);
  release(k);
  EXPECT_LT((k.object().position() - lies).length(), 0.05f);
  EXPECT_EQ(l->counter, 1);
}

// The count to pick is the tree's own: 5 in the main sequence, 9 and 11 for the scenario trees,
// and every tree holds what it is to give.
TEST_F(CoconutTree, EachTreeHoldsTheCoconutsItIsToGive) {
  Level17* simple = enter(Arrangement::simple);
  ASSERT_NE(simple, nullptr);
  EXPECT_EQ(simple->maxFruits, 5);
  EXPECT_EQ(simple->fruitsOnShow(), 5);
  EXPECT_EQ(coconuts(*simple).size(), 5u);

  for (int design : {1, 2, 0}) {
    SCOPED_TRACE(::testing::Message() << "design " << design);
    Level17* l = enter(Arrangement::scenario);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->maxFruits, Level17::FruitsOf(design));
    EXPECT_EQ(l->fruitsOnShow(), l->maxFruits);
    EXPECT_GE(designs(designReport(design)), 1u);
    for (int t = 0; t < 3; ++t) EXPECT_EQ(l->differentTrees[t]->activeSelf(), t == design) << "tree " << t;
  }
}

TEST_F(CoconutTree, ATreeThatGivesFewerIsStillSolved) {
  Level17* l = enter(Arrangement::simple);
  ASSERT_NE(l, nullptr);
  std::vector<Coconut*> all = coconuts(*l);
  pull(*all[0], 0.5f);
  all[1]->object().setActive(false);  // a tree that lost two coconuts
  all[2]->object().setActive(false);
  l->fitToTree();
  EXPECT_EQ(l->maxFruits, 3);
  pull(*all[3], 0.5f);
  EXPECT_FALSE(l->isLevelCleared);
  pull(*all[4], 0.5f);
  EXPECT_TRUE(l->isLevelCleared);
}

// Scenario play: the nine-coconut tree; the ninth solves it while still falling, the restart comes
// two seconds later; whatever happens after the win ends nothing again.
TEST_F(CoconutTree, TheLastCoconutSolvesItInTheAirAndTheEndingRunsOnce) {
  Level17* l = enter(Arrangement::scenario);
  ASSERT_NE(l, nullptr);
  ASSERT_EQ(l->maxFruits, 9);
  std::vector<Coconut*> all = coconuts(*l);
  for (size_t i = 0; i + 1 < all.size(); ++i) pull(*all[i], 0.4f);
  EXPECT_FALSE(l->isLevelCleared);
  Coconut& last = *all.back();
  pull(last, 0.4f, false);
  EXPECT_TRUE(l->isLevelCleared);
  EXPECT_GT(last.object().position().y, 0) << "still up in the air";
  release(last);
  const uint64_t won = l->object().id();
  l->CoconutRemoved();  // a late count: no second ending
  seconds(1.8);
  EXPECT_EQ(level()->object().id(), won);
  seconds(0.4);
  ASSERT_NE(level(), nullptr);
  EXPECT_NE(level()->object().id(), won) << "restarted on the next tree";
  EXPECT_EQ(LevelOutcome::completions, 1);

  // The main sequence: one completion sequence, whatever is pulled after the win.
  Level17* s = enter(Arrangement::simple);
  ASSERT_NE(s, nullptr);
  for (Coconut* k : coconuts(*s)) pull(*k, 0.4f);
  EXPECT_TRUE(s->isLevelCleared);
  s->CoconutRemoved();
  seconds(3.2);
  EXPECT_EQ(LevelOutcome::completions, 2);
}

TEST_F(CoconutTree, EverySoundFollowsTheSoundSetting) {
  for (bool on : {true, false}) {
    SCOPED_TRACE(on ? "sounds on" : "sounds off");
    ef::Prefs::setInt(keys::kSounds, on ? 0 : 1);
    const uint64_t mark = sounds().mark();
    Level17* l = enter(Arrangement::simple);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->bgSound->isPlaying(), on) << "the beach";
    std::vector<Coconut*> all = coconuts(*l);
    pull(*all[0], 0.4f);
    seconds(1.5);  // down on the sand
    pull(*all[3], 0.4f);
    seconds(1.5);  // onto the first, or beside it on the sand
    EXPECT_EQ(sounds().count("tap", mark), on ? 2 : 0);
    EXPECT_GE(sounds().count("fall", mark), on ? 2 : 0);
    if (!on) {
      EXPECT_EQ(sounds().count("", mark), 0) << "nothing at all";
    }
  }
}
