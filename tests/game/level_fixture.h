// A level's own tests: the flow fixture's gameplay scene, entered on one level by its class name
// in either arrangement, as a level selection enters it. The level stands on lists of the
// fixture's own (the plain test level holds every other place), so a level test never depends on
// where the game's list file puts the level, nor on whether it lists it yet.
//
//   struct Antenna : LevelFixture { ... };
//   TEST_F(Antenna, Clears) {
//     auto* level = play<Level8>("Level8", Arrangement::simple);   // as the script's `play Level8 simple`
//     ...
//     EXPECT_EQ(designs(designReport(2)), 1u);   // "level_<n>_reset_2" for the place it is on
//   }
//
// Traps: the fixture adds no systems beyond the flow fixture's tweens and audio; a level that
// needs physics, animators or input adds them in its own fixture's constructor.
#pragma once

#include <optional>
#include <string>

#include "flow_fixture.h"

namespace everyfix::testing {

struct LevelFixture : FlowFixture {
  enum class Arrangement { simple, scenario };

  /// Where the fixture's lists put the level (main sequence). Tests read it through the helpers
  /// below and never write a place of their own.
  static constexpr int kPlace = 0;

  /// Enters "Levels" on `className` as a selection does. Null, with a test failure, when the
  /// scene did not come up with that level.
  Level* play(const std::string& className, Arrangement arrangement) {
    LevelLists l = testLevelLists();
    l.main[kPlace] = className;
    lists_.reset();  // the previous lists go first: they nest
    lists_.emplace(std::move(l));
    enterSelected(kPlace, arrangement == Arrangement::simple);
    Level* entered = level();
    const bool ok = isLevelNamed(entered, className);
    EXPECT_TRUE(ok) << className << " did not come up";
    return ok ? entered : nullptr;
  }
  Level* play(const std::string& className, bool simple) {
    return play(className, simple ? Arrangement::simple : Arrangement::scenario);
  }
  template <class L, class A>
  L* play(const std::string& className, A arrangement) {
    return dynamic_cast<L*>(play(className, arrangement));
  }

  /// A level's own report "level_<n>_<kind>_<number>" ("reset" for the design on show, "rev" for
  /// a scenario opened by video), with n as the game counts it now: the selected level in
  /// scenario play, the saved frontier in the simple arrangement.
  std::string levelReport(const std::string& kind, int number) {
    return "level_" + std::to_string(gm().GetLevelNumber() + 1) + "_" + kind + "_" + std::to_string(number);
  }
  std::string designReport(int design) { return levelReport("reset", design); }

  /// Scenario play's restart after an ending: the level on show stays the same object for
  /// `before` seconds from now, and is a fresh one `after` seconds later.
  ::testing::AssertionResult restartsBetween(double before, double after) {
    const uint64_t was = level() ? level()->object().id() : 0;
    seconds(before);
    if (!level() || level()->object().id() != was)
      return ::testing::AssertionFailure() << "the level was gone or restarted within " << before << " s";
    seconds(after);
    if (!level() || level()->object().id() == was)
      return ::testing::AssertionFailure() << "no fresh level " << before + after << " s on";
    return ::testing::AssertionSuccess();
  }

 private:
  std::optional<LevelCatalogue::Scoped> lists_;
};

}  // namespace everyfix::testing
