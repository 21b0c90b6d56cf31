/*
 * Drives the Haptics system through an Engine whose clock moves only when a test calls frame, so
 * each expected time is exact. The first test attaches no device and reads the record list; the
 * others attach a fake motor that logs each rumble into a list owned by the test. Requests go in
 * through haptics, and later frames release the remaining knocks of a pattern.
 */
#include <gtest/gtest.h>

#include "engine/haptics.h"

namespace ef {
namespace {

struct Rumble {
  double time;
  float low, high;
  int ms;
};

// Stands in for a controller: notes what reached the motors and when.
class FakeMotor : public HapticsDevice {
 public:
  FakeMotor(Engine& e, std::vector<Rumble>& out) : e_(e), out_(out) {}
  // Stamps unscaled time, which keeps advancing when the game's time scale is 0.
  void rumble(float low, float high, int ms) override { out_.push_back({e_.clock().unscaledTime(), low, high, ms}); }

 private:
  Engine& e_;
  std::vector<Rumble>& out_;
};

class HapticsTest : public ::testing::Test {
 protected:
  HapticsTest() { haptics = engine.addSystem(std::make_unique<Haptics>()); }
  Engine engine;
  Haptics* haptics;
};

TEST_F(HapticsTest, EveryRequestIsRecordedWithoutADevice) {
  EXPECT_FALSE(haptics->hasDevice());
  engine.frame(0.25);
  haptics->selection();
  haptics->success();
  engine.frame(0.25);
  // Two records exist already, so counts from this mark see only the four requests that follow:
  // countAll gives 4 of 6, and the earlier success counts as 0.
  const uint64_t mark = haptics->mark();
  haptics->warning();
  haptics->failure();
  haptics->pulse(30);
  haptics->warning();

  const auto& r = haptics->records();
  ASSERT_EQ(r.size(), 6u);
  EXPECT_EQ(r[0].type, HapticType::Selection);
  EXPECT_EQ(r[0].time, 0.25);
  EXPECT_EQ(r[2].time, 0.5);
  EXPECT_EQ(r[4].type, HapticType::Pulse);
  EXPECT_EQ(r[4].milliseconds, 30);
  EXPECT_EQ(r[3].milliseconds, 260);  // a pattern's record spans all its knocks
  EXPECT_EQ(haptics->count(HapticType::Warning), 2);
  EXPECT_EQ(haptics->count(HapticType::Success, mark), 0);
  EXPECT_EQ(haptics->countAll(mark), 4);
  EXPECT_STREQ(hapticName(r[3].type), "failure");

  haptics->clear();
  EXPECT_TRUE(haptics->records().empty());
  EXPECT_EQ(haptics->countAll(mark), 0);
}

TEST_F(HapticsTest, PatternsReachTheMotorOnTime) {
  std::vector<Rumble> got;
  haptics->setDevice(std::make_unique<FakeMotor>(engine, got));
  haptics->failure();  // knocks at 0, 100 and 200 ms
  // The first knock goes out inside the call itself, before any frame runs.
  ASSERT_EQ(got.size(), 1u);
  engine.frame(0.0625);
  EXPECT_EQ(got.size(), 1u);
  engine.frame(0.0625);  // 125 ms
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[1].ms, 45);
  engine.frame(0.125);  // 250 ms
  ASSERT_EQ(got.size(), 3u);
  EXPECT_FLOAT_EQ(got[2].high, 1.0f);
  // A long frame after the last knock adds nothing: the pattern ends and does not repeat.
  engine.frame(1);
  EXPECT_EQ(got.size(), 3u);

  // Game speed 0 does not hold a pattern back.
  engine.clock().setTimeScale(0);
  haptics->success();
  engine.frame(0.125);
  EXPECT_EQ(got.size(), 5u);
}

TEST_F(HapticsTest, PulsesAreClampedToSaneValues) {
  std::vector<Rumble> got;
  haptics->setDevice(std::make_unique<FakeMotor>(engine, got));
  // Both arguments go out of range in both directions: 0 ms becomes 1 and 60000 becomes 5000,
  // while strength 2 becomes 1 and -1 becomes 0.
  haptics->pulse(0, 2);
  haptics->pulse(60000, -1);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].ms, 1);
  EXPECT_FLOAT_EQ(got[0].low, 1);
  EXPECT_EQ(got[1].ms, 5000);
  EXPECT_FLOAT_EQ(got[1].high, 0);
  for (auto t : {HapticType::Selection, HapticType::Success, HapticType::Warning, HapticType::Failure})
    for (auto& s : Haptics::pattern(t)) {
      EXPECT_LE(s.durationMs, 80) << hapticName(t);  // taps, never a long buzz
      EXPECT_LE(s.high, 1.0f);
    }
}

}  // namespace
}  // namespace ef
