// Hints: the hint screen's moves and pops, the bulb, the hint button, and hint pictures drawn
// from each level's own first frame and solution.
#include "flow_fixture.h"

#include <filesystem>

#include "core/hint.h"
#include "core/level_registry.h"
#include "core/pref_keys.h"

using namespace everyfix;
using everyfix::testing::FlowFixture;

namespace {

// Starts each test in a running level entered from the menu. The helpers look the picture and its
// two resting places up through the live level manager on each call, so no pointer is kept across
// a scene load.
struct Hints : FlowFixture {
  ef::Object* png() { return lm()->hintPng->gameObject(); }
  ef::Vec2 centre() { return lm()->hintPngCenterPos->position(); }
  ef::Vec2 side() { return lm()->hintPngSidePos->position(); }
  void expectAt(ef::Vec2 want) {
    EXPECT_NEAR(png()->position().x, want.x, 1e-4);
    EXPECT_NEAR(png()->position().y, want.y, 1e-4);
  }
  void SetUp() override {
    enterFromMenu();
    if (!lm()->hintBtn) lm()->hintBtn = engine->scene().create("hintBtn");
    lm()->hintBtn->setActive(false);  // as the completion sequence leaves it
  }
};

// Compares red, green and blue on the 0 to 255 scale and ignores alpha. The default tolerance
// still tells the stroke colour 0xffb703 from white: green differs by 72 and blue by 252.
bool near(const uint8_t* p, ef::Color c, int tol = 40) {
  return std::abs(p[0] - c.r * 255) < tol && std::abs(p[1] - c.g * 255) < tol && std::abs(p[2] - c.b * 255) < tol;
}

}  // namespace

// The pop and the move share 0.5 s: the scale peaks at 1.2 halfway, then is back at 1 as the
// picture arrives.
TEST_F(Hints, ShowMovesThePictureToTheCentreWithAPop) {
  EXPECT_FALSE(lm()->hintScreen->activeSelf());
  const ef::Vec2 start = png()->position();
  lm()->ShowHint();
  EXPECT_TRUE(lm()->hintScreen->activeSelf());
  seconds(0.25);
  EXPECT_NEAR(png()->localScale().x, 1.2f, 1e-4);
  EXPECT_NE(png()->position(), start);
  seconds(0.25);
  EXPECT_NEAR(png()->localScale().x, 1.0f, 1e-4);
  expectAt(centre());
}

TEST_F(Hints, CloseSendsThePictureAsideThenHidesTheScreenAndBringsTheButton) {
  lm()->ShowHint();
  seconds(0.5);
  lm()->CloseHintScreen();
  // 0.484 s rounds to 31 frames and the 0.016 s below to one more. Together they are the 32 frames
  // of the 0.5 s move, so the screen is checked on the last frame before it hides and on the frame
  // it does.
  seconds(0.484);
  EXPECT_TRUE(lm()->hintScreen->activeSelf());
  EXPECT_FALSE(lm()->hintBtn->activeSelf());
  seconds(0.016);
  expectAt(side());
  EXPECT_FALSE(lm()->hintScreen->activeSelf());
  EXPECT_TRUE(lm()->hintBtn->activeSelf());
}

// Had the first move simply run on, the picture would be at the centre with scale 1 by 0.5 s. The
// checks at that moment therefore tell a restart from a press that was ignored.
TEST_F(Hints, ASecondPressWhileMovingRestartsFromWhereThePictureIs) {
  lm()->ShowHint();
  seconds(0.25);
  const ef::Vec2 midway = png()->position();
  lm()->ShowHint();
  seconds(0.25);
  EXPECT_NEAR(png()->localScale().x, 1.2f, 1e-4) << "the pop starts over";
  EXPECT_NE(png()->position(), centre()) << "a fresh 0.5 s move from midway";
  EXPECT_NE(png()->position(), midway);
  seconds(0.25);
  expectAt(centre());
}

TEST_F(Hints, TheBulbShowsThePictureWhereItStands) {
  const ef::Vec2 start = png()->position();
  lm()->VideoWatchedForHint();
  EXPECT_FALSE(lm()->hintBulb->activeSelf());
  EXPECT_TRUE(lm()->hintScreen->activeSelf());
  // Long enough for a full move, so an unchanged position shows that this way of opening starts
  // none.
  seconds(0.5);
  expectAt(start);
  EXPECT_NEAR(png()->localScale().x, 1.0f, 1e-4);
  // After a close it stands at the side, and that is where the bulb shows it next.
  lm()->CloseHintScreen();
  seconds(0.5);
  lm()->VideoWatchedForHint();
  seconds(0.5);
  expectAt(side());
}

TEST_F(Hints, TheBulbDropsIntoPlaceWhenTheSceneCallsIt) {
  auto* bulb = lm()->hintBulb->getComponent<HintBulb>();
  ASSERT_NE(bulb, nullptr);
  const float rest = lm()->hintBulbPos->localPosition().y;
  EXPECT_GT(lm()->hintBulb->localPosition().y, rest) << "waiting out of view";
  // The delay is read from the component, so the test follows whatever value the scene sets. Half
  // a second after it the bulb is still in the air; another half second brings it to rest.
  seconds(bulb->showAfter + 0.5f);
  EXPECT_TRUE(bulb->hasShown);
  EXPECT_GT(std::abs(lm()->hintBulb->localPosition().y - rest), 1e-3) << "still falling";
  seconds(0.5);
  EXPECT_NEAR(lm()->hintBulb->localPosition().y, rest, 1e-3);
  bulb->OnClickBulb();
  EXPECT_FALSE(lm()->hintBulb->activeSelf());
  EXPECT_TRUE(lm()->hintScreen->activeSelf());
}

TEST_F(Hints, HintsAreFreeTheCountIsOnlyShown) {
  ef::Scene& s = engine->scene();
  s.beginBatch();
  ef::Object* btn = s.create("HintButton");
  ef::Object* count = s.createRect("count", nullptr);
  auto* txt = count->addComponent<ef::Text>();
  auto* hint = btn->addComponent<Hint>();
  // The text is assigned before the batch closes and the first frame runs, so the count can be
  // shown from the start.
  hint->hintNumberTxt = txt;
  s.endBatch();
  frames(1);
  EXPECT_EQ(txt->text, "0");
  hint->OnClickHintUIBtn();
  EXPECT_TRUE(lm()->hintScreen->activeSelf());
  // The fallback of -1 tells a key that was never written from a stored 0.
  EXPECT_EQ(ef::Prefs::getInt(keys::kHintValue, -1), -1) << "neither tested nor spent";
  EXPECT_EQ(txt->text, "0");
}

// One script covers each rule of the parser: which commands give a move, how several lines join
// into one, and where a comment begins.
TEST(HintMoves, SolutionScriptsBecomeMoves) {
  const std::string script = R"(# how to win
play TestLevel simple
tap **/WinButton   # a comment
wait 0.5
drag "A B/Handle" to 540,300 over 1
swipe Fish to Net
press Lever
move Top over 0.5
release
press Knob
wait 2
release
expect level completed
tap "#not a comment"
tap Flies/Fly#2   # the third fly
)";
  const auto moves = HintPictures::parseMoves(script);
  using K = HintMove::Kind;
  // The play, wait and expect lines give no move, and durations are dropped. A swipe counts as a
  // drag. A press followed by a move becomes a drag to the move's target, while a press released
  // without one becomes a hold. A # inside quotes or joined to a word, as in Fly#2, belongs to the
  // name.
  const std::vector<HintMove> want = {{K::Tap, "**/WinButton", ""}, {K::Drag, "A B/Handle", "540,300"},
                                      {K::Drag, "Fish", "Net"},      {K::Drag, "Lever", "Top"},
                                      {K::Hold, "Knob", ""},         {K::Tap, "#not a comment", ""},
                                      {K::Tap, "Flies/Fly#2", ""}};
  // Must stop the test on a mismatch, since the loop indexes both lists by the expected size.
  ASSERT_EQ(moves.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(moves[i].kind, want[i].kind);
    EXPECT_EQ(moves[i].from, want[i].from);
    EXPECT_EQ(moves[i].to, want[i].to);
  }
}

TEST(HintMoves, TapsAreRingsAndDragsAreArrows) {
  ef::PixelImage img;
  img.width = 360;
  img.height = 640;
  img.rgba.assign(360 * 640 * 4, 255);  // white
  using K = HintMove::Kind;
  // Points are in 1080 by 1920 reference pixels and the image is a third of that, so the tap at
  // (540, 960) is drawn at (180, 320) and the arrow runs from (50, 50) down to (50, 550). There is
  // one list of points for each move, in the same order.
  HintPictures::drawMoves(img, {{K::Tap, "a", ""}, {K::Drag, "b", "c"}},
                          {{{540, 960}}, {{150, 150}, {150, 1650}}});
  const ef::Color stroke = ef::Color::hex(0xffb703);
  EXPECT_TRUE(near(img.at(180 + 34, 320), stroke)) << "ring around the tap";
  EXPECT_TRUE(near(img.at(180, 320), ef::Color::white())) << "the tapped thing stays visible";
  EXPECT_TRUE(near(img.at(50, 300), stroke)) << "the arrow's shaft";
  // Lies 70 pixels from the shaft and about 63 from the ring's centre, so it shows that nothing is
  // filled between them.
  EXPECT_TRUE(near(img.at(120, 300), ef::Color::white()));
  // Sampled 8 pixels left of the tip and 12 above it, where one side of the head spreads out from
  // the shaft.
  EXPECT_FALSE(near(img.at(50 - 8, 550 - 12), ef::Color::white())) << "a head at the far end";
}

TEST(HintPicture, TheTestLevelsPictureShowsItsWinningTap) {
  const LevelInfo* info = LevelRegistry::instance().find("TestLevel");
  ASSERT_NE(info, nullptr);
  auto store = ef::PrefStore::inMemory();
  ef::PrefStore::Scoped scoped(*store);
  // A value is stored under the level's own name first, so that a capture writing to the store
  // would show up in the last check.
  ef::Prefs::setInt("TestLevel", 2);
  ef::PixelImage img = HintPictures::build(*info);
  ASSERT_EQ(img.width, 360);
  ASSERT_EQ(img.height, 640);
  // The Win button sits 120 reference pixels above the middle: (540, 840) on the screen.
  EXPECT_TRUE(near(img.at(180, 280), ef::Color::hex(0x52b788), 60)) << "the button itself";
  // The ring is drawn around (180, 280), and 34 pixels to the right falls on its stroke, as in the
  // drawing test above.
  EXPECT_TRUE(near(img.at(180 + 34, 280), ef::Color::hex(0xffb703))) << "the ring on it";
  EXPECT_TRUE(near(img.at(180, 400), ef::Color::hex(0xe56b6f), 60)) << "the Lose button has none";
  EXPECT_EQ(ef::Prefs::getInt("TestLevel"), 2) << "the capture touches no saved value";
}

TEST(HintPicture, PicturesAreCachedUnderTheirContent) {
  const LevelInfo* info = LevelRegistry::instance().find("TestLevel");
  ASSERT_NE(info, nullptr);
  namespace fs = std::filesystem;
  const std::string dir = std::string(EVERYFIX_TEST_TMP) + "/hint-cache";
  // Starts without the folder, so a file found later was drawn in this run.
  fs::remove_all(dir);
  HintPictures::setCacheDir(dir);
  HintPictures::setBakedDir("");
  const std::string first = HintPictures::pathFor(*info);
  ASSERT_FALSE(first.empty());
  ASSERT_TRUE(fs::exists(first));
  const auto written = fs::last_write_time(first);
  EXPECT_EQ(HintPictures::pathFor(*info), first);
  // The same path alone would not prove reuse; an unchanged write time shows the file was not
  // written a second time.
  EXPECT_EQ(fs::last_write_time(first), written) << "read back, not drawn again";
  for (const auto& e : fs::directory_iterator(dir))
    EXPECT_EQ(e.path().extension(), ".png") << "no half-written file left beside: " << e.path();
  LevelInfo missing{"NoSuchLevel", "levels/NoSuchLevel"};
  EXPECT_EQ(HintPictures::pathFor(missing), "") << "no template, no picture";

  // Pictures drawn at build time come first; the cache is not written then.
  const std::string baked = std::string(EVERYFIX_TEST_TMP) + "/hint-baked";
  fs::remove_all(baked);
  fs::create_directories(baked);
  // The copy keeps its file name because a baked picture is found by the same name as a cached
  // one.
  fs::copy_file(first, fs::path(baked) / fs::path(first).filename());
  // With the cache folder gone, its absence after the next lookup proves that nothing was written
  // there.
  fs::remove_all(dir);
  HintPictures::setBakedDir(baked);
  EXPECT_EQ(HintPictures::pathFor(*info), (fs::path(baked) / fs::path(first).filename()).string());
  EXPECT_FALSE(fs::exists(dir));
  // The folder setting outlives this test, so it is put back for the ones that follow.
  HintPictures::setBakedDir(EVERYFIX_BAKED_HINTS_DIR);
}
