// The fishing level, hand-stepped: catches and the bar, the ending in both arrangements, the busy
// hook and the reel-in timeline.
#include "level56_fixture.h"

using namespace everyfix;
using everyfix::testing::Fishing;
using ef::Vec2;

namespace {

TEST_F(Fishing, TenGoldCatchesFillTheBarToExactlyOneAndClearTheLevelHalfASecondLater) {
  build({2});
  Level56Fishes* gold = fish[0];
  for (int k = 1; k <= 10; ++k) {
    swimToHook(gold);
    ASSERT_TRUE(onHook(gold)) << "catch " << k;
    EXPECT_NEAR(fill->fillAmount(), 0.1f * k, 1e-5f);
    seconds(1.2);  // reeled in, back in the pool, hook at rest
  }
  EXPECT_EQ(fill->fillAmount(), 1.0f);
  EXPECT_TRUE(tick->activeSelf());
  EXPECT_FALSE(icon->activeSelf());
  EXPECT_TRUE(level->isLevelCleared) << "1.2 s have passed since the tenth catch";

  // The ending is latched: more gold fish keep biting, the bar stays full, nothing ends again.
  swimToHook(gold);
  EXPECT_TRUE(onHook(gold));
  EXPECT_EQ(fill->fillAmount(), 1.0f);
  EXPECT_FALSE(level->isInvoking("ShowLevelCompleteDialogue"));
}

TEST_F(Fishing, TheCompletionWaitsHalfASecondAfterTheTenthCatch) {
  build({2});
  fill->setFillAmount(0.9f);
  swimToHook(fish[0]);
  ASSERT_TRUE(level->ended() || level->isInvoking("ShowLevelCompleteDialogue"));
  seconds(0.45);
  EXPECT_FALSE(level->isLevelCleared);
  seconds(0.1);
  EXPECT_TRUE(level->isLevelCleared);
}

TEST_F(Fishing, ScenarioPlayCountsTheWinAtOnceAndRestartsOneAndAHalfSecondsLater) {
  GameManager::Instance().isSimpleLevelSelection = false;
  build({2});
  EXPECT_EQ(log.recorder().count(EventKind::Design), 1u) << "its single design is reported";
  fill->setFillAmount(0.9f);
  swimToHook(fish[0]);
  EXPECT_EQ(LevelOutcome::completions, 1);
  EXPECT_TRUE(level->isInvoking("ResetLevel"));
  seconds(1.4);
  EXPECT_TRUE(level->isInvoking("ResetLevel"));
  seconds(0.2);
  EXPECT_FALSE(level->isInvoking("ResetLevel"));
}

TEST_F(Fishing, GreyFishBiteButNeverMoveTheBar) {
  build({1});
  swimToHook(fish[0]);
  ASSERT_TRUE(onHook(fish[0]));
  EXPECT_EQ(fill->fillAmount(), 0.0f);
  EXPECT_FALSE(hook->is_dragable);
  EXPECT_EQ(splashes(), 1);
  // Hung head up, on top of everything, at the hook's fish point.
  EXPECT_FLOAT_EQ(fish[0]->gameObject()->localRotation(), -90.0f);
  EXPECT_EQ(fish[0]->gameObject()->localPosition(), Vec2(0, 0));
  EXPECT_EQ(fish[0]->gameObject()->getComponent<ef::SpriteRenderer>()->sortingOrder, fish[0]->hookedOrder);
}

// While one fish hangs on the hook, others that touch it swim on; a grey one still splashes.
struct BusyCase {
  int second;    // fishID of the fish that touches the busy hook
  int splashes;  // catch sounds in all
};
struct BusyHook : Fishing, ::testing::WithParamInterface<BusyCase> {};

TEST_P(BusyHook, CatchesNothingMore) {
  build({2, GetParam().second});
  swimToHook(fish[0]);
  ASSERT_TRUE(onHook(fish[0]));
  fish[1]->Spawn();
  seconds(0.3);  // the second fish crosses the hook during the first's half second
  EXPECT_FALSE(onHook(fish[1]));
  EXPECT_TRUE(fish[1]->fishMovement.isActive()) << "its swim goes on";
  EXPECT_NEAR(fill->fillAmount(), 0.1f, 1e-6f);
  EXPECT_EQ(splashes(), GetParam().splashes);
  seconds(0.4);
  EXPECT_TRUE(fish[1]->isFreeToSpawn) << "parked at the end of its swim";
  seconds(0.6);
  EXPECT_EQ(level->countFish, 0);
}

// One cast, one fish: a gold fish that meets the hook while it carries the first fish up to the rod
// or on its way back down swims on and fills nothing.
TEST_F(Fishing, TheHookCatchesNothingWhileItIsReeledIn) {
  build({2, 2});
  swimToHook(fish[0]);
  ASSERT_TRUE(onHook(fish[0]));
  auto* rod = hook->gameObject()->getComponent<ef::BoxCollider>();
  fish[1]->Spawn();
  for (double t : {0.55, 0.25, 0.3}) {  // on the way up, at the rod, on the way down
    seconds(t);
    fish[1]->onTriggerEnter(*rod);
    EXPECT_FALSE(onHook(fish[1]));
  }
  EXPECT_NEAR(fill->fillAmount(), 0.1f, 1e-6f);
  seconds(0.3);
  EXPECT_EQ(level->countFish, 0) << "free once back at rest";
}

INSTANTIATE_TEST_SUITE_P(SecondFish, BusyHook, ::testing::Values(BusyCase{1, 2}, BusyCase{2, 1}));

TEST_F(Fishing, TheReelInTakesTheFishOffAndBringsTheHookUpAndBack) {
  build({2});
  Level56Fishes* f = fish[0];
  swimToHook(f);
  ASSERT_TRUE(onHook(f));
  EXPECT_FALSE(f->fishMovement.isActive()) << "the swim is killed";
  EXPECT_TRUE(hook->hookBackSound->isPlaying());
  seconds(0.45);
  EXPECT_EQ(level->countFish, 1);
  EXPECT_TRUE(f->gameObject()->activeSelf());
  seconds(0.1);
  EXPECT_EQ(level->countFish, 1) << "taken until the hook is back at rest";
  EXPECT_FALSE(f->gameObject()->activeSelf()) << "taken off after half a second";
  seconds(0.17);  // up at the rod: the fish is back in the pool
  EXPECT_NEAR(hook->gameObject()->position().y, 2.0f, 0.35f);
  EXPECT_FALSE(hook->hookBackSound->isPlaying());
  EXPECT_EQ(f->gameObject()->parent(), fishParent);
  EXPECT_TRUE(f->isFreeToSpawn);
  EXPECT_EQ(f->gameObject()->position(), start->position());
  EXPECT_FLOAT_EQ(f->gameObject()->rotation(), 0.0f);
  EXPECT_EQ(f->gameObject()->getComponent<ef::SpriteRenderer>()->sortingOrder, f->swimOrder);
  seconds(0.55);
  EXPECT_NEAR(hook->gameObject()->position().y, 0.0f, 1e-4f);
  EXPECT_EQ(level->countFish, 0) << "free again at rest";
  EXPECT_FALSE(hook->is_dragable) << "until the next press";
  hook->onPointerDown(pointer({0, 0}));
  EXPECT_TRUE(hook->is_dragable);
}

// Let go while a fish is on: the return to rest and the reel-in both move the hook, and it still
// ends at rest, free, with the fish back in the pool.
TEST_F(Fishing, ReleasingMidCatchRunsTheReturnAlongsideTheReelIn) {
  build({2});
  ef::Object* h = hook->gameObject();
  hook->onPointerDown(pointer({0.5f, 0}));
  hook->onPointerDrag(pointer({0.5f, -0.4f}));
  swimToHook(fish[0]);
  ASSERT_TRUE(onHook(fish[0]));
  hook->onPointerUp(pointer({0.5f, -0.4f}));
  EXPECT_TRUE(hook->returning());
  frames(4);
  EXPECT_GT(h->position().y, -0.4f) << "the return pulls it up while the fish is held";
  seconds(1.3);
  EXPECT_FALSE(hook->returning());
  EXPECT_NEAR(h->position().y, 0.0f, Level56Hook::kRestDistance);
  EXPECT_EQ(level->countFish, 0);
  EXPECT_TRUE(fish[0]->isFreeToSpawn);
}

}  // namespace
