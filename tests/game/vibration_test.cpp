// Vibration: the wait before every pulse, looping until stopped, the vibration switch, which
// haptic pattern each type plays, and the record the test driver counts.
#include <gtest/gtest.h>

#include "core/pref_keys.h"
#include "engine/engine.h"
#include "engine/haptics.h"
#include "engine/store.h"
#include "presentation/vibration.h"
#include "presentation/vibration_log.h"

using namespace everyfix;

namespace {

constexpr double kStep = 0.01;  // hand-stepped frames, finer than the 0.08 s gap

struct Vibration : ::testing::Test {
  // Members are destroyed in reverse order, so the engine goes first, while the store and its
  // scope still exist.
  std::unique_ptr<ef::PrefStore> store = ef::PrefStore::inMemory();
  ef::PrefStore::Scoped scoped{*store};
  ef::Engine e;
  ef::Haptics* haptics = e.addSystem(std::make_unique<ef::Haptics>(false));
  MyVibrator* vib = nullptr;

  Vibration() {
    // The log is static and outlives each fixture, so calls recorded by an earlier test would
    // otherwise be counted here.
    VibrationLog::clear();
    vib = e.scene().create("MyVibrator")->addComponent<MyVibrator>();
    e.frame(kStep);
  }
  // Steps to `seconds` after now and returns every haptic request made by then.
  int pulsesAfter(double seconds) {
    // Adding 0.5 rounds to the nearest frame, since a quotient just under a whole number would
    // otherwise lose one: 0.07 gives 7 frames.
    for (int i = 0, n = static_cast<int>(seconds / kStep + 0.5); i < n; ++i) e.frame(kStep);
    // The total runs from the start of the test, not from this call.
    return haptics->countAll();
  }
};

}  // namespace

TEST_F(Vibration, ALoopPulsesEveryGapUntilStopped) {
  // Pulses fall due near 0.08, 0.16 and 0.24 s; each check lands about one frame to the side of
  // them, so rounding in the summed steps cannot flip a count.
  vib->Vibrate(VibrationType::warning, true);
  EXPECT_EQ(pulsesAfter(0.07), 0) << "the first pulse waits one gap";
  EXPECT_EQ(pulsesAfter(0.02), 1);  // 0.09 s
  EXPECT_EQ(pulsesAfter(0.08), 2);  // 0.17 s
  EXPECT_EQ(pulsesAfter(0.08), 3);  // 0.25 s
  vib->StopVibration();
  EXPECT_EQ(pulsesAfter(0.08), 4) << "the pulse already waiting still plays";
  EXPECT_EQ(pulsesAfter(0.5), 4);
  EXPECT_EQ(haptics->count(ef::HapticType::Warning), 4);
}

TEST_F(Vibration, SwitchingVibrationOffEndsALoopAtItsNextPulse) {
  vib->Vibrate(VibrationType::selection, true);
  EXPECT_EQ(pulsesAfter(0.17), 2);
  // The setting is inverted: 1 switches vibration off and 0 switches it on.
  ef::Prefs::setInt(keys::kVibrations, 1);
  EXPECT_EQ(pulsesAfter(0.5), 2);
  ef::Prefs::setInt(keys::kVibrations, 0);
  EXPECT_EQ(pulsesAfter(0.5), 2) << "switching back on does not revive an ended loop";
}

TEST_F(Vibration, EachTypePlaysItsPattern) {
  struct Case {
    VibrationType::vibType type;
    ef::HapticType pattern;
  };
  const Case cases[] = {
      {VibrationType::rigid, ef::HapticType::Warning},
      {VibrationType::success, ef::HapticType::Success},
      {VibrationType::selection, ef::HapticType::Selection},
      {VibrationType::failure, ef::HapticType::Failure},
      {VibrationType::warning, ef::HapticType::Warning},
  };
  for (const Case& c : cases) {
    // Haptic requests pile up across the cases, so each case counts only from its own mark.
    uint64_t mark = haptics->mark();
    vib->Vibrate(c.type, false);
    // Over three gaps long, so a one-shot call that kept pulsing would show as more than one
    // request.
    pulsesAfter(0.3);
    EXPECT_EQ(haptics->countAll(mark), 1) << vibrationName(c.type);
    EXPECT_EQ(haptics->count(c.pattern, mark), 1) << vibrationName(c.type);
  }
}

TEST_F(Vibration, ALaterCallSteersLoopsAlreadyRunning) {
  vib->Vibrate(VibrationType::success, true);
  // Shorter than the gap, so the first call's pulse is still waiting when the type changes.
  pulsesAfter(0.04);
  vib->Vibrate(VibrationType::failure, false);  // both loops now play failure, and stop looping
  pulsesAfter(0.5);
  EXPECT_EQ(haptics->count(ef::HapticType::Success), 0);
  // One pulse from each call: the type is read when a pulse plays, not when it is requested.
  EXPECT_EQ(haptics->count(ef::HapticType::Failure), 2);
}

TEST_F(Vibration, EveryCallIsRecordedByTypeEvenWhenSwitchedOff) {
  ef::Prefs::setInt(keys::kVibrations, 1);
  vib->Vibrate(VibrationType::rigid, false);
  vib->Vibrate(VibrationType::rigid, true);
  MyVibrator::Play(VibrationType::failure);
  pulsesAfter(0.3);
  EXPECT_EQ(haptics->countAll(), 0);
  // Calls are counted, not pulses, so the looping call adds just one.
  EXPECT_EQ(VibrationLog::count(VibrationType::rigid), 2);
  EXPECT_EQ(VibrationLog::count(VibrationType::failure), 1);
  EXPECT_EQ(VibrationLog::count(VibrationType::warning), 0);
  VibrationLog::clear();
  EXPECT_EQ(VibrationLog::count(VibrationType::rigid), 0);
}

TEST_F(Vibration, ASecondVibratorDestroysItselfAndPlayIsSafeWithoutOne) {
  e.scene().create("another")->addComponent<MyVibrator>();
  // The duplicate gets a frame to remove itself before the instance is checked.
  e.frame(kStep);
  EXPECT_EQ(MyVibrator::instance, vib);
  e.scene().destroy(&vib->object());
  e.frame(kStep);
  EXPECT_EQ(MyVibrator::instance, nullptr);
  MyVibrator::Play(VibrationType::success, true);
  MyVibrator::Stop();
  EXPECT_EQ(pulsesAfter(0.2), 0);
}
