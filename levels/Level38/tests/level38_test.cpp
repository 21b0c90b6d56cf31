// Fruit seeds, played by hand through its template: the dead zone that tells a pick from a nudge,
// one pop per pick however long the seed is held out, a falling seed that shakes but is never
// taken again nor counted twice, the clear once the last fall ends, and the row of fruits.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/pref_keys.h"
#include "engine/store.h"
#include "level_fixture.h"
#include "levels/Level38/Level38.h"
#include "levels/Level38/Level38Seeds.h"
#include "presentation/vibration_log.h"

using namespace everyfix;
using Seed = Level38Seeds;
using ef::Vec2;

namespace {

struct FruitSeeds : everyfix::testing::LevelFixture {
  void enterLevel(bool simple) {
    ASSERT_NE(play<Level38>("Level38", simple ? Arrangement::simple : Arrangement::scenario), nullptr);
    frames(2);
  }
  Level38* lvl() { return dynamic_cast<Level38*>(level()); }
  Seed& seed(int i) { return *lvl()->allSeedsWatermelon.at(i); }
  Vec2 pos(Seed& s) { return s.object().position(); }
  bool inFruit(Seed& s) { return std::count(lvl()->allSeeds.begin(), lvl()->allSeeds.end(), &s) == 1; }
  ef::PlayLog& sounds() { return engine->system<ef::AudioSystem>()->playLog(); }
  int pops(uint64_t since) { return sounds().count("seed-pop-1", since) + sounds().count("seed-pop-2", since); }
  /// Takes the seed at its middle, moves it by `by` in 0.2 s and lets go.
  void pull(Seed& s, Vec2 by = {0.2f, -0.9f}) {
    press(s, pos(s));
    dragTo(s, pos(s) + by, 0.2);
    release(s);
  }
};

}  // namespace

TEST_F(FruitSeeds, ASeedNudgedNoFurtherThanItsDeadZoneStaysExactlyInItsPlace) {
  // Each path is a list of finger offsets from the press; the seed is let go at the last one.
  const struct { const char* name; std::vector<Vec2> path; bool out; } cases[] = {
      {"a small nudge", {{0.05f, 0}}, false},
      {"just inside the zone", {{0, -0.079f}}, false},
      {"just past the zone", {{0.09f, 0}}, true},
      {"a real pull", {{-0.5f, -0.8f}}, true},
      {"pulled out, then put back on its place", {{-0.5f, -0.8f}, {0.03f, 0.02f}}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    enterLevel(true);
    Seed& s = seed(2);
    const Vec2 home = s.initialPoss;
    press(s, home);
    for (Vec2 p : c.path) dragTo(s, home + p, 0.2);
    EXPECT_EQ(s.dragging, c.out);
    release(s);
    seconds(1.2);  // a fall takes at most a second
    EXPECT_EQ(s.object().activeSelf(), !c.out);
    EXPECT_EQ(inFruit(s), !c.out);
    EXPECT_EQ(lvl()->allSeeds.size(), c.out ? 7u : 8u);
    if (!c.out) {
      EXPECT_EQ(pos(s), home) << "back exactly on its place";
      EXPECT_FALSE(s.falling());
      pull(s);  // and it can be tried again
      seconds(1.2);
      EXPECT_FALSE(inFruit(s));
    }
  }
}

TEST_F(FruitSeeds, APickPopsOnceAndLiftsTheSeedHoweverLongItIsHeldOut) {
  enterLevel(true);
  const uint64_t mark = sounds().mark();
  Seed& s = seed(0);
  press(s, pos(s));
  dragTo(s, pos(s) + Vec2{0, -0.6f}, 0.2);
  hold(s, 1.0);  // 64 drag frames with the seed held out
  dragTo(s, pos(s) + Vec2{0.3f, 0.2f}, 0.3);
  EXPECT_EQ(pops(mark), 1) << "one pop for the pick, not one a frame";
  EXPECT_EQ(s.animator->currentState(), "Pulled");
  EXPECT_GT(s.object().find("Picture")->localScale().x, 1.1f) << "lifted";
  release(s);
  pull(seed(1));
  EXPECT_EQ(pops(mark), 2);

  // A nudge inside the dead zone is no pick: no pop, and it lies down again.
  press(seed(3), pos(seed(3)));
  dragTo(seed(3), pos(seed(3)) + Vec2{0.04f, 0}, 0.2);
  release(seed(3));
  seconds(0.3);
  EXPECT_EQ(pops(mark), 2);
  EXPECT_NEAR(seed(3).object().find("Picture")->localScale().x, 1, 1e-4f);

  ef::Prefs::setInt(keys::kSounds, 1);
  pull(seed(4));
  EXPECT_EQ(pops(mark), 2) << "the sound setting holds";
  EXPECT_TRUE(seed(4).falling());
}

TEST_F(FruitSeeds, ATouchKnocksAndShakesTheSeedWhichSettlesBackAfterHalfASecond) {
  enterLevel(true);
  Seed& s = seed(5);
  const int knocks = VibrationLog::count(VibrationType::rigid);
  ef::Object* picture = s.object().find("Picture");
  press(s, pos(s));
  frames(6);
  EXPECT_EQ(VibrationLog::count(VibrationType::rigid), knocks + 1);
  EXPECT_GT(std::abs(picture->localRotation()), 0.01f) << "shaking";
  seconds(0.5);
  EXPECT_NEAR(picture->localRotation(), 0, 1e-3f);
  release(s);
  EXPECT_EQ(pos(s), s.initialPoss);
}

TEST_F(FruitSeeds, AFallingSeedShakesUnderATouchButIsNeverTakenAgainNorCountedTwice) {
  enterLevel(true);
  Seed& a = seed(0);
  Seed& b = seed(1);
  lvl()->allSeeds = {&a, &b};  // two seeds left: a double count would clear the level
  pull(a);
  ASSERT_TRUE(a.falling());
  seconds(0.2);
  const Vec2 midFall = pos(a);
  const int knocks = VibrationLog::count(VibrationType::rigid);
  press(a, midFall);
  dragTo(a, midFall + Vec2{1.5f, 1.5f}, 0.2);
  EXPECT_FALSE(a.isDragging());
  EXPECT_FLOAT_EQ(pos(a).x, midFall.x) << "it keeps to its fall";
  EXPECT_LT(pos(a).y, midFall.y);
  release(a);
  frames(6);
  EXPECT_EQ(VibrationLog::count(VibrationType::rigid), knocks + 1) << "the touch is still felt";
  seconds(2.5);
  EXPECT_FALSE(a.object().activeSelf());
  EXPECT_EQ(lvl()->allSeeds, std::vector<Seed*>{&b});
  EXPECT_FALSE(lvl()->isLevelCleared);
  EXPECT_EQ(LevelOutcome::completions, 0);
  lvl()->SeedFallen(a);  // a late second report of the same seed changes nothing
  EXPECT_EQ(lvl()->allSeeds.size(), 1u);
  EXPECT_FALSE(lvl()->isLevelCleared);
}

TEST_F(FruitSeeds, TheLastSeedClearsTheLevelOnceWhenItsFallEnds) {
  enterLevel(true);
  for (int i = 0; i < 8; ++i) pull(seed(i));
  EXPECT_FALSE(lvl()->isLevelCleared) << "the last one is still falling";
  seconds(1.1);
  EXPECT_TRUE(lvl()->allSeeds.empty());
  EXPECT_TRUE(lvl()->isLevelCleared);
  EXPECT_EQ(LevelOutcome::completions, 1);
  for (int i = 0; i < 8; ++i) EXPECT_FALSE(seed(i).object().activeSelf());
  const uint64_t mark = sounds().mark();
  pull(seed(0));  // gone: presses on it do nothing
  seconds(1.1);
  EXPECT_EQ(pops(mark), 0);
  EXPECT_EQ(LevelOutcome::completions, 1);
}

TEST_F(FruitSeeds, TheMainSequenceShowsTheWatermelonWithoutTheRow) {
  enterLevel(true);
  EXPECT_FALSE(lvl()->rewBtnsGroup->activeSelf());
  EXPECT_TRUE(lvl()->watermelon->activeSelf());
  for (ef::Object* f : {lvl()->papayaRew_1, lvl()->GuavaRew_2, lvl()->SoursopRew_3}) EXPECT_FALSE(f->activeSelf());
  EXPECT_EQ(lvl()->allSeeds, lvl()->allSeedsWatermelon);
}

TEST_F(FruitSeeds, ScenarioPlayStartsOnTheStoredFruitWithItsSeedsAndRestartsAfterTheLast) {
  const struct { int stored; bool open; int shown; } cases[] = {
      {0, true, 0}, {2, true, 2}, {3, true, 3}, {1, false, 0},  // a stored choice still locked starts on 0
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    ef::Prefs::setInt("Level38Scenario", c.stored);
    ef::Prefs::setInt("Level38Scenario" + std::to_string(c.stored), c.open ? 1 : 0);
    rec().clear();
    enterLevel(false);
    EXPECT_TRUE(lvl()->rewBtnsGroup->activeSelf());
    EXPECT_EQ(lvl()->curScenarioNumber, c.shown);
    ef::Object* fruits[] = {lvl()->watermelon, lvl()->papayaRew_1, lvl()->GuavaRew_2, lvl()->SoursopRew_3};
    const std::vector<Seed*>* seeds[] = {&lvl()->allSeedsWatermelon, &lvl()->allSeedsPapayaRew_1,
                                         &lvl()->allSeedsGuavaRew_2, &lvl()->allSeedsSoursopRew_3};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(fruits[i]->activeSelf(), i == c.shown) << "fruit " << i;
    EXPECT_EQ(lvl()->allSeeds, *seeds[c.shown]);
    EXPECT_EQ(designs(designReport(c.shown)), c.shown == 0 ? 0u : 1u);
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(lvl()->rewBtnsGroup->child(i)->getComponent<ef::Image>()->sprite, i == c.shown ? lvl()->selected : lvl()->unSelected);
    // The scenario on show chosen again: the pictures only.
    lvl()->ChangeGameScenario(c.shown);
    EXPECT_EQ(lvl()->allSeeds, *seeds[c.shown]);
    EXPECT_EQ(designs(designReport(c.shown)), c.shown == 0 ? 0u : 1u);
  }
  // The fruit on show emptied: cleared, and the level starts again half a second later, on the
  // stored choice if it is open (the last case stored a locked one).
  std::vector<Seed*> left = lvl()->allSeeds;
  for (Seed* s : left) pull(*s);
  for (int f = 0; f < 80 && LevelOutcome::completions == 0; ++f) frames(1);  // the last fall ends
  ASSERT_EQ(LevelOutcome::completions, 1);
  ASSERT_TRUE(restartsBetween(0.45, 0.1));
  EXPECT_EQ(lvl()->curScenarioNumber, 0);
  EXPECT_TRUE(lvl()->watermelon->activeSelf());
}
