// Cola and candies, through the real template: a candy goes in when it is let go over the mouth
// and counts once, the eruption comes with the fourth entry (no release needed) and ends the run
// once however the player goes on, the eruption's buzz stops with the rocking, the demonstration
// and what stops it, bubbles that stop after the eruption, the bottles of scenario play, and the
// sound setting.
#include <string>

#include "engine/animator.h"
#include "engine/physics.h"
#include "engine/spawner.h"
#include "engine/store.h"
#include "level_fixture.h"
#include "levels/Level41/Level41.h"
#include "levels/Level41/Level41Candies.h"
#include "presentation/vibration.h"
#include "presentation/vibration_log.h"

using namespace everyfix;
using everyfix::testing::LevelFixture;
using ef::Vec2;

namespace {

struct ColaAndCandies : LevelFixture {
  ColaAndCandies() {
    engine->addSystem(std::make_unique<ef::PhysicsSystem>());
    if (!engine->system<ef::AnimatorSystem>()) engine->addSystem(std::make_unique<ef::AnimatorSystem>());
  }

  void enterLevel(bool simple) {
    play("Level41", simple);
    ASSERT_NE(lvl(), nullptr);
    ASSERT_NE(candy(0), nullptr);
  }
  Level41* lvl() { return dynamic_cast<Level41*>(level()); }
  Level41Candies* candy(int i) {
    ef::Object* o = lvl()->object().find("Room/Candy" + std::to_string(i));
    return o ? o->getComponent<Level41Candies>() : nullptr;
  }
  Vec2 mouth() { return lvl()->object().find("Room/Bottle/Mouth")->position(); }
  ef::Collider& mouthTrigger() { return *lvl()->object().find("Room/Bottle/Mouth")->getComponent<ef::Collider>(); }
  ef::Animator* demo() { return lvl()->candyForAnimation->getComponent<ef::Animator>(); }

  /// Takes candy `i` at its middle and carries it to `world` (held there).
  void carry(int i, Vec2 world) {
    press(*candy(i), candy(i)->object().position());
    dragTo(*candy(i), world, 0.3);
  }
  /// Carries candy `i` over the mouth and lets go.
  void dropIn(int i) {
    carry(i, mouth());
    release(*candy(i));
    frames(3);  // the mouth's trigger is back on: the entry comes after the next physics step
  }
  ef::PlayLog& sounds() { return engine->system<ef::AudioSystem>()->playLog(); }
};

}  // namespace

TEST_F(ColaAndCandies, ACandyGoesInWhenLetGoOverTheMouthAndNotWhileHeldThere) {
  enterLevel(true);
  carry(0, mouth());
  hold(*candy(0), 0.5);
  EXPECT_FALSE(mouthTrigger().enabled()) << "off while a candy is held";
  EXPECT_EQ(lvl()->candiesCount, 0);
  EXPECT_FLOAT_EQ(candy(0)->object().localRotation(), 60.0f);
  release(*candy(0));
  frames(3);
  EXPECT_TRUE(mouthTrigger().enabled());
  EXPECT_EQ(lvl()->candiesCount, 1);
  EXPECT_TRUE(candy(0)->inBottle());
  EXPECT_FALSE(candy(0)->is_dragable);
  EXPECT_FALSE(lvl()->handIndicator->activeSelf());
  EXPECT_EQ(sounds().count("candy-dip"), 1);
  // It sinks for a quarter of a second and is gone, with a fizz.
  seconds(0.3);
  EXPECT_FALSE(candy(0)->object().activeSelf());
  EXPECT_EQ(sounds().count("fizz-1") + sounds().count("fizz-2") + sounds().count("fizz-3"), 1);
}

TEST_F(ColaAndCandies, ACandyLetGoElsewhereStaysWhereItWasDroppedAndCanBeTakenAgain) {
  enterLevel(true);
  const Vec2 spot{-1.0f, 0.5f};
  carry(1, spot);
  release(*candy(1));
  seconds(0.5);
  EXPECT_NEAR((candy(1)->object().position() - spot).length(), 0, 1e-3f);
  EXPECT_EQ(lvl()->candiesCount, 0);
  dropIn(1);
  EXPECT_EQ(lvl()->candiesCount, 1);
}

TEST_F(ColaAndCandies, ACandyInTheBottleCountsOnceHoweverOftenItMeetsTheMouth) {
  enterLevel(true);
  dropIn(0);
  ASSERT_EQ(lvl()->candiesCount, 1);
  for (int i = 0; i < 3; ++i) candy(0)->onTriggerEnter(mouthTrigger());
  // Taken again while it sinks: refused.
  press(*candy(0), candy(0)->object().position());
  release(*candy(0));
  frames(3);
  EXPECT_EQ(lvl()->candiesCount, 1);
}

TEST_F(ColaAndCandies, TheFourthEntryEruptsAndTheRunEndsOnceHoweverThePlayerGoesOn) {
  enterLevel(true);
  for (int i = 0; i < 3; ++i) dropIn(i);
  EXPECT_FALSE(lvl()->erupted());
  // The fourth candy enters while nothing more is released: the entry alone sets it off.
  carry(3, mouth());
  mouthTrigger().setEnabled(true);  // as a release would, but the finger stays down
  frames(3);
  ASSERT_TRUE(candy(3)->inBottle());
  EXPECT_TRUE(lvl()->erupted());
  EXPECT_FALSE(lvl()->isFizzBubbles);
  EXPECT_TRUE(lvl()->par->isPlaying());
  EXPECT_FALSE(lvl()->bubbleSpawner->playing());
  seconds(0.3);
  EXPECT_FALSE(candy(3)->object().activeSelf()) << "gone 0.25 s after it went in, its release never comes";
  // The player goes on: the held finger, more presses, more entries.
  hold(*candy(3), 0.3);
  release(*candy(3));
  for (int i = 0; i < 4; ++i) {
    press(*candy(i), candy(i)->object().position());
    release(*candy(i));
    candy(i)->onTriggerEnter(mouthTrigger());
  }
  lvl()->levelCleared();
  EXPECT_EQ(lvl()->candiesCount, 4);
  EXPECT_EQ(LevelOutcome::completions, 0);
  seconds(3.3);
  EXPECT_EQ(LevelOutcome::completions, 1) << "3.5 s after the eruption";
  seconds(2);
  EXPECT_EQ(LevelOutcome::completions, 1);
  EXPECT_EQ(sounds().count("eruption"), 1);
}

TEST_F(ColaAndCandies, TheEruptionsBuzzLastsAsLongAsTheBottleRocks) {
  enterLevel(true);
  for (int i = 0; i < 4; ++i) dropIn(i);
  ASSERT_TRUE(lvl()->erupted());
  seconds(1.0);
  EXPECT_TRUE(MyVibrator::instance->isVibContinued);
  EXPECT_NE(lvl()->colaBottle->localRotation(), 0.0f);
  seconds(1.6);  // 2.4 s of rocking are over
  EXPECT_FALSE(MyVibrator::instance->isVibContinued);
  EXPECT_FLOAT_EQ(lvl()->colaBottle->localRotation(), 0.0f);
  const int felt = VibrationLog::count(VibrationType::rigid);
  seconds(0.5);
  EXPECT_EQ(VibrationLog::count(VibrationType::rigid), felt);
}

TEST_F(ColaAndCandies, TheDemonstrationStartsAfterThreeSecondsItsPassesDoNotCountAndACandyInStopsIt) {
  enterLevel(true);
  const Vec2 home = lvl()->candyForAnimation->position();
  seconds(2.9);
  EXPECT_FALSE(lvl()->demonstrating());
  seconds(0.2);
  ASSERT_TRUE(lvl()->demonstrating());
  seconds(2.6 * 2);  // two passes through the mouth
  EXPECT_EQ(lvl()->candiesCount, 0);
  dropIn(0);
  EXPECT_EQ(lvl()->candiesCount, 1);
  EXPECT_FALSE(lvl()->demonstrating());
  EXPECT_NEAR((lvl()->candyForAnimation->position() - home).length(), 0, 1e-4f) << "back on its place";
  // Now a plain candy: it goes in like the others.
  dropIn(2);
  EXPECT_EQ(lvl()->candiesCount, 2);
}

TEST_F(ColaAndCandies, NoDemonstrationOnceACandyIsIn) {
  enterLevel(true);
  dropIn(0);
  seconds(4);
  EXPECT_FALSE(lvl()->demonstrating());
}

TEST_F(ColaAndCandies, BubblesRiseUntilTheEruptionAndThoseOnTheirWayFinish) {
  enterLevel(true);
  seconds(6);
  EXPECT_GT(lvl()->bubbleSpawner->liveCount(), 0);
  for (int i = 0; i < 4; ++i) dropIn(i);
  ASSERT_TRUE(lvl()->erupted());
  EXPECT_GT(lvl()->bubbleSpawner->liveCount(), 0) << "still on their way";
  for (int i = 0; i < 10; ++i) EXPECT_EQ(lvl()->bubbleSpawner->spawnNext(), nullptr);
  seconds(5.1);  // the longest way up
  EXPECT_EQ(lvl()->bubbleSpawner->liveCount(), 0);
}

TEST_F(ColaAndCandies, ScenarioPlayCyclesThePlainBottlesAndShowsASpecialOneWithItsFoam) {
  ef::Prefs::deleteKey("Level41");
  // Visits one after another: designs 1, 2, 0, each with its bottle, label and foam colour.
  for (const int design : {1, 2, 0}) {
    SCOPED_TRACE(design);
    enterLevel(false);
    const auto d = static_cast<size_t>(design);
    EXPECT_EQ(lvl()->design(), design);
    EXPECT_EQ(lvl()->bottleRender->sprite, lvl()->allBottles[d]);
    EXPECT_EQ(lvl()->stickerRender->sprite, lvl()->allStickers[d]);
    EXPECT_EQ(lvl()->par->settings().startColor.a, lvl()->allColors[d]);
    EXPECT_EQ(designs(designReport(design)), 1u);
  }
  ef::Prefs::setInt("Level41Scenario2", 1);
  ef::Prefs::setInt("Level41Scenario", 2);
  enterLevel(false);
  EXPECT_TRUE(lvl()->bottle_rew_2->activeSelf());
  EXPECT_FALSE(lvl()->bottleRender->object().activeSelf());
  EXPECT_FALSE(lvl()->stickerRender->object().activeSelf());
  EXPECT_EQ(lvl()->par->settings().startColor.a, lvl()->color_rew_2);
  for (int i = 0; i < 4; ++i) dropIn(i);
  EXPECT_EQ(LevelOutcome::completions, 1);
  seconds(3.1);
  ASSERT_NE(lvl(), nullptr);
  EXPECT_EQ(lvl()->candiesCount, 0) << "restarted 3 s after the eruption";
  EXPECT_TRUE(lvl()->bottle_rew_2->activeSelf());
}

TEST_F(ColaAndCandies, InTheSimpleArrangementTheRowIsHiddenAndTheBottleStays) {
  enterLevel(true);
  EXPECT_FALSE(lvl()->rewBtnsGroup->activeSelf());
  EXPECT_EQ(lvl()->bottleRender->sprite, lvl()->allBottles[0]);
}

TEST_F(ColaAndCandies, WithSoundsOffTheCandiesAndTheEruptionAreSilent) {
  ef::Prefs::setInt("sounds", 1);
  enterLevel(true);
  for (int i = 0; i < 4; ++i) dropIn(i);
  seconds(1);
  ASSERT_TRUE(lvl()->erupted());
  for (const ef::PlayRecord& r : sounds().entries())
    EXPECT_EQ(r.source.find("Level41"), std::string::npos) << r.clip << " at " << r.source;
}
