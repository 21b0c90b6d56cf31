// The corked bottle, played through the real template: the cork's vertical, lagging pull and its
// seat, letting go early, the pop that hands over to the flying cork where the pulled one is
// (and hides the pulled one), the creak that stops when the cork is still, one ending per run,
// the sound setting, and the designs with the scenario restart.
#include <algorithm>
#include <string>

#include "core/pref_keys.h"
#include "level_fixture.h"
#include "levels/Level42/Level42.h"
#include "levels/Level42/Level42CorkDrag.h"
#include "presentation/vibration_log.h"

using namespace everyfix;
using everyfix::testing::LevelFixture;
using ef::Vec2;

namespace {

constexpr float kSeat = 0.62f;

struct Cork : LevelFixture {
  Level42* level42() { return dynamic_cast<Level42*>(level()); }
  Level42CorkDrag* pulled(int design) {
    ef::Object* o = find("**/Designs/Design" + std::to_string(design) + "/Cork");
    return o ? o->getComponent<Level42CorkDrag>() : nullptr;
  }
  ef::Object* flying(int design) { return find("**/Room/FlyingCork" + std::to_string(design)); }
  /// Holds the finger at `world`, one drag step a frame, until the cork pops or `secs` pass.
  void pullUntilPop(Level42CorkDrag& c, Vec2 world, double secs = 2) {
    pointer = world;
    for (int i = 0, n = static_cast<int>(secs * 64); i < n && !c.isOut; ++i) {
      c.onPointerDrag(at(pointer));
      frames(1);
    }
  }
  int plays(const std::string& clip) { return engine->system<ef::AudioSystem>()->playLog().count(clip, 0); }
};

TEST_F(Cork, ItRisesOnlyStraightUpLaggingTheFingerAndNeverSinksBelowItsSeat) {
  ASSERT_NE(play<Level42>("Level42", Arrangement::simple), nullptr);
  Level42CorkDrag& c = *pulled(0);
  press(c, {0, 0.8f});
  dragTo(c, {1.5f, 1.2f}, 0.05);
  EXPECT_FLOAT_EQ(c.gameObject()->position().x, 0) << "sideways finger, no sideways cork";
  const float y = c.gameObject()->position().y;
  EXPECT_GT(y, kSeat);
  EXPECT_LT(y, 1.2f - 0.18f - 0.05f) << "a tenth of the gap a frame: it trails the finger";
  // Pushed down hard: it settles back onto its seat and never below.
  pointer = {-1, -2};
  float lowest = y;
  for (int i = 0; i < 96; ++i) {
    c.onPointerDrag(at(pointer));
    frames(1);
    lowest = std::min(lowest, c.gameObject()->position().y);
  }
  EXPECT_GE(lowest, kSeat);
  EXPECT_NEAR(c.gameObject()->position().y, kSeat, 1e-3f);
  release(c);
}

TEST_F(Cork, LettingGoBelowThePopHeightPutsItBackUpright) {
  ASSERT_NE(play<Level42>("Level42", Arrangement::simple), nullptr);
  Level42CorkDrag& c = *pulled(0);
  struct Case {
    float fingerY;
    double secs;
  };
  // A slow pull that stays below the pop height, and a quick flick far above it let go before the
  // lagging cork itself got there.
  for (const Case k : {Case{1.9f, 1.0}, Case{6.0f, 0.06}}) {
    SCOPED_TRACE(k.fingerY);
    press(c, {0, 0.8f});
    c.gameObject()->setLocalRotation(12);  // knocked askew while held
    dragTo(c, {0, k.fingerY}, k.secs);
    ASSERT_LT(c.gameObject()->position().y, c.popHeight);
    release(c);
    EXPECT_NEAR(c.gameObject()->position().y, kSeat, 1e-5f);
    EXPECT_FLOAT_EQ(c.gameObject()->localRotation(), c.defRot);
    frames(2);
    EXPECT_FALSE(c.isOut);
  }
  EXPECT_FALSE(level()->isLevelCleared);
}

// The flying cork used to start at the finger plus the grip (far above the lagging cork: a jump)
// while the pulled cork stayed in the neck. It takes over exactly where the pulled one is, and the
// pulled one is hidden in that same frame.
TEST_F(Cork, ThePopHandsOverToTheFlyingCorkWhereThePulledOneIsAndHidesIt) {
  ASSERT_NE(play<Level42>("Level42", Arrangement::simple), nullptr);
  Level42CorkDrag& c = *pulled(0);
  ef::Object* fly = flying(0);
  ASSERT_FALSE(fly->activeSelf());
  press(c, {0, 0.8f});
  pullUntilPop(c, {0, 4.0f});
  ASSERT_TRUE(c.isOut);
  const Vec2 at = c.gameObject()->position();
  EXPECT_GT(at.y, c.popHeight);
  EXPECT_GT((pointer + c.offset).y - at.y, 1.0f) << "the finger is far ahead of the cork";
  EXPECT_FALSE(c.gameObject()->activeSelf());
  EXPECT_TRUE(fly->activeSelf());
  EXPECT_NEAR(fly->position().x, at.x, 1e-5f);
  EXPECT_NEAR(fly->position().y, at.y, 1e-5f);
  EXPECT_EQ(VibrationLog::count(VibrationType::success), 1);
  EXPECT_TRUE(level()->isLevelCleared);
  EXPECT_EQ(plays("cork-pop"), 1);
  EXPECT_EQ(plays("fizz"), 1);
  EXPECT_TRUE(level42()->par->isEmitting());
  seconds(1.1);
  EXPECT_NEAR(fly->position().y, level42()->flightHeight, 1e-3f) << "out of sight";
  // Still held and pulled on after the pop: nothing more happens, and the release puts nothing back.
  hold(c, 0.5);
  release(c);
  EXPECT_FALSE(c.gameObject()->activeSelf());
  EXPECT_GT(c.gameObject()->position().y, c.popHeight);
  press(c, {0, 0.8f});
  EXPECT_FALSE(c.isDragging());
  EXPECT_EQ(LevelOutcome::completions, 1);
  EXPECT_EQ(VibrationLog::count(VibrationType::success), 1);
  EXPECT_EQ(plays("cork-pop"), 1);
}

TEST_F(Cork, TheCreakRunsWhileTheCorkMovesAndStopsAQuarterSecondAfterItIsStill) {
  ASSERT_NE(play<Level42>("Level42", Arrangement::simple), nullptr);
  Level42CorkDrag& c = *pulled(0);
  press(c, {0, 0.8f});
  dragTo(c, {0, 1.4f}, 0.2);
  EXPECT_TRUE(c.noiseSound->isPlaying());
  EXPECT_EQ(plays("cork-creak"), 1) << "started once, not every frame";
  // The finger stops; the smoothing's tail dies out below the epsilon within about 1.5 s, and
  // the creak stops a quarter of a second after the first still frame.
  hold(c, 1.6);
  EXPECT_FALSE(c.isMoving);
  EXPECT_FALSE(c.noiseSound->isPlaying());
  EXPECT_LT(c.gameObject()->position().y, c.popHeight);
  dragTo(c, {0, 1.6f}, 0.1);
  EXPECT_TRUE(c.noiseSound->isPlaying()) << "moving again";
  release(c);
  EXPECT_FALSE(c.noiseSound->isPlaying());
}

TEST_F(Cork, WithSoundsOffThePullAndThePopAreSilent) {
  ef::Prefs::setInt(keys::kSounds, 1);
  ASSERT_NE(play<Level42>("Level42", Arrangement::simple), nullptr);
  Level42CorkDrag& c = *pulled(0);
  press(c, {0, 0.8f});
  pullUntilPop(c, {0, 4.0f});
  ASSERT_TRUE(c.isOut);
  for (const char* clip : {"cork-creak", "cork-pop", "fizz"}) EXPECT_EQ(plays(clip), 0) << clip;
  release(c);
}

TEST_F(Cork, ScenarioPlayCyclesTheBottlesAndRestartsAfterThePop) {
  ef::Prefs::deleteKey("Level42");
  ASSERT_NE(play<Level42>("Level42", Arrangement::scenario), nullptr);
  for (int expected : {1, 2, 0}) {
    SCOPED_TRACE(expected);
    ASSERT_NE(level42(), nullptr);
    EXPECT_EQ(level42()->design(), expected);
    for (int d = 0; d < 3; ++d) EXPECT_EQ(level42()->allLevels[d]->activeSelf(), d == expected) << d;
    EXPECT_EQ(level42()->cork, flying(expected));
    EXPECT_EQ(designs(designReport(expected)), 1u);
    Level42CorkDrag& c = *pulled(expected);
    press(c, {0, 0.8f});
    pullUntilPop(c, {0, 4.0f});
    release(c);
    ASSERT_TRUE(c.isOut);
    EXPECT_TRUE(flying(expected)->activeSelf());
    ef::Ref<LevelManager> before = lm();
    seconds(2.45);
    EXPECT_TRUE(before && before.get() == lm()) << "the spray gets its 2.5 s";
    seconds(0.1);
    EXPECT_FALSE(before) << "then the level restarts";
    for (int i = 0; i < 320 && !level42(); ++i) frames(1);
  }
}

TEST_F(Cork, ASavedDesignCounterPastTheListShowsTheFirstBottle) {
  ef::Prefs::setInt("Level42", 9);
  ASSERT_NE(play<Level42>("Level42", Arrangement::scenario), nullptr);
  EXPECT_EQ(level42()->design(), 0);
  EXPECT_EQ(level42()->cork, flying(0));
}

}  // namespace
