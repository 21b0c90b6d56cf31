// The gift box, through its real template: the lid locked for the first second, the dog-ear that
// shows where to take it, the turn that finishes past halfway and falls back short of it, the
// rustle that follows the corner, one ending however the lid is handled afterwards, the sound
// setting and the designs of scenario play.
#include <string>

#include "engine/page_flip.h"
#include "engine/store.h"
#include "level_fixture.h"
#include "levels/Level9/Level9.h"
#include "levels/Level9/Level9PointerDown.h"

using namespace everyfix;
using everyfix::testing::LevelFixture;
using ef::Vec2;

namespace {

struct GiftBox : LevelFixture {
  void enterLevel(bool simple) {
    play("Level9", simple);
    ASSERT_NE(lvl(), nullptr);
    ASSERT_NE(lvl()->cover, nullptr);
  }
  Level9* lvl() { return dynamic_cast<Level9*>(level()); }
  ef::PageFlip& cover() { return *lvl()->cover; }
  /// A point of the lid in its own reference pixels (x −330..330, y −510..510), as a world point.
  Vec2 onLid(Vec2 local) { return cover().object().transformPoint(local); }
  /// Where the lid's corner is now, as a world point.
  Vec2 cornerNow() { return onLid(cover().corner()); }
  /// Takes the corner and moves it along the lid's lower edge to `share` of its whole travel
  /// (twice the lid's width), without letting go.
  void takeCornerTo(float share) {
    press(cover(), cornerNow());
    dragTo(cover(), onLid({330 - 1320 * share, -470}), 0.3);
  }
  ef::AudioSource* rustle() { return find("**/Level9/Sounds/Rustle")->getComponent<ef::AudioSource>(); }
  int plays(const std::string& clip) { return engine->system<ef::AudioSystem>()->playLog().count(clip); }
};

}  // namespace

TEST_F(GiftBox, TheLidIsLockedForASecondThenItsCornerLifts) {
  enterLevel(true);
  EXPECT_FALSE(cover().interactable);
  // A press in the first second is refused, and stays refused when the lock lifts mid-drag.
  seconds(0.5);
  press(cover(), cornerNow());
  dragTo(cover(), onLid({-300, -470}), 0.8);
  EXPECT_TRUE(cover().interactable);
  EXPECT_FALSE(cover().dragging());
  EXPECT_LT(cover().progress(), lvl()->cornerCurl + 1e-3f) << "the drag did not take the lid";
  release(cover());
  seconds(0.4);
  EXPECT_NEAR(cover().progress(), lvl()->cornerCurl, 1e-3f) << "the dog-ear shows the corner to take";
  const Vec2 c = cover().corner();
  EXPECT_GT(c.y, -510) << "the lower right corner is the one lifted";
  EXPECT_LT(c.x, 330);
  EXPECT_FALSE(cover().flipped());
  EXPECT_FALSE(lvl()->isLevelCleared);
}

TEST_F(GiftBox, ALetGoPastHalfwayFinishesTheTurnShortOfItTheLidFallsBackToItsDogEar) {
  struct Case {
    float share;
    bool turns;
  };
  for (const Case c : {Case{0.2f, false}, {0.45f, false}, {0.56f, true}, {0.8f, true}}) {
    SCOPED_TRACE(c.share);
    LevelOutcome::reset();
    enterLevel(true);
    seconds(1.4);
    takeCornerTo(c.share);
    EXPECT_NEAR(cover().progress(), c.share, 0.02f);
    release(cover());
    seconds(0.6);
    EXPECT_EQ(cover().flipped(), c.turns);
    EXPECT_EQ(lvl()->isLevelCleared, c.turns);
    EXPECT_EQ(active("**/Box/Tablet/Hola"), c.turns);
    EXPECT_EQ(LevelOutcome::completions, c.turns ? 1 : 0);
    EXPECT_NEAR(cover().progress(), c.turns ? 1.0f : lvl()->cornerCurl, 1e-3f);
  }
}

TEST_F(GiftBox, TheRustleFollowsTheMovingCornerAndStopsTheFrameItHoldsStill) {
  enterLevel(true);
  seconds(1.4);
  EXPECT_FALSE(rustle()->isPlaying()) << "the dog-ear has settled";
  takeCornerTo(0.3);
  EXPECT_TRUE(rustle()->isPlaying());
  hold(cover(), 1.0 / 64);  // the first still frame the point is checked in
  hold(cover(), 1.0 / 64);
  EXPECT_FALSE(rustle()->isPlaying()) << "held half-way, the lid is quiet";
  dragTo(cover(), onLid({-200, -470}), 0.1);
  EXPECT_TRUE(rustle()->isPlaying());
  release(cover());
  seconds(0.8);
  EXPECT_FALSE(rustle()->isPlaying()) << "turned over and lying still";
}

TEST_F(GiftBox, ATurnedLidStaysTurnedAndTheRunEndsOnce) {
  enterLevel(true);
  seconds(1.4);
  takeCornerTo(0.7);
  release(cover());
  seconds(0.6);
  ASSERT_TRUE(cover().flipped());
  EXPECT_FALSE(cover().interactable);
  // The player keeps at it: presses and drags back across the turned lid, a second turn asked
  // for, the notification run again.
  for (int i = 0; i < 3; ++i) {
    press(cover(), onLid({-500, -400}));
    dragTo(cover(), onLid({300, -400}), 0.2);
    release(cover());
  }
  cover().flip();
  lvl()->OnFlipped();
  seconds(1);
  EXPECT_TRUE(cover().flipped());
  EXPECT_NEAR(cover().progress(), 1, 1e-3f);
  EXPECT_EQ(LevelOutcome::completions, 1);
  EXPECT_EQ(plays("flip"), 1);
}

TEST_F(GiftBox, WithSoundsOffTheLidIsSilentAndStillTurns) {
  ef::Prefs::setInt("sounds", 1);
  enterLevel(true);
  seconds(1.4);
  takeCornerTo(0.7);
  release(cover());
  seconds(0.6);
  EXPECT_TRUE(lvl()->isLevelCleared);
  for (const ef::PlayRecord& r : engine->system<ef::AudioSystem>()->playLog().entries())
    EXPECT_EQ(r.source.find("Level9"), std::string::npos) << r.clip << " at " << r.source;
}

TEST_F(GiftBox, ScenarioPlayShowsTheNextBoxEachVisitAndRestartsAfterTheTurn) {
  ef::Prefs::deleteKey("Level9");
  enterLevel(false);
  EXPECT_EQ(lvl()->design(), 1);
  EXPECT_EQ(lvl()->boxImageRender->sprite, lvl()->allBoxes[1]);
  EXPECT_EQ(lvl()->screenImageRender->sprite, lvl()->allScreens[1]);
  EXPECT_EQ(designs(designReport(1)), 1u);
  seconds(1.4);
  takeCornerTo(0.7);
  release(cover());
  seconds(0.6);
  EXPECT_TRUE(lvl()->isLevelCleared);
  EXPECT_EQ(LevelOutcome::completions, 1);
  seconds(1.2);  // the restart comes 1.5 s after the turn
  ASSERT_NE(lvl(), nullptr);
  EXPECT_EQ(lvl()->design(), 2);
  EXPECT_FALSE(cover().flipped());
  EXPECT_FALSE(active("**/Box/Tablet/Hola"));
  EXPECT_EQ(lvl()->boxImageRender->sprite, lvl()->allBoxes[2]);
}

TEST_F(GiftBox, TheMainSequenceKeepsTheTemplateDesign) {
  ef::Prefs::deleteKey("Level9");
  enterLevel(true);
  EXPECT_EQ(lvl()->design(), -1);
  EXPECT_EQ(lvl()->boxImageRender->sprite, lvl()->allBoxes[0]);
  EXPECT_FALSE(ef::Prefs::hasKey("Level9"));
}
