// The bulb breaking level on its real template in a hand-stepped gameplay scene: the one limit and
// its ending, a bulb broken once only, a broken bulb idle again only when its flight would have
// ended, a full pool, the bulb already rising at the start, the design report and the restart of
// scenario play, the sound setting, and five minutes of random play that must leave the pool
// working and no count growing.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/ads_timer.h"
#include "core/pref_keys.h"
#include "engine/store.h"
#include "interface_level_fixture.h"
#include "level_monkey.h"
#include "levels/Level33/Level33.h"
#include "levels/Level33/Level33Bulb.h"
#include "presentation/vibration_log.h"

using namespace everyfix;
using everyfix::testing::InterfaceLevelFixture;
using everyfix::testing::SceneCounts;
using everyfix::testing::SpawnTally;
using everyfix::testing::monkeyRun;
using everyfix::testing::peak;
using ef::Vec2;

namespace {

TEST(BulbLimit, TheBreakAfterTheLimitClearsAndSoDoesEveryBreakPastIt) {
  const struct { int counter, limit; bool clears; } cases[] = {
      {0, 9, false}, {8, 9, false}, {9, 9, true},
      {10, 9, true}, {14, 9, true},  // a count already past the limit still clears
      {0, 0, true},
  };
  for (const auto& c : cases) EXPECT_EQ(Level33::ClearsAt(c.counter, c.limit), c.clears) << c.counter << " / " << c.limit;
}

struct Bulbs : InterfaceLevelFixture {
  Level33* enter(bool simple) { return enterLevel<Level33>("Level33", simple); }
  Level33* lvl() { return dynamic_cast<Level33*>(level()); }
  ef::Spawner* spawner() { return lvl()->bulbSpawner; }
  /// The bulbs of the pool, in the template's order.
  Level33Bulb* bulb(int i) { return lvl()->bulbs.at(i); }
  /// Sends the next idle bulb now and plays a frame; the bulb sent, or null.
  Level33Bulb* sendNext() {
    ef::Object* o = spawner()->spawnNext();
    frames(1);
    return o ? o->getComponent<Level33Bulb>() : nullptr;
  }
  static void press(Level33Bulb* b) { b->onPointerDown(ef::PointerEvent{{}, b->gameObject()->position(), {}, b->gameObject()}); }
  int glassSounds() { return sounds().count("bulb-glass-1") + sounds().count("bulb-glass-2") + sounds().count("bulb-glass-3"); }
};

TEST_F(Bulbs, TheTenthBreakClearsTheLevelOnceAndItsBulbIsNeverSentAgain) {
  ASSERT_NE(enter(true), nullptr);
  spawner()->stop();
  Level33* level = lvl();
  ASSERT_EQ(level->endLevelLimit, 9);
  press(bulb(0));  // the one already rising
  for (int k = 2; k <= 10; ++k) {
    seconds(5.1);  // every flight has ended: the whole pool is idle again
    Level33Bulb* b = sendNext();
    ASSERT_NE(b, nullptr) << k;
    EXPECT_FALSE(level->isLevelCleared) << "not before the tenth, at " << k;
    press(b);
    EXPECT_EQ(level->counter, k);
    if (k == 10) {
      EXPECT_TRUE(level->isLevelCleared);
      EXPECT_FALSE(b->isFreeToEndSpawn) << "the clearing bulb stays in the pool";
    }
  }
  // Breaking on after the win (the next level comes 3 s later): counted, never a second ending.
  Level33Bulb* more = sendNext();
  ASSERT_NE(more, nullptr);
  press(more);
  EXPECT_EQ(level->counter, 11);
  seconds(3.2);
  EXPECT_EQ(LevelOutcome::completions, 1);
}

TEST_F(Bulbs, ABrokenBulbBreaksOnceWhetherPressedAgainAtOnceOrLater) {
  ASSERT_NE(enter(true), nullptr);
  Level33Bulb* b = bulb(0);
  press(b);
  press(b);
  frames(10);
  press(b);  // still shown: its half second runs
  EXPECT_EQ(lvl()->counter, 1);
  EXPECT_EQ(glassSounds(), 1);
  EXPECT_EQ(VibrationLog::count(VibrationType::rigid), 1);
  EXPECT_TRUE(b->BrokenBulb->activeSelf());
  EXPECT_FALSE(b->gameObject()->getComponent<ef::SpriteRenderer>()->enabled());
  EXPECT_TRUE(b->bulbParticle->isPlaying());
}

TEST_F(Bulbs, ABrokenBulbIsHiddenAfterHalfASecondAndIdleOnlyWhenItsFlightWouldHaveEnded) {
  ASSERT_NE(enter(true), nullptr);
  spawner()->stop();
  seconds(5.1);  // the first bulb's flight is over
  Level33Bulb* b = bulb(1);
  b->minTravelTime = b->maxTravelTime = 3.0f;
  b->Spawn();
  seconds(1.0);
  press(b);
  seconds(0.45);
  EXPECT_TRUE(b->gameObject()->activeSelf());
  seconds(0.1);
  EXPECT_FALSE(b->gameObject()->activeSelf()) << "hidden half a second after the break";
  EXPECT_TRUE(spawner()->isLive(*b->gameObject()));
  EXPECT_FALSE(b->isFreeToSpawn);
  EXPECT_NE(spawner()->spawnNext(), b->gameObject()) << "not sent again while its flight runs";
  seconds(1.5);  // 3 s after it was sent
  EXPECT_FALSE(spawner()->isLive(*b->gameObject()));
  EXPECT_TRUE(b->isFreeToSpawn);
  EXPECT_FALSE(b->isBroken());
  EXPECT_NEAR(b->gameObject()->position().y, b->initialPos->position().y, 1e-4f);
  EXPECT_TRUE(b->gameObject()->getComponent<ef::SpriteRenderer>()->enabled());
  EXPECT_FALSE(b->BrokenBulb->activeSelf());
}

TEST_F(Bulbs, WithTheWholePoolOutAPassSendsNothing) {
  ASSERT_NE(enter(true), nullptr);
  spawner()->stop();
  for (int i = 1; i < 6; ++i) ASSERT_NE(sendNext(), nullptr) << i;
  EXPECT_EQ(spawner()->liveCount(), 6);
  EXPECT_EQ(sendNext(), nullptr);
  for (Level33Bulb* b : lvl()->bulbs) press(b);
  seconds(0.6);
  EXPECT_EQ(sendNext(), nullptr) << "broken ones are out until their flights end";
  seconds(5);
  EXPECT_NE(sendNext(), nullptr);
}

TEST_F(Bulbs, TheFirstBulbIsRisingFromWhereItStandsAsTheLevelOpensAndEachNewBulbGoesFirst) {
  ASSERT_NE(enter(true), nullptr);
  Level33Bulb* first = bulb(0);
  ef::Object* o = first->gameObject();
  EXPECT_TRUE(spawner()->isLive(*o));
  const Vec2 start = o->position();
  EXPECT_NEAR(start.x, 0.35f, 1e-4f) << "its own x";
  seconds(0.5);
  EXPECT_NEAR(o->position().x, 0.35f, 1e-4f);
  EXPECT_GT(o->position().y, start.y + 0.3f);
  EXPECT_EQ(o->parent()->child(0), o);
  spawner()->stop();
  Level33Bulb* next = sendNext();
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(find("**/Bulbs/Bulb"), next->gameObject()) << "the newest is Bulbs/Bulb";
  EXPECT_EQ(next->gameObject()->getComponent<ef::SpriteRenderer>()->sprite, lvl()->simpleBulb);
}

TEST_F(Bulbs, ScenarioBulbsKeepTheirPicturesAndTheDesignIsReportedOnce) {
  ASSERT_NE(enter(false), nullptr);
  AdsTimer::instance->timeLeft = 1e6f;
  seconds(20);
  EXPECT_EQ(designs(designReport(1)), 1u) << "one report a run, not one a pass";
  EXPECT_NE(bulb(2)->gameObject()->getComponent<ef::SpriteRenderer>()->sprite, lvl()->simpleBulb);
}

TEST_F(Bulbs, ScenarioPlayRestartsHalfASecondAfterABreakOnlyOnceThePacingFlagIsUp) {
  ASSERT_NE(enter(false), nullptr);
  AdsTimer::instance->timeLeft = 1e6f;
  spawner()->stop();
  press(bulb(0));
  seconds(1);
  ef::Ref<Level> before(level());
  EXPECT_FALSE(before.expired()) << "flag down: the toy goes on";
  EXPECT_EQ(LevelOutcome::completions, 0);
  pacingFlag(true);
  Level33Bulb* b = sendNext();
  ASSERT_NE(b, nullptr);
  press(b);
  seconds(0.45);
  EXPECT_TRUE(AdsTimer::instance->canShowAd);
  seconds(0.1);
  EXPECT_FALSE(AdsTimer::instance->canShowAd) << "the restart took the flag";
  seconds(3.5);
  EXPECT_TRUE(before.expired()) << "made anew after the loading panel";
  ASSERT_NE(lvl(), nullptr);
  EXPECT_EQ(lvl()->counter, 0);
  EXPECT_EQ(designs(designReport(1)), 2u);
}

TEST_F(Bulbs, WithSoundsOffABreakIsSilentButStillFelt) {
  ef::Prefs::setInt(keys::kSounds, 1);
  ASSERT_NE(enter(true), nullptr);
  press(bulb(0));
  EXPECT_EQ(lvl()->counter, 1);
  EXPECT_EQ(glassSounds(), 0);
  EXPECT_EQ(VibrationLog::count(VibrationType::rigid), 1);
}

// Five minutes of random taps on a toy that never restarts (its pacing flag never rises): the pool
// keeps sending bulbs to the end, broken ones come back, and nothing piles up. The interface is
// left out, so the run stays on the level (its buttons lead elsewhere).
TEST_F(Bulbs, FiveMinutesOfRandomPlayKeepThePoolGoingAndNoCountGrowing) {
  input->setInterfacePicker([](Vec2, std::vector<ef::Object*>&) {});
  ASSERT_NE(enter(false), nullptr);
  AdsTimer::instance->timeLeft = 1e6f;
  frames(2);
  const size_t built = engine->scene().objectCount();
  SpawnTally tally(*spawner(), 200);
  const auto samples = monkeyRun(*engine, *input, kFrame, 300, 10, 3, [&] { tally.advance(10); });
  ASSERT_NE(lvl(), nullptr);
  EXPECT_EQ(peak(samples, &SceneCounts::objects), built) << "bulbs are reused, never made";
  EXPECT_EQ(spawner()->size(), 6);
  EXPECT_GT(lvl()->counter, 30) << "the monkey broke bulbs all along";
  EXPECT_GT(tally.sentLate, 30) << "bulbs still rise in the last 100 s: broken ones came back";
  EXPECT_GT(tally.sent, 150);
  EXPECT_LE(peak(samples, &SceneCounts::tweens), 20);
  EXPECT_LE(peak(samples, &SceneCounts::sequences), 20u);
  EXPECT_LE(peak(samples, &SceneCounts::invokes), 20u);
}

}  // namespace
