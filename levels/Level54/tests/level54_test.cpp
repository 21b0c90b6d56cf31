// Ball sorting, on the real template with a real finger: the live counts of each jar (a ball of the
// wrong colour never counts, a ball taken out lowers its count, and an exit takes off only what was
// counted), exactly six and six at one moment ending the run once however the player goes on,
// scenario play's restart and the sound setting.
#include <string>
#include <vector>

#include "engine/store.h"
#include "bodies_on_screen.h"
#include "interface_level_fixture.h"
#include "levels/Level54/Level54.h"
#include "levels/Level54/Level54Balls.h"

using namespace everyfix;
using everyfix::testing::InterfaceLevelFixture;
using ef::Vec2;

namespace {

Vec2 screenOf(Vec2 world) { return {540 + world.x * 192, 960 - world.y * 192}; }

struct BallSorting : InterfaceLevelFixture {
  Level54* lvl = nullptr;
  void enterLevel(bool simple) {
    lvl = InterfaceLevelFixture::enterLevel<Level54>("Level54", simple);
    ASSERT_NE(lvl, nullptr);
    ASSERT_EQ(lvl->balls.size(), 12u);
  }
  std::vector<Level54Balls*> ofColour(int id) {
    std::vector<Level54Balls*> out;
    for (Level54Balls* b : lvl->balls)
      if (b->ballID == id) out.push_back(b);
    return out;
  }
  /// A spot inside a jar (-1 green, +1 red), `k` 0..5: three across, two high, on its floor.
  static Vec2 inJar(int side, int k) { return {side * 1.5f + (k % 3 - 1) * 0.56f, -4.1f + (k / 3) * 0.56f}; }
  /// Puts a ball down at `world` at rest, as if it had been let go there.
  void put(Level54Balls* b, Vec2 world) {
    b->rb->setVelocity({});
    b->object().setPosition(world);
  }
  /// Lifts a ball out of the bowl, round its rim on the jar's side (-1 green, +1 red) and down
  /// over that jar, as a player does; `letGo` ends the press there.
  void carry(Level54Balls* b, int side, bool letGo = true) {
    fingerDown(screenOf(b->object().position()));
    fingerTo(screenOf({0, 1.9f}), 0.3);
    fingerTo(screenOf({side * 2.2f, 1.55f}), 0.3);
    fingerTo(screenOf({side * 1.5f, -1.8f}), 0.3);
    seconds(0.2);
    if (letGo) fingerUp();
  }
  ef::Collider& jar(const std::string& name) { return *find("**/Room/" + name + "/Inside")->getComponent<ef::Collider>(); }
};

}  // namespace

TEST_F(BallSorting, EachJarCountsOnlyItsOwnColourLiveAndAnExitTakesOffOnlyWhatWasCounted) {
  enterLevel(true);
  Level54Balls* green = ofColour(Level54Balls::kGreen)[0];
  Level54Balls* red = ofColour(Level54Balls::kRed)[0];
  struct Step {
    const char* what;
    Level54Balls* ball;
    Vec2 to;
    int green, red;
  };
  const Step steps[] = {
      {"green ball into the green jar", green, inJar(-1, 0), 1, 0},
      {"red ball into the green jar: no count", red, inJar(-1, 2), 1, 0},
      {"green ball stays: still one", green, inJar(-1, 0), 1, 0},
      {"green ball out onto the floor between the jars", green, {0, -4.1f}, 0, 0},
      {"red ball from the green jar into the red one", red, inJar(1, 1), 0, 1},
      {"green ball into the red jar: no count", green, inJar(1, 4), 0, 1},
      {"red ball out again", red, {0, -4.1f}, 0, 0},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    put(s.ball, s.to);
    seconds(0.3);
    EXPECT_EQ(lvl->greenBallCount, s.green);
    EXPECT_EQ(lvl->redBallCount, s.red);
  }
  // An exit of a ball that is not counted (a second exit, or one whose entry was never seen)
  // takes nothing off, so a count never goes below what lies in the jar.
  put(green, inJar(-1, 0));
  seconds(0.3);
  ASSERT_EQ(lvl->greenBallCount, 1);
  Level54Balls* other = ofColour(Level54Balls::kGreen)[1];
  ASSERT_FALSE(other->counted());
  other->onTriggerExit(jar("GreenJar"));
  EXPECT_EQ(lvl->greenBallCount, 1) << "an uncounted ball's exit takes nothing off";
  green->onTriggerExit(jar("GreenJar"));
  green->onTriggerExit(jar("GreenJar"));
  EXPECT_EQ(lvl->greenBallCount, 0) << "a counted ball comes off once";
}

TEST_F(BallSorting, ABallCountsFromItsFirstPhysicsStepInsideAndTheDropSoundPlaysForEitherJar) {
  enterLevel(true);
  Level54Balls* red = ofColour(Level54Balls::kRed)[0];
  const uint64_t mark = sounds().mark();
  put(red, inJar(-1, 1));  // the wrong jar: heard, not counted
  seconds(0.1);
  EXPECT_EQ(sounds().count("ball-drop", mark), 1);
  EXPECT_EQ(lvl->redBallCount, 0);
  put(red, inJar(1, 1));
  frames(2);  // one physics step at most
  EXPECT_EQ(lvl->redBallCount, 1);
  EXPECT_EQ(sounds().count("ball-drop", mark), 2);
}

TEST_F(BallSorting, SixAndSixAtOneMomentWinOnceAndNothingMovesAfterwards) {
  enterLevel(true);
  auto greens = ofColour(Level54Balls::kGreen);
  auto reds = ofColour(Level54Balls::kRed);
  for (int k = 0; k < 6; ++k) put(greens[k], inJar(-1, k));
  for (int k = 0; k < 5; ++k) put(reds[k], inJar(1, k));
  seconds(1);
  EXPECT_EQ(lvl->greenBallCount, 6);
  EXPECT_EQ(lvl->redBallCount, 5);
  EXPECT_FALSE(lvl->isLevelCleared) << "six and five is not the win";
  EXPECT_TRUE(lvl->allowDraging);

  // The sixth red ball carried in by a finger and let go over the red jar.
  Level54Balls* last = reds[5];
  carry(last, 1);
  seconds(1.5);
  EXPECT_EQ(lvl->redBallCount, 6);
  EXPECT_TRUE(lvl->isLevelCleared);
  EXPECT_FALSE(lvl->allowDraging);
  EXPECT_EQ(LevelOutcome::completions, 1);

  // After the win no ball takes a drag, and taking one out changes no ending.
  const Vec2 before = greens[0]->object().position();
  drag(screenOf(before), screenOf({0, 2}), 0.3);
  seconds(0.5);
  EXPECT_FALSE(greens[0]->isDragging());
  EXPECT_LT((greens[0]->object().position() - before).length(), 0.2f) << "no drag after the win";
  put(greens[1], {0, -4.1f});
  seconds(3.5);
  EXPECT_EQ(LevelOutcome::completions, 1) << "one ending";
}

TEST_F(BallSorting, TheWinLetsGoOfAHeldBall) {
  enterLevel(true);
  auto greens = ofColour(Level54Balls::kGreen);
  auto reds = ofColour(Level54Balls::kRed);
  for (int k = 0; k < 6; ++k) put(reds[k], inJar(1, k));
  for (int k = 0; k < 5; ++k) put(greens[k], inJar(-1, k));
  seconds(1);
  // Carried into the green jar and still held when the count reaches six.
  carry(greens[5], -1, false);
  fingerTo(screenOf({-1.5f, -3.2f}), 0.3);
  seconds(0.5);
  EXPECT_TRUE(lvl->isLevelCleared);
  EXPECT_FALSE(greens[5]->isDragging()) << "let go at the win";
  EXPECT_GT(greens[5]->rb->gravityScale(), 0) << "falls again";
  fingerUp();
}

TEST_F(BallSorting, ScenarioPlayRestartsOneAndAHalfSecondsAfterTheWin) {
  enterLevel(false);
  EXPECT_EQ(designs(designReport(1)), 1u);
  auto greens = ofColour(Level54Balls::kGreen);
  auto reds = ofColour(Level54Balls::kRed);
  for (int k = 0; k < 6; ++k) put(greens[k], inJar(-1, k));
  for (int k = 0; k < 6; ++k) put(reds[k], inJar(1, k));
  frames(3);
  ASSERT_TRUE(lvl->isLevelCleared);
  EXPECT_TRUE(restartsBetween(1.4, 0.2));
  EXPECT_EQ(designs(designReport(1)), 2u);
  EXPECT_EQ(LevelOutcome::completions, 1);
}

TEST_F(BallSorting, SoundsFollowTheSoundSetting) {
  for (const bool on : {true, false}) {
    SCOPED_TRACE(on ? "sounds on" : "sounds off");
    ef::Prefs::setInt("sounds", on ? 0 : 1);
    enterLevel(true);
    const uint64_t mark = sounds().mark();
    Level54Balls* b = lvl->balls[8];
    carry(b, -1);
    seconds(1.5);
    EXPECT_EQ(sounds().count("ball-pick", mark), on ? 1 : 0);
    if (on) {
      EXPECT_GE(sounds().count("ball-drop", mark), 1);
    }
    else EXPECT_EQ(sounds().count("ball-drop", mark), 0);
  }
  ef::Prefs::setInt("sounds", 0);
}

TEST_F(BallSorting, RandomPlayLosesNoBallOffTheScreen) {
  for (const unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
    SCOPED_TRACE(seed);
    enterLevel(true);
    everyfix::testing::throwBodiesAbout(*this, seed, 20);
    seconds(3);
    lvl = dynamic_cast<Level54*>(level());
    if (!lvl || lvl->isLevelCleared) continue;  // a lucky storm may sort them: the next level comes
    EXPECT_EQ(everyfix::testing::bodiesOffScreen(lvl->object()), std::vector<std::string>{});
  }
}
