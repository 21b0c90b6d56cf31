// The level selections: the pager's timing, page turns by progress, the simple list and its
// question mark, choosing a level, the tabs, the page indicator, chapter cards through their
// whole life, the chapter scroll, page locks, challenge covers, extra sets, and both real scenes.
#include <algorithm>
#include <gtest/gtest.h>

#include "flow_fixture.h"

#include "core/pref_keys.h"
#include "ui/level_selection.h"
#include "ui/level_selection_chapters.h"
#include "ui/level_selection_covers.h"
#include "ui/pager.h"
#include "ui/vip_bundle.h"

using namespace everyfix;
using everyfix::testing::FlowFixture;

namespace {

// A small selection built by hand in a scene of its own ("Sel"), with "Levels" and both
// selection names registered as empty scenes so leaving can be seen.
struct Selection : FlowFixture {
  // The three pointers and lists below refer to the scene that build() loaded last; the next
  // build() or a change of scene makes them stale until they are filled again.
  LevelSelection* sel = nullptr;
  ef::Object* content = nullptr;
  std::vector<ef::Object*> buttons;
  // Held by the fixture so that the selection and hasQuestion() use the same handle, which makes a
  // plain comparison enough.
  ef::SpriteHandle question = ef::TextureStore::instance().sprite("assets/ui/question_card.svg");

  Selection() {
    for (const char* n : {"Levels", "LevelSelection", "O_LevelSelection"})
      engine->registerScene(n, [](ef::Scene& s) { s.create("empty"); });
  }

  /// Builds the selection with `count` buttons and starts it.
  void build(bool simple, int count = 56) {
    // `simple` and `count` are copied into the function, while the members are reached through
    // `this`, so that the scene fills the fixture's fields. Every build registers "Sel" anew with
    // its own values.
    engine->registerScene("Sel", [=, this](ef::Scene& s) {
      ef::Object* canvas = s.createRect("Canvas", nullptr, {1080, 1920});
      content = s.createRect("content", canvas);
      // The 17 is a marker: the selection places the content by height, and a later check expects
      // the x to be as it was.
      content->setAnchoredPosition({17, 0});
      // Drops the pointers to the previous scene's buttons, which a second build in the same test
      // would otherwise keep in front of the new ones.
      buttons.clear();
      for (int i = 0; i < count; ++i) {
        ef::Object* b = s.createRect("level" + std::to_string(i + 1), content);
        b->addComponent<ef::Image>();
        buttons.push_back(b);
      }
      sel = s.create("LevelSelection")->addComponent<LevelSelection>();
      sel->isSimpleLevelSelection = simple;
      sel->levelBtns = buttons;
      sel->questionMarkSp = question;
      sel->contentTransform = content;
      sel->DoTAnimation = s.createRect("pointer", canvas);
      sel->DoTAnimation->setActive(false);
    });
    // A failed assertion here leaves build() but not the test that called it, so the lines after a
    // call to build() still run.
    ASSERT_TRUE(engine->loadSceneNow("Sel"));
    if (!MyVibrator::instance) engine->scene().create("TestVibrator")->addComponent<MyVibrator>();
    // Each build starts with an empty log, so a test's vibration count covers what happened since
    // its latest build.
    VibrationLog::clear();
    frames(1);
  }
  std::vector<int> shown() const {
    std::vector<int> out;
    for (size_t i = 0; i < buttons.size(); ++i)
      if (buttons[i]->activeSelf()) out.push_back(static_cast<int>(i));
    return out;
  }
  bool hasQuestion(int i) const { return buttons[i]->getComponent<ef::Image>()->sprite == question; }
  std::string sceneAfterFrames() {
    // Leaving for another scene does not happen inside the click itself, so a requested change
    // gets two frames before the name is read.
    frames(2);
    return engine->scene().name();
  }
};

}  // namespace

TEST(Pager, SlidesWithAnEaseOutAndLandsExactlyOnTime) {
  PagerMotion m;
  m.pageCount = 4;
  m.pageWidth = 1080;
  m.seconds = 0.3;
  // goTo answers with the page it settled on after clamping, and the row has not moved yet: the
  // offset changes with advance().
  EXPECT_EQ(m.goTo(1), 1);
  EXPECT_FLOAT_EQ(m.offset(), 0);
  m.advance(0.15);
  // Past the half-way mark at half time (ease-out: 1 - 0.5^3 = 0.875 of the way).
  EXPECT_NEAR(m.offset(), -1080 * 0.875f, 0.01);
  m.advance(0.15);
  EXPECT_FALSE(m.moving());
  EXPECT_FLOAT_EQ(m.offset(), -1080);
  // Clamped both ways; asking for the page already on show starts nothing.
  EXPECT_EQ(m.goTo(9), 3);
  // More time than the slide needs; the row must stop at page 3, so that the next goTo(3) finds
  // nothing to do.
  m.advance(1);
  EXPECT_EQ(m.goTo(3), 3);
  EXPECT_FALSE(m.moving());
  EXPECT_EQ(m.goTo(-2), 0);
}

TEST(Pager, ATurnDuringASlideStartsFromWhereTheRowIs) {
  PagerMotion m;
  m.pageCount = 4;
  // Width and duration are left at their defaults here, and the last check counts on them: one
  // page is 1080 wide and a slide is over within 0.3 s.
  m.goTo(2);
  m.advance(0.1);
  const float mid = m.offset();
  m.goTo(1);
  EXPECT_FLOAT_EQ(m.offset(), mid);  // no jump
  // The second turn gets a full duration of its own, counted from the moment it was asked for, not
  // what was left of the first slide.
  m.advance(0.3);
  EXPECT_FLOAT_EQ(m.offset(), -1080);
}

TEST_F(Selection, PagesOpenWithTheProgress) {
  struct Case {
    int L, from;
    bool right;
    int to;
  };
  // Each page needs twelve more levels: page 1 opens at 12, page 2 at 24 and page 3 at 36, and one
  // short of that the turn to the right is refused. Turning left asks for no progress, as 3 to 2
  // at level 0 shows. Both ends hold: 99 stays on page 3, and 0 does not go below 0.
  for (const Case c : {Case{11, 0, true, 0}, Case{12, 0, true, 1}, Case{23, 1, true, 1}, Case{24, 1, true, 2},
                       Case{35, 2, true, 2}, Case{36, 2, true, 3}, Case{99, 3, true, 3}, Case{0, 0, false, 0},
                       Case{0, 3, false, 2}, Case{0, 1, false, 0}}) {
    ef::Prefs::setInt(keys::kLevelNumber, c.L);
    build(true);
    ef::Scene& sc = engine->scene();
    sc.beginBatch();  // fields first, as a scene file sets them
    auto* snap = sc.create("snap")->addComponent<PageSnap>();
    snap->startingPage = c.from;
    snap->content = content;
    sc.endBatch();
    // The starting page applies at once, without a slide and before any frame has run.
    EXPECT_FLOAT_EQ(content->anchoredPosition().x, -1080.0f * c.from);
    sel->_simpleScrollSnap = snap;
    // The selection and the snap each keep a page number of their own, so both have to start from
    // the same one.
    sel->currentPageIndex = c.from;
    sel->MovePages(c.right);
    EXPECT_EQ(sel->currentPageIndex, c.to) << "L " << c.L << " from " << c.from;
    // The page number changes with the call, while the content needs the slide's time to arrive;
    // hence the wait before its position is read.
    EXPECT_EQ(snap->CurrentPage(), c.to);
    seconds(0.5);
    EXPECT_FLOAT_EQ(content->anchoredPosition().x, -1080.0f * c.to);
  }
}

TEST_F(Selection, TheSimpleListGrowsWithTheProgressAndMarksTheNextLevel) {
  struct Case {
    int L;
    std::vector<int> shown;
    int question;  // -1: none
  };
  std::vector<int> all(56);
  for (int i = 0; i < 56; ++i) all[i] = i;
  std::vector<int> upTo55 = all;
  // Progress L shows buttons 0 to L, and the last of them is the level to play next: at 3 there
  // are four buttons, with the mark on button 3. At 60 every level is done, so all 56 show and
  // none is marked.
  for (const Case& c : {Case{0, {0}, 0}, Case{3, {0, 1, 2, 3}, 3}, Case{55, all, 55}, Case{60, upTo55, -1}}) {
    ef::Prefs::setInt(keys::kLevelNumber, c.L);
    build(true);
    EXPECT_EQ(shown(), c.shown) << "L " << c.L;
    for (int i = 0; i < 56; ++i) EXPECT_EQ(hasQuestion(i), i == c.question) << "L " << c.L << " button " << i;
    // A saved progress past the end of the main sequence reads as its end.
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, LevelSelection::simpleContentY(std::min(c.L, 56)));
    EXPECT_FLOAT_EQ(content->anchoredPosition().x, 17);
  }
}

TEST_F(Selection, AShortListTakesAProgressPastItsEnd) {
  ef::Prefs::setInt(keys::kLevelNumber, 7);
  // Progress 7 points past five buttons. All of them show, and the mark must be left out, since
  // there is no button for it.
  build(true, 5);
  EXPECT_EQ(shown(), (std::vector<int>{0, 1, 2, 3, 4}));
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(hasQuestion(i));
}

TEST_F(Selection, ContentOpensAtTheCurrentLevelInSinglePrecision) {
  EXPECT_FLOAT_EQ(LevelSelection::simpleContentY(0), 734.0f);
  for (int L : {1, 12, 55}) {
    const float perLevel = static_cast<float>(L) * 0.0178f;
    // An exact comparison, so the order of the float steps matters: first times 0.0178, then times
    // 3600, then plus 734. Folding the two factors into 64.08 could round differently. For level
    // 12 the result is about 734 + 768.96 = 1502.96.
    EXPECT_EQ(LevelSelection::simpleContentY(L), perLevel * 3600.0f + 734.0f);
    EXPECT_NEAR(LevelSelection::simpleContentY(L), 734 + 64.08 * L, 0.01);
  }
  build(false);
  // The scenario arrangement has a fixed opening height and does not use simpleContentY.
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, -5314);
  EXPECT_EQ(shown().size(), 56u);  // the scenario scene leaves its buttons as the scene has them
}

TEST_F(Selection, StartTakesTheArrangementAndTheChapterAnnouncement) {
  ef::Prefs::setInt(keys::kShowNotification, 100);
  // Set to the opposite of what the scene says, so the check proves that starting the selection
  // changed the flag.
  gm().isSimpleLevelSelection = false;
  build(true);
  EXPECT_TRUE(gm().isSimpleLevelSelection);
  EXPECT_TRUE(sel->DoTAnimation->activeSelf());
  EXPECT_EQ(ef::Prefs::getInt(keys::kShowNotification), 100);  // still pending for the scenario scene

  // The pref outlives the first scene, so this one still finds the 100. The scenario selection
  // clears it and leaves the pointer hidden.
  build(false);
  EXPECT_FALSE(gm().isSimpleLevelSelection);
  EXPECT_FALSE(sel->DoTAnimation->activeSelf());
  EXPECT_EQ(ef::Prefs::getInt(keys::kShowNotification), 0);
}

TEST_F(Selection, ChoosingALevelWritesTheChoiceVibratesAndEntersTheGame) {
  build(true);
  // Left on as if from an earlier extra-set level: choosing a normal level has to switch it off,
  // or the game would enter the set again.
  gm().isBundleLevelMode = true;
  sel->OnClickLevel(9);
  EXPECT_FALSE(gm().isBundleLevelMode);
  EXPECT_TRUE(gm().camefromLevelSelection);
  EXPECT_EQ(gm().selectedLevel, 9);
  EXPECT_EQ(VibrationLog::count(VibrationType::rigid), 1);
  EXPECT_EQ(sceneAfterFrames(), "Levels");

  // Built again because the click has left "Sel" and `sel` went with it. This also empties the
  // vibration log, so the count below is 1 and not 2.
  build(true);
  sel->OnClickSpecialLevel(2, 4);
  EXPECT_TRUE(gm().isBundleLevelMode);
  EXPECT_EQ(gm().bundleNumber, 2);
  EXPECT_EQ(gm().bundleLevelNumber, 4);
  EXPECT_TRUE(gm().camefromLevelSelection);
  EXPECT_EQ(VibrationLog::count(VibrationType::rigid), 1);
  EXPECT_EQ(sceneAfterFrames(), "Levels");
}

TEST_F(Selection, TabsLeaveOnlyForTheOtherScene) {
  struct Case {
    bool simpleScene, tab;
    const char* after;
    size_t events;
  };
  // The tab's value names the arrangement wanted, true for the simple one, and the scene changes
  // only when it differs from the one on show. The two events are sent on the way from simple to
  // scenario, but not on the way back.
  for (const Case c : {Case{true, false, "O_LevelSelection", 1}, Case{true, true, "Sel", 0},
                       Case{false, true, "LevelSelection", 0}, Case{false, false, "Sel", 0}}) {
    build(c.simpleScene);
    // Comes after build(), so that events sent while the selection starts are not counted as the
    // tab's.
    rec().clear();
    sel->switch_Chapter_Levels(c.tab);
    EXPECT_EQ(designs("ChapterTwoClicked"), c.events);
    EXPECT_EQ(rec().count(EventKind::GameData), c.events);
    EXPECT_EQ(sceneAfterFrames(), c.after);
  }
}

TEST_F(Selection, PageIndicatorRaisesTheDotOfThePageOnShow) {
  build(true);
  ef::SpriteHandle on = ef::TextureStore::instance().sprite("assets/selection/dot_on.svg");
  ef::SpriteHandle off = ef::TextureStore::instance().sprite("assets/selection/dot_off.svg");
  sel->selected_sprite = on;
  sel->deSelected_sprite = off;
  // The dot's image is on the parent and the mark is its child: the selection is handed the mark,
  // scales and moves it, and swaps the sprite on the object above.
  ef::Object* holder = engine->scene().createRect("dot", nullptr);
  auto* img = holder->addComponent<ef::Image>();
  ef::Object* t = engine->scene().createRect("mark", holder);
  // An x other than 0 shows that raising the mark to 50 and lowering it to 0 changes its height
  // alone.
  t->setAnchoredPosition({7, 0});
  sel->ChangeScaleToSelect(t);
  EXPECT_EQ(img->sprite, on);
  EXPECT_FLOAT_EQ(t->localScale().x, 1.25f);
  EXPECT_FLOAT_EQ(t->localScale().y, 1.25f);
  EXPECT_EQ(t->anchoredPosition(), (ef::Vec2{7, 50}));
  sel->ChangeScaleToDeSelect(t);
  EXPECT_EQ(img->sprite, off);
  EXPECT_FLOAT_EQ(t->localScale().x, 1);
  EXPECT_EQ(t->anchoredPosition(), (ef::Vec2{7, 0}));
}
