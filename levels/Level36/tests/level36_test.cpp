// The burning building, through its real template: which windows burn for each remainder (and
// that a building of one or two windows always has a fire), the shrink rate per second at any
// physics step, a flame put out under the jet that the following exit leaves alone, one regrowth
// loop a flame however often the jet comes and goes, the hose's press and release, the ending
// once however the player keeps spraying, and the sound setting.
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/physics.h"
#include "engine/random.h"
#include "engine/store.h"
#include "level_fixture.h"
#include "levels/Level36/Level36.h"
#include "levels/Level36/Level36Fire.h"
#include "levels/Level36/Level36FireParticleCollision.h"
#include "levels/Level36/Level36WaterPipe.h"
#include "presentation/vibration.h"
#include "presentation/vibration_log.h"

using namespace everyfix;
using everyfix::testing::LevelFixture;
using ef::Vec2;

namespace {

struct BurningBuilding : LevelFixture {
  BurningBuilding() { engine->addSystem(std::make_unique<ef::PhysicsSystem>()); }

  void enterLevel(bool simple) {
    play("Level36", simple);
    ASSERT_NE(lvl(), nullptr);
    ASSERT_NE(hose(), nullptr);
    ASSERT_FALSE(lvl()->curFireWindows.empty());
  }
  Level36* lvl() { return dynamic_cast<Level36*>(level()); }
  Level36WaterPipe* hose() { return lvl()->object().find("Room/Hose")->getComponent<Level36WaterPipe>(); }
  Level36FireParticleCollision* jet() { return hose()->fireCollider->getComponent<Level36FireParticleCollision>(); }
  ef::Object* fireOf(ef::Object* window) { return window->find("Fire"); }
  Level36Fire* flameOf(ef::Object* window) {
    ef::Object* f = fireOf(window);
    return f ? f->child(0)->getComponent<Level36Fire>() : nullptr;
  }
  ef::Collider& colliderOf(ef::Object* window) { return *fireOf(window)->getComponent<ef::Collider>(); }
  bool burning(ef::Object* window) { return fireOf(window) != nullptr; }

  /// Takes the hose and holds its jet on `window` for `secs`, then lets go unless told not to.
  void sprayOn(ef::Object* window, double secs, bool letGo = true) {
    press(*hose(), hose()->object().position());
    dragTo(*hose(), window->position() - Vec2{0, 1.7f}, 0.3);
    hold(*hose(), secs);
    if (letGo) release(*hose());
  }
  /// Holds the jet on `window` until its flame is out (6 s at most); lets go unless told not to.
  void sprayUntilOut(ef::Object* window, bool letGo = true) {
    press(*hose(), hose()->object().position());
    dragTo(*hose(), window->position() - Vec2{0, 1.7f}, 0.3);
    for (int i = 0; burning(window) && i < 6 * 64; ++i) hold(*hose(), 1.0 / 64);
    EXPECT_FALSE(burning(window)) << window->name();
    if (letGo) release(*hose());
  }
  void putOutAll() {
    for (ef::Object* w : lvl()->curFireWindows) sprayUntilOut(w);
  }
  ef::PlayLog& sounds() { return engine->system<ef::AudioSystem>()->playLog(); }
};

}  // namespace

TEST_F(BurningBuilding, EveryRemainderPicksAtLeastOneWindowAndThreeOrMoreWindowsMeetThemAll) {
  ef::Random random(7);
  struct Case {
    int windows;
    std::set<int> remainders;  // every remainder drawn in 200 visits
  };
  for (Case c : {Case{1, {0}}, {2, {0, 1}}, {3, {0, 1, 2}}, {8, {0, 1, 2}}}) {
    SCOPED_TRACE(c.windows);
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) {
      const int r = Level36::pickRemainder(c.windows, random);
      EXPECT_LT(r, c.windows) << "remainder " << r << " picks no window";
      seen.insert(r);
    }
    EXPECT_EQ(seen, c.remainders);
  }
}

TEST_F(BurningBuilding, TheChosenWindowsAreThoseOfOneRemainderAndTheOthersStayDark) {
  for (int visit = 0; visit < 6; ++visit) {
    SCOPED_TRACE(visit);
    enterLevel(true);
    const std::vector<ef::Object*>& all = lvl()->fireWindows;
    ASSERT_EQ(all.size(), 8u);
    int r = -1;
    for (size_t i = 0; i < all.size(); ++i)
      if (all[i]->activeSelf()) { r = static_cast<int>(i % 3); break; }
    ASSERT_GE(r, 0);
    std::vector<ef::Object*> expected;
    for (size_t i = 0; i < all.size(); ++i) {
      EXPECT_EQ(all[i]->activeSelf(), static_cast<int>(i % 3) == r) << "window " << i;
      if (static_cast<int>(i % 3) == r) expected.push_back(all[i]);
    }
    EXPECT_EQ(lvl()->curFireWindows, expected);
    EXPECT_EQ(lvl()->count, 0);
  }
}

TEST_F(BurningBuilding, AFlameShrinksAThirdOfItsSizeASecondWhateverThePhysicsStep) {
  enterLevel(true);
  ef::Object* window = lvl()->curFireWindows[0];
  ef::Object* fire = fireOf(window);
  struct Case {
    float dt;
  };
  for (Case c : {Case{0.02f}, {0.01f}, {0.04f}}) {
    SCOPED_TRACE(c.dt);
    // Twenty flames' worth of one second each: the average is close to 1/3 at every step.
    float shrunk = 0;
    const int runs = 20;
    for (int run = 0; run < runs; ++run) {
      fire->setLocalScale({1, 1});
      for (int step = 0; step < static_cast<int>(std::lround(1.0f / c.dt)); ++step)
        jet()->water(colliderOf(window), c.dt);
      shrunk += 1 - fire->localScale().y;
    }
    EXPECT_NEAR(shrunk / runs, 1.0f / 3, 0.06f);
    EXPECT_TRUE(burning(window));
  }
}

TEST_F(BurningBuilding, AFlamePutOutUnderTheJetIsGoneAndTheExitThatFollowsRegrowsNothing) {
  enterLevel(true);
  ef::Object* window = lvl()->curFireWindows[0];
  ef::Object* fire = fireOf(window);
  Level36Fire* flame = flameOf(window);
  ASSERT_NE(flame, nullptr);
  press(*hose(), hose()->object().position());
  dragTo(*hose(), window->position() - Vec2{0, 1.7f}, 0.3);
  fire->setLocalScale({0.21f, 0.21f});  // one shrink from out
  int steps = 0;
  while (burning(window) && steps++ < 200) hold(*hose(), 1.0 / 64);
  ASSERT_FALSE(burning(window)) << "the flame object is gone at the end of the frame";
  EXPECT_EQ(lvl()->count, 1);
  // The jet goes off (an exit for whatever it still touched) and the player sprays on.
  release(*hose());
  seconds(2);
  sprayOn(window, 0.5);
  EXPECT_EQ(lvl()->count, 1);
}

TEST_F(BurningBuilding, AFlamePutOutInAStayIsMarkedOutBeforeTheFrameEnds) {
  enterLevel(true);
  ef::Object* window = lvl()->curFireWindows[0];
  ef::Object* fire = fireOf(window);
  Level36Fire* flame = flameOf(window);
  ef::Collider& col = colliderOf(window);
  fire->setLocalScale({0.2f, 0.2f});
  jet()->water(col, 0.02f);  // at 0.2 it is out
  EXPECT_TRUE(flame->out());
  EXPECT_TRUE(fire->destroying());
  // Later events of the same frame: a second stay and the exit find it out.
  jet()->onTriggerStay(col);
  jet()->onTriggerExit(col);
  EXPECT_FALSE(flame->regrowing());
  EXPECT_EQ(lvl()->count, 1);
  frames(1);
  EXPECT_FALSE(burning(window));
}

TEST_F(BurningBuilding, ThereIsOneRegrowthLoopAFlameHoweverOftenTheJetComesAndGoes) {
  enterLevel(true);
  ef::Object* window = lvl()->curFireWindows[0];
  ef::Object* fire = fireOf(window);
  Level36Fire* flame = flameOf(window);
  ef::Collider& col = colliderOf(window);
  struct Case {
    int exits;  // exits in a row, each after an entry
  };
  for (Case c : {Case{1}, {3}, {6}}) {
    SCOPED_TRACE(c.exits);
    fire->setLocalScale({0.4f, 0.4f});
    for (int i = 0; i < c.exits; ++i) {
      jet()->onTriggerEnter(col);
      EXPECT_FALSE(flame->regrowing()) << "the jet on it stops the loop";
      jet()->onTriggerExit(col);
      frames(1);
    }
    EXPECT_TRUE(flame->regrowing());
    // 3 s at one step per pause of 0.3..0.6 s: at most 11 steps (0.22), at least 5 (0.1).
    const float before = fire->localScale().y;
    seconds(3);
    const float grown = fire->localScale().y - before;
    EXPECT_LE(grown, 0.22f + 1e-4f);
    EXPECT_GE(grown, 0.1f - 1e-4f);
    jet()->onTriggerEnter(col);
  }
}

TEST_F(BurningBuilding, ALeftFlameGrowsBackToFullSizeAndStops) {
  enterLevel(true);
  ef::Object* window = lvl()->curFireWindows[0];
  ef::Object* fire = fireOf(window);
  fire->setLocalScale({0.9f, 0.9f});
  jet()->onTriggerExit(colliderOf(window));
  seconds(8);
  EXPECT_FALSE(flameOf(window)->regrowing());
  EXPECT_GT(fire->localScale().y, Level36Fire::kFullScale);
  EXPECT_LE(fire->localScale().y, Level36Fire::kFullScale + Level36Fire::kGrowStep + 1e-4f);
}

TEST_F(BurningBuilding, TakingTheHoseSpraysAndLettingGoPutsItBackWithEverythingOff) {
  enterLevel(true);
  const Vec2 rest = hose()->object().localPosition();
  ef::Collider* jetCollider = hose()->jet();
  EXPECT_FALSE(jetCollider->enabled());
  press(*hose(), hose()->object().position());
  EXPECT_TRUE(lvl()->waterGunSound->isPlaying());
  EXPECT_TRUE(MyVibrator::instance->isVibContinued);
  dragTo(*hose(), {0, 0}, 0.3);
  EXPECT_TRUE(jetCollider->enabled());
  EXPECT_TRUE(lvl()->waterSpray->isPlaying());
  EXPECT_NEAR((hose()->object().position() - Vec2{0, 0}).length(), 0, 1e-3f) << "placed on the finger";
  release(*hose());
  EXPECT_FALSE(jetCollider->enabled());
  EXPECT_FALSE(lvl()->waterGunSound->isPlaying());
  EXPECT_FALSE(lvl()->waterSpray->isEmitting());
  EXPECT_FALSE(MyVibrator::instance->isVibContinued);
  EXPECT_NEAR((hose()->object().localPosition() - rest).length(), 0, 1e-4f);
}

TEST_F(BurningBuilding, TheLastFlameEndsTheRunOnceAndTheMonkeysCheerHoweverThePlayerSpraysOn) {
  enterLevel(true);
  const float monkeyStart = lvl()->curFireWindows[0]->find("Inside/Monkey")->localPosition().y;
  for (size_t i = 0; i + 1 < lvl()->curFireWindows.size(); ++i) sprayUntilOut(lvl()->curFireWindows[i]);
  EXPECT_TRUE(lvl()->isDragWaterGun);
  EXPECT_EQ(LevelOutcome::completions, 0);
  sprayUntilOut(lvl()->curFireWindows.back(), /*letGo=*/false);  // the finger stays down past the win
  ASSERT_EQ(lvl()->count, static_cast<int>(lvl()->curFireWindows.size()));
  EXPECT_FALSE(lvl()->isDragWaterGun);
  EXPECT_FALSE(MyVibrator::instance->isVibContinued) << "the hose's buzz stops with the fire";
  EXPECT_FALSE(jet()->sirenSound->isPlaying());
  EXPECT_FALSE(lvl()->waterGunSound->isPlaying());
  // The player keeps going: drags on, lets go, takes the hose again, sprays every window.
  hold(*hose(), 0.5);
  release(*hose());
  // (Within the 1 s to the completion and the 3 s after it, while the level is still on show.)
  for (size_t i = 0; i < 3; ++i) sprayOn(lvl()->fireWindows[i], 0.1);
  lvl()->levelCleared();
  EXPECT_FALSE(lvl()->waterGunSound->isPlaying()) << "the hose is no longer taken";
  EXPECT_EQ(lvl()->count, static_cast<int>(lvl()->curFireWindows.size()));
  for (ef::Object* w : lvl()->curFireWindows)
    EXPECT_GT(w->find("Inside/Monkey")->localPosition().y, monkeyStart + 0.5f) << w->name() << " climbed out";
  seconds(1);
  EXPECT_EQ(LevelOutcome::completions, 1);
  seconds(3);
  EXPECT_EQ(LevelOutcome::completions, 1);
}

TEST_F(BurningBuilding, ScenarioPlayRestartsTwoAndAHalfSecondsAfterTheLastFlame) {
  ef::Prefs::deleteKey("Level36");
  enterLevel(false);
  EXPECT_EQ(designs(designReport(1)), 1u);
  putOutAll();
  EXPECT_EQ(LevelOutcome::completions, 1);
  seconds(2.3);
  EXPECT_GT(lvl()->count, 0);
  seconds(0.4);
  ASSERT_NE(lvl(), nullptr);
  EXPECT_EQ(lvl()->count, 0);
  EXPECT_TRUE(lvl()->isDragWaterGun);
  EXPECT_EQ(designs(designReport(1)), 2u);
}

TEST_F(BurningBuilding, WithSoundsOffTheFireTheSirenTheWaterAndTheMonkeysAreSilent) {
  ef::Prefs::setInt("sounds", 1);
  enterLevel(true);
  putOutAll();
  seconds(1.5);
  EXPECT_EQ(lvl()->count, static_cast<int>(lvl()->curFireWindows.size()));
  for (const ef::PlayRecord& r : sounds().entries())
    EXPECT_EQ(r.source.find("Level36"), std::string::npos) << r.clip << " at " << r.source;
}

TEST_F(BurningBuilding, WithSoundsOnTheFireCracklesTheSirenWailsAndTheMonkeysCheerOnce) {
  enterLevel(true);
  EXPECT_TRUE(jet()->sirenSound->isPlaying());
  EXPECT_EQ(sounds().count("fire-crackle"), static_cast<int>(lvl()->curFireWindows.size()));
  putOutAll();
  seconds(1.5);
  EXPECT_EQ(sounds().count("monkey-cheer"), 1);
}
