// The balloon level on its real template in a hand-stepped gameplay scene: the hand's band with
// its bounds either way round, a burst balloon rising on unseen until its rise would have ended,
// balloons bursting on a still pin and the ending at the next drag step (once), the design report
// and the restart of scenario play, and five minutes of random play that must keep the pool going
// and leave no count growing.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/ads_timer.h"
#include "engine/tween.h"
#include "interface_level_fixture.h"
#include "level_monkey.h"
#include "levels/level58/Level58Balloons.h"
#include "levels/level58/Level58Hand.h"
#include "levels/level58/Level58Needle.h"
#include "levels/level58/level58.h"
#include "presentation/vibration_log.h"

using namespace everyfix;
using everyfix::testing::InterfaceLevelFixture;
using everyfix::testing::SceneCounts;
using everyfix::testing::SpawnTally;
using everyfix::testing::monkeyRun;
using everyfix::testing::peak;
using ef::Vec2;

namespace {

struct Balloons : InterfaceLevelFixture {
  level58* enter(bool simple) { return enterLevel<level58>("level58", simple); }
  level58* lvl() { return dynamic_cast<level58*>(level()); }
  ef::Spawner* spawner() { return lvl()->balloonSpawner; }
  Level58Hand* hand() { return find("**/World/Hand")->getComponent<Level58Hand>(); }
  Level58Needle* needle() { return find("**/World/Hand/Needle")->getComponent<Level58Needle>(); }
  Level58Balloons* balloon(int i) { return lvl()->pool().at(i); }
  /// The pin meets the balloon, as the physics reports it.
  void prick(Level58Balloons* b) { needle()->onTriggerEnter(*b->gameObject()->getComponent<ef::CapsuleCollider>()); }
  ef::Vec2 tip() { return find("**/World/Hand/Needle")->getComponent<ef::Collider>()->bounds().center(); }
};

// The hand's x stays between the two markers whichever of them is the lower one; its y is free.
TEST_F(Balloons, TheHandStaysInsideItsBandWithTheBoundsEitherWayRound) {
  const struct { const char* order; float first, second; } cases[] = {
      {"lower bound first, as the scene has it", -2.2f, 2.2f},
      {"upper bound first", 2.2f, -2.2f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.order);
    ASSERT_NE(enter(true), nullptr);
    Level58Hand* h = hand();
    h->clampMinObject->setPosition({c.first, 0});
    h->clampMaxObject->setPosition({c.second, 0});
    const Vec2 start = h->gameObject()->position();
    press(*h, start);
    dragTo(*h, start + Vec2{-9, -1.5f}, 0.5);
    hold(*h, 0.5);
    EXPECT_NEAR(h->gameObject()->position().x, -2.2f, 1e-3f);
    EXPECT_NEAR(h->gameObject()->position().y, start.y - 1.5f, 1e-2f) << "up and down is free";
    dragTo(*h, start + Vec2{9, 0}, 0.5);
    hold(*h, 0.5);
    EXPECT_NEAR(h->gameObject()->position().x, 2.2f, 1e-3f);
    release(*h);
    EXPECT_NEAR(h->gameObject()->position().x, 2.2f, 1e-3f) << "it stays where it is let go";
  }
}

TEST_F(Balloons, ABurstBalloonRisesOnUnseenAndIsWholeAndFreeOnlyWhenItsRiseWouldHaveEnded) {
  ASSERT_NE(enter(true), nullptr);
  spawner()->stop();
  seconds(5.1);  // the balloon standing ready has gone up
  Level58Balloons* b = balloon(1);
  ef::Object* o = b->gameObject();
  b->minTravelTime = b->maxTravelTime = 3.0f;
  b->Spawn();
  seconds(1);
  prick(b);
  EXPECT_EQ(lvl()->counter, 1);
  EXPECT_EQ(VibrationLog::count(VibrationType::rigid), 1);
  EXPECT_EQ(sounds().count("balloon-pop-1") + sounds().count("balloon-pop-2") + sounds().count("balloon-pop-3"), 1);
  EXPECT_FALSE(o->getComponent<ef::SpriteRenderer>()->enabled());
  EXPECT_FALSE(o->getComponent<ef::CapsuleCollider>()->enabled()) << "so it cannot burst twice";
  EXPECT_TRUE(b->popedBalloon->activeSelf());
  prick(b);
  EXPECT_EQ(lvl()->counter, 1);
  seconds(0.55);
  EXPECT_FALSE(o->activeSelf()) << "cleared away half a second after the burst";
  EXPECT_TRUE(spawner()->isLive(*o));
  EXPECT_TRUE(spawner()->travelOf(*o).isActive()) << "its rise runs on while it is hidden";
  EXPECT_FALSE(b->isFreeToSpawn);
  seconds(1.5);  // 3 s after it was sent
  EXPECT_FALSE(spawner()->isLive(*o));
  EXPECT_TRUE(b->isFreeToSpawn);
  EXPECT_NEAR(o->position().y, b->initialPos->position().y, 1e-4f);
  // Sent again it is whole: picture, collider, string in place, remains put back as they were.
  b->Spawn();
  frames(1);
  EXPECT_TRUE(o->getComponent<ef::SpriteRenderer>()->enabled());
  EXPECT_TRUE(o->getComponent<ef::CapsuleCollider>()->enabled());
  EXPECT_FALSE(b->popedBalloon->activeSelf());
  EXPECT_EQ(o->child(1)->localPosition(), Level58Balloons::kStringLocal);
  EXPECT_EQ(b->popedBalloon->localScale(), Vec2(1, 1));
  EXPECT_EQ(b->popedBalloon->getComponent<ef::SpriteRenderer>()->color().a, b->balloonColor.a);
  EXPECT_EQ(ef::tween::countOf(o->child(1)), 0) << "no drop of the last burst pulls the new string";
}

TEST_F(Balloons, ABalloonRisingIntoAStillPinBurstsAndTheEndingWaitsForTheNextDragStepOnce) {
  ASSERT_NE(enter(true), nullptr);
  spawner()->stop();
  seconds(5.1);
  lvl()->counter = level58::kWinBursts - 1;
  // A balloon sent straight up under the pin.
  Level58Balloons* b = balloon(2);
  ef::Object* lane = engine->scene().create("UnderThePin", find("**/level58/World"));
  lane->setPosition({tip().x, 0});
  b->minXPos = b->MaxXPos = lane;
  b->Spawn();
  for (int i = 0; i < 320 && !b->isBurst(); ++i) frames(1);
  ASSERT_TRUE(b->isBurst()) << "the balloon ran into the pin";
  EXPECT_EQ(lvl()->counter, level58::kWinBursts);
  seconds(1);
  EXPECT_FALSE(lvl()->isWin) << "no drag step yet";
  Level58Hand* h = hand();
  press(*h, h->gameObject()->position());
  EXPECT_FALSE(lvl()->isWin) << "a press is no drag step";
  hold(*h, 0.05);
  EXPECT_TRUE(lvl()->isWin);
  EXPECT_TRUE(lvl()->isLevelCleared);
  EXPECT_FALSE(h->is_dragable);
  EXPECT_FALSE(spawner()->playing()) << "no more balloons";
  const Vec2 at = h->gameObject()->position();
  dragTo(*h, at + Vec2{1, 0}, 0.3);
  EXPECT_EQ(h->gameObject()->position(), at) << "the hand no longer follows";
  prick(balloon(3));
  release(*h);
  seconds(3.2);
  EXPECT_EQ(LevelOutcome::completions, 1);
}

TEST_F(Balloons, ScenarioPlayNeverEndsByItsCountAndRestartsAtABurstOnceThePacingFlagIsUp) {
  ASSERT_NE(enter(false), nullptr);
  AdsTimer::instance->timeLeft = 1e6f;
  seconds(20);
  EXPECT_EQ(designs(designReport(1)), 1u) << "one report a run, not one a pass";
  spawner()->stop();
  seconds(5.1);
  lvl()->counter = 40;
  Level58Hand* h = hand();
  press(*h, h->gameObject()->position());
  hold(*h, 0.2);
  release(*h);
  EXPECT_FALSE(lvl()->isWin);
  ef::Ref<Level> before(level());
  Level58Balloons* b = balloon(0);
  b->Spawn();
  frames(1);
  prick(b);
  seconds(0.5);
  EXPECT_FALSE(before.expired()) << "flag down: the toy goes on";
  seconds(5.1);
  pacingFlag(true);
  balloon(1)->Spawn();
  frames(1);
  prick(balloon(1));
  EXPECT_FALSE(AdsTimer::instance->canShowAd) << "the burst restarted the level";
  seconds(3.5);
  EXPECT_TRUE(before.expired()) << "made anew after the loading panel";
  ASSERT_NE(lvl(), nullptr);
  EXPECT_EQ(lvl()->counter, 0);
  EXPECT_EQ(designs(designReport(1)), 2u);
  EXPECT_EQ(LevelOutcome::completions, 0);
}

// Five minutes of random drags and taps on a toy that never restarts (its pacing flag never
// rises): the pool sends balloons to the end (burst ones come back), and nothing piles up. The
// interface is left out, so the run stays on the level.
TEST_F(Balloons, FiveMinutesOfRandomPlayKeepThePoolGoingAndNoCountGrowing) {
  input->setInterfacePicker([](Vec2, std::vector<ef::Object*>&) {});
  ASSERT_NE(enter(false), nullptr);
  AdsTimer::instance->timeLeft = 1e6f;
  frames(2);
  const size_t built = engine->scene().objectCount();
  SpawnTally tally(*spawner(), 200);
  int burstLate = 0, burstBefore = 0;
  const auto samples = monkeyRun(*engine, *input, kFrame, 300, 10, 5, [&] {
    tally.advance(10);
    if (tally.now == 200) burstBefore = lvl()->counter;
  });
  ASSERT_NE(lvl(), nullptr);
  burstLate = lvl()->counter - burstBefore;
  EXPECT_EQ(peak(samples, &SceneCounts::objects), built) << "balloons are reused, never made";
  EXPECT_EQ(spawner()->size(), 6);
  EXPECT_GT(tally.sentLate, 30) << "balloons still rise in the last 100 s";
  EXPECT_GT(burstLate, 0) << "and still burst";
  EXPECT_GT(tally.sent, 150);
  EXPECT_LE(peak(samples, &SceneCounts::tweens), 40);
  EXPECT_LE(peak(samples, &SceneCounts::sequences), 20u);
  EXPECT_LE(peak(samples, &SceneCounts::invokes), 20u);
}

}  // namespace
