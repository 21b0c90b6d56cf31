// Sign board: the win at the first report of 95 %, once; the mud washed where the jet lands, not
// under the finger; the jet, the buzz and the drumming that stop once the gun holds still and
// start again when it moves; the release; the sound setting; the boards of scenario play.
#include "tool_level_fixture.h"

#include <cmath>

#include "core/pref_keys.h"
#include "engine/input.h"
#include "engine/physics.h"
#include "engine/render.h"
#include "engine/store.h"
#include "levels/Level2/Level1RinseTool.h"
#include "levels/Level2/Level2.h"
#include "levels/Level2/Level2ToolTip.h"

using namespace everyfix;
using everyfix::testing::ToolLevelFixture;
using ef::Vec2;

namespace {

struct SignBoard : ToolLevelFixture {
  void enterLevel(bool simple) {
    ef::Prefs::setInt(keys::kSounds, 0);  // on
    ASSERT_NE(play("Level2", simple), nullptr);
    frames(2);
  }
  Level2* lvl() { return dynamic_cast<Level2*>(level()); }
  Level1RinseTool* gun() { return lvl()->_rinseTool; }
  Level2ToolTip* tip() { return gun()->tip; }
  Vec2 tipOffset() { return tip()->object().position() - gun()->object().position(); }

  void pressGun() { pressAt(gun()->object().position() + Vec2{0, -0.3f}); }
  /// Moves the finger so the jet's tip heads for `world` (the press was 0.3 below the gun's centre).
  void aimTip(Vec2 world, int n) { moveFinger(world - tipOffset() - Vec2{0, 0.3f}, n); }
  /// The mask in use gets solid mud of the board's picture size (920 × 680 reference pixels).
  void solidMud() { solidPicture(*lvl()->_scratchCard, 920, 680); }
};

}  // namespace

TEST_F(SignBoard, TheFirstReportAtNinetyFivePercentCleansTheBoardAndLaterOnesAreIgnored) {
  for (bool simple : {true, false}) {
    SCOPED_TRACE(simple ? "simple" : "scenario");
    enterLevel(simple);
    LevelManager* before = lm();
    struct Report { float progress; bool clean; };
    for (Report r : {Report{0.5f, false}, {0.94f, false}, {0.9499f, false}, {0.95f, true}, {0.97f, true}, {1.0f, true}}) {
      lvl()->OnCompleteRinse(r.progress);
      EXPECT_EQ(lvl()->isRinseCompleted, r.clean) << r.progress;
    }
    EXPECT_EQ(LevelOutcome::completions, 1);
    EXPECT_FLOAT_EQ(lvl()->_scratchCard->fraction(), 1.0f) << "the rest of the mud goes at once";
    EXPECT_FALSE(gun()->is_dragable);
    EXPECT_FALSE(gun()->is_allowed_to_return);
    EXPECT_FALSE(lvl()->sounds->activeSelf());
    if (!simple) {
      seconds(1.9);
      EXPECT_EQ(lm(), before) << "the clean board stays on show for 2 s";
      seconds(0.2);
      frames(2);
      EXPECT_NE(lm(), before) << "then the level restarts on its next design";
    }
    LevelOutcome::reset();
  }
}

TEST_F(SignBoard, TheMudWashesOffWhereTheJetLandsNotUnderTheFinger) {
  enterLevel(true);
  solidMud();
  ef::EraseMask& mud = *lvl()->_scratchCard;
  ASSERT_EQ(mud.follow.get(), &tip()->object());
  const Vec2 target{-1.0f, 1.2f};  // high on the board; the finger is then 2 units lower, on its bottom row
  pressGun();
  aimTip(target, 40);
  frames(90);  // the smoothed drag closes in
  const Vec2 atTip = tip()->object().position();
  EXPECT_LT((atTip - target).length(), 0.05f);
  EXPECT_TRUE(erasedAt(mud, atTip));
  const Vec2 atFinger = finger;
  EXPECT_LT(atFinger.y, -0.5f);
  EXPECT_GT(atFinger.y, -0.85f) << "the finger is over the mud too";
  EXPECT_FALSE(erasedAt(mud, atFinger)) << "the finger's own place was never under the jet";
  releaseFinger();
}

TEST_F(SignBoard, AStillFingerStopsTheJetTheBuzzAndTheDrummingWithinTwoFramesAndMovingStartsThemAgain) {
  enterLevel(true);
  pressGun();
  EXPECT_FALSE(gun()->spraying()) << "a press alone sprays nothing";
  aimTip({0.0f, 0.4f}, 30);
  ASSERT_TRUE(gun()->spraying());
  EXPECT_TRUE(gun()->spraySound->isPlaying());
  EXPECT_TRUE(gun()->par->isEmitting());
  ASSERT_TRUE(tip()->isVibrating);
  EXPECT_TRUE(tip()->hoseSound->isPlaying());
  EXPECT_TRUE(buzzing());
  const int rigid = VibrationLog::count(VibrationType::rigid);

  // The finger stops; the smoothed drag still writes ever smaller moves for a while. Once a
  // frame's move is under the epsilon, everything is off within two frames.
  const int tail = framesUntilStill(gun()->object());
  ASSERT_GT(tail, 10) << "the drag's tail lasts well beyond the finger";
  frames(2);
  EXPECT_FALSE(gun()->spraying());
  EXPECT_FALSE(gun()->spraySound->isPlaying());
  EXPECT_FALSE(gun()->par->isEmitting());
  EXPECT_FALSE(tip()->isVibrating);
  EXPECT_FALSE(tip()->hoseSound->isPlaying());
  EXPECT_FALSE(buzzing());
  EXPECT_TRUE(tip()->touchingBoard()) << "still on the board, just not moving";

  // Resting on the board starts nothing, however long.
  seconds(1.0);
  EXPECT_FALSE(tip()->isVibrating);
  EXPECT_EQ(VibrationLog::count(VibrationType::rigid), rigid);

  // Moving on starts it all again.
  aimTip({0.8f, 0.4f}, 10);
  EXPECT_TRUE(gun()->spraying());
  EXPECT_TRUE(tip()->isVibrating);
  EXPECT_TRUE(buzzing());
  EXPECT_EQ(VibrationLog::count(VibrationType::rigid), rigid + 1);

  // Off the board: the jet runs on (the gun moves), the buzz and the drumming stop.
  aimTip({0.0f, -2.5f}, 20);
  EXPECT_TRUE(gun()->spraying());
  EXPECT_FALSE(tip()->touchingBoard());
  EXPECT_FALSE(tip()->isVibrating);
  EXPECT_FALSE(tip()->hoseSound->isPlaying());
  releaseFinger();
}

TEST_F(SignBoard, ReleasingStopsEverythingAndTheJumpBackIsNoRub) {
  enterLevel(true);
  const Vec2 rest = gun()->object().position();
  pressGun();
  aimTip({0.5f, 0.5f}, 30);
  ASSERT_TRUE(tip()->isVibrating);
  const int rigid = VibrationLog::count(VibrationType::rigid);
  releaseFinger();
  EXPECT_LT((gun()->object().position() - rest).length(), 1e-4f) << "back at rest";
  EXPECT_FALSE(gun()->spraying());
  EXPECT_FALSE(tip()->isVibrating);
  EXPECT_FALSE(buzzing());
  EXPECT_FALSE(lvl()->_scratchCard->inputEnabled());
  frames(10);
  EXPECT_FALSE(tip()->isVibrating) << "the jump back did not count as a rub";
  EXPECT_EQ(VibrationLog::count(VibrationType::rigid), rigid);
  EXPECT_FALSE(tip()->hoseSound->isPlaying());
}

TEST_F(SignBoard, EverySoundHonoursTheSoundSetting) {
  for (bool on : {false, true}) {
    SCOPED_TRACE(on);
    enterLevel(true);
    ef::Prefs::setInt(keys::kSounds, on ? 0 : 1);
    const uint64_t mark = sounds().mark();
    pressGun();
    aimTip({-0.5f, 0.5f}, 30);
    EXPECT_TRUE(tip()->isVibrating) << "the buzz follows the vibration setting, not the sound one";
    EXPECT_EQ(sounds().count("signboard-spray", mark), on ? 1 : 0);
    EXPECT_EQ(sounds().count("signboard-drumming", mark), on ? 1 : 0);
    releaseFinger();
  }
}

TEST_F(SignBoard, ActingOnAfterTheWinEndsNothingTwice) {
  enterLevel(true);
  pressGun();
  aimTip({0.0f, 0.5f}, 20);
  lvl()->OnCompleteRinse(0.96f);
  ASSERT_TRUE(lvl()->isRinseCompleted);
  EXPECT_FALSE(gun()->spraying());
  EXPECT_FALSE(buzzing());
  const Vec2 held = gun()->object().position();
  aimTip({1.0f, -0.5f}, 20);
  EXPECT_EQ(gun()->object().position(), held) << "the gun no longer follows";
  EXPECT_FALSE(tip()->isVibrating);
  releaseFinger();
  EXPECT_EQ(gun()->object().position(), held) << "nor goes back";
  lvl()->OnCompleteRinse(1.0f);
  EXPECT_EQ(LevelOutcome::completions, 1);
}

TEST_F(SignBoard, ScenarioPlayCyclesTheShopSignAndKeepsAChosenBoard) {
  // Scenario 0: a design per visit, 1, 2, 0, ...
  struct Visit { int design; const char* board; };
  for (Visit v : {Visit{1, "board_bakery"}, {2, "board_fish"}, {0, "board_cafe"}}) {
    SCOPED_TRACE(v.board);
    enterLevel(false);
    EXPECT_EQ(lvl()->curScenarioNumber, 0);
    EXPECT_EQ(designs(designReport(v.design)), 1u);
    EXPECT_NE(lvl()->signBoardRender->sprite->name.find(v.board), std::string::npos);
  }
  // An opened and chosen board: its own mud is the mask in use, washed by the gun and heard.
  struct Case { int scenario; const char* board; };
  for (Case c : {Case{1, "RoundBoard"}, Case{2, "ArrowBoard"}}) {
    SCOPED_TRACE(c.board);
    ef::Prefs::setInt("Level2Scenario" + std::to_string(c.scenario), 1);
    ef::Prefs::setInt("Level2Scenario", c.scenario);
    for (int visit = 0; visit < 2; ++visit) {
      enterLevel(false);
      EXPECT_EQ(lvl()->curScenarioNumber, c.scenario);
      ef::Object* board = find(std::string("**/Level2/Room/Board/") + c.board);
      ASSERT_NE(board, nullptr);
      EXPECT_TRUE(board->activeInHierarchy());
      EXPECT_FALSE(lvl()->signBoardRender->object().activeSelf());
      ef::EraseMask* mud = board->child(0)->getComponent<ef::EraseMask>();
      EXPECT_EQ(lvl()->_scratchCard, mud);
      EXPECT_EQ(lvl()->_script, mud);
      EXPECT_EQ(gun()->_scratchCard.get(), mud);
      EXPECT_FALSE(lvl()->rewBtnsGroup->child(c.scenario)->child(1)->activeSelf()) << "its lock is gone";
    }
    lvl()->_scratchCard->fillInstantly();  // the mask in use reports to the level
    EXPECT_TRUE(lvl()->isRinseCompleted);
    LevelOutcome::reset();
  }
}
