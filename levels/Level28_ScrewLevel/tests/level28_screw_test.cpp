// The screwdriver, played through its template with the finger straight into the driver's pointer
// handlers: the turning speed whatever the frame rate, the driver standing on the screw's head as
// it rises, a screw let go half way, a second entry or a home screw that starts no second turning,
// the fall after a release, and the ending once.
#include <gtest/gtest.h>

#include <memory>

#include "engine/physics.h"
#include "engine/screen.h"
#include "level_fixture.h"
#include "levels/Level28_ScrewLevel/Level28_Screw.h"
#include "levels/Level28_ScrewLevel/Level28_ScrewDriver.h"
#include "levels/Level28_ScrewLevel/Level28_ScrewLevel.h"
#include "presentation/vibration_log.h"

using namespace everyfix;
using ef::Vec2;

namespace {

struct Screwdriver : everyfix::testing::LevelFixture {
  Screwdriver() { engine->addSystem(std::make_unique<ef::PhysicsSystem>()); }
  Level28_ScrewLevel* enter(Arrangement a = Arrangement::simple) {
    auto* l = play<Level28_ScrewLevel>("Level28_ScrewLevel", a);
    frames(2);
    return l;
  }
  Level28_ScrewLevel& lvl() { return *dynamic_cast<Level28_ScrewLevel*>(level()); }
  Level28_ScrewDriver& driver() { return *lvl()._driver; }
  Level28_Screw& screw(int i) { return *lvl()._Screws.at(i); }
  float screwY(int i) { return screw(i).object().anchoredPosition().y; }
  /// Where the driver's centre goes for its tip to push into screw i's head from below (world).
  Vec2 under(int i) { return screw(i).object().position() + Vec2{0, -160.0f / ef::kPixelsPerUnit}; }
  /// Picks the driver up and carries it under screw i until it locks (at most 2 s).
  void lockOn(int i) {
    press(driver(), driver().object().position());
    dragTo(driver(), under(i) + Vec2{0, -0.5f}, 0.4);
    pointer = under(i);
    for (int n = 0; n < 128 && !driver().locked(); ++n) hold(driver(), 1.0 / 64);
    ASSERT_TRUE(driver().locked());
  }
};

}  // namespace

// The rise was 2 reference pixels a frame, tuned at 60 frames a second: now 120 a second at any
// frame rate.
TEST_F(Screwdriver, AScrewRisesAtTheSameSpeedWhateverTheFrameRate) {
  for (double frame : {1.0 / 120, 1.0 / 60, 1.0 / 30, 1.0 / 20}) {
    SCOPED_TRACE(frame);
    ASSERT_NE(enter(), nullptr);
    const float from = screwY(2);  // the lowest screw: 140 px to go
    screw(2).StartTighten();
    for (int n = 0; n < static_cast<int>(0.5 / frame + 0.5); ++n) engine->frame(frame);
    EXPECT_NEAR(screwY(2) - from, 60, 2);
    screw(2).StopTighten();
  }
}

TEST_F(Screwdriver, TheLockedDriverStandsOnTheScrewsHeadAsItRises) {
  ASSERT_NE(enter(), nullptr);
  lockOn(0);
  const float start = screwY(0);
  for (int n = 0; n < 3; ++n) {
    hold(driver(), 0.2);
    const Vec2 gap = driver().object().position() - screw(0).object().position();
    EXPECT_NEAR(gap.x, 0, 1e-3f);
    EXPECT_NEAR(gap.y * ef::kPixelsPerUnit, -175, 0.5f) << "the tip stays on the head, rising with it";
    EXPECT_FLOAT_EQ(driver().object().rotation(), 0);
  }
  EXPECT_GT(screwY(0), start + 50);
}

TEST_F(Screwdriver, AScrewLetGoHalfWayKeepsItsHeightAndIsFinishedLater) {
  ASSERT_NE(enter(), nullptr);
  VibrationLog::clear();
  lockOn(0);
  hold(driver(), 0.3);
  release(driver());
  const float halfWay = screwY(0);
  EXPECT_FALSE(screw(0).isStart);
  EXPECT_FALSE(driver().locked());
  seconds(1.5);
  EXPECT_FLOAT_EQ(screwY(0), halfWay);
  EXPECT_LT(halfWay, screw(0).homeY);
  EXPECT_FALSE(screw(0).isOk);
  // It fell onto the floor (its top at world y −4.17): a standing driver's centre is 0.94 above.
  EXPECT_LT(driver().object().position().y, -3.1f);
  EXPECT_GT(driver().object().position().y, -4.2f);
  lockOn(0);
  hold(driver(), 1.0);
  EXPECT_TRUE(screw(0).isOk);
  EXPECT_FLOAT_EQ(screwY(0), screw(0).homeY);
  EXPECT_FALSE(driver().locked()) << "home: the driver lets go of the screw and stays in the hand";
  EXPECT_EQ(VibrationLog::count(VibrationType::success), 1);
}

TEST_F(Screwdriver, NeitherASecondEntryNorAHomeScrewStartsASecondTurning) {
  ASSERT_NE(enter(), nullptr);
  lockOn(1);
  const float from = screwY(1);
  screw(1).StartTighten();  // as a second trigger entry would
  driver().onTriggerEnter(*screw(1).object().getComponent<ef::Collider>());
  hold(driver(), 0.25);
  EXPECT_NEAR(screwY(1) - from, 30, 2) << "one turning at 120 px/s, not two";
  hold(driver(), 1.0);
  ASSERT_TRUE(screw(1).isOk);
  // Pushed into the home screw again: no lock, no second completion.
  VibrationLog::clear();
  pointer = under(1) + Vec2{0, 0.1f};
  hold(driver(), 0.5);
  driver().onTriggerEnter(*screw(1).object().getComponent<ef::Collider>());
  frames(2);
  EXPECT_FALSE(driver().locked());
  EXPECT_EQ(VibrationLog::count(VibrationType::success), 0);
}

TEST_F(Screwdriver, AllThreeHomeEndOnceAndTheDriverFallsWhenLetGo) {
  ASSERT_NE(enter(), nullptr);
  for (int i = 0; i < 3; ++i) {
    lockOn(i);
    for (int n = 0; n < 128 && !screw(i).isOk; ++n) hold(driver(), 1.0 / 64);
    ASSERT_TRUE(screw(i).isOk);
    if (i < 2) release(driver());
  }
  frames(1);
  EXPECT_TRUE(lvl().isWin);
  EXPECT_EQ(LevelOutcome::completions, 1);
  const float heldAt = driver().object().position().y;
  release(driver());
  seconds(1.0);
  EXPECT_LT(driver().object().position().y, heldAt - 0.5f) << "let go after the win it still falls";
  EXPECT_GT(driver().object().position().y, -4.2f) << "onto the floor, not through it";
  driver().onPointerDown(at(driver().object().position()));
  EXPECT_FALSE(driver().isDrag) << "no pick-up after the win";
  seconds(2);
  EXPECT_EQ(LevelOutcome::completions, 1);
}
