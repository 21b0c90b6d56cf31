// The pieces of the selection screens: chapter cards through their whole life, the chapter
// scroll, the scrolled list, page locks, challenge covers, extra sets, and both real scenes.
#include <gtest/gtest.h>

#include "flow_fixture.h"

#include "core/pref_keys.h"
#include "ui/level_selection.h"
#include "ui/level_selection_chapters.h"
#include "ui/level_selection_covers.h"
#include "ui/vip_bundle.h"

using namespace everyfix;
using everyfix::testing::FlowFixture;

namespace {

// Builds single pieces of the selection screens on a bare canvas, steers them by saved prefs and
// the game manager's flags, and checks what they show, save and charge. The pieces read that state
// when they are shown or started, so a test writes the prefs first, then wires the fields, and
// then activates the object or runs a frame. Removals are checked after a further frame. The last
// test leaves the bare scene and loads both real selection scenes, which ties the pieces to their
// scene files.
struct Cards : FlowFixture {
  Cards() {
    engine->registerScene("Sel", [](ef::Scene& s) { s.createRect("Canvas", nullptr, {1080, 1920}); });
    engine->loadSceneNow("Sel");
    frames(1);
  }
  ef::Scene& scene() { return engine->scene(); }
  ef::Object* canvas() { return scene().find("Canvas"); }

  // Borrowed pointers into the running scene, which owns the objects; they are of no use once
  // another scene is loaded.
  struct Card {
    Chapter* chapter;
    ef::Object *levels, *lock, *video, *decoration;
  };
  /// A chapter card named `name`, built inactive so it checks itself when shown.
  Card card(int n, const std::string& name = "") {
    ef::Object* o = scene().createRect(name.empty() ? "Chapter" + std::to_string(n) : name, canvas());
    o->setActive(false);
    // A base height other than 0, so the tests can tell a push added to the card's own position
    // (-300 + 1000) from a position simply set to 1000.
    o->setAnchoredPosition({0, -300});
    auto* c = o->addComponent<Chapter>();
    c->ChaperterNumber = n;
    c->fillBar = scene().createRect("bar", o)->addComponent<ef::Image>();
    // Hangs under the fill bar. The progress test expects it to be hidden exactly when the video
    // badge is shown.
    ef::Object* deco = scene().createRect("spark", c->fillBar->gameObject());
    c->curLevelImg = scene().createRect("picture", o)->addComponent<ef::Image>();
    // One picture for each of a chapter's ten places. The number after "#" lets a test read from
    // the sprite's name which picture was chosen.
    for (int i = 0; i < 10; ++i) c->allCurLevelSprites.push_back("assets/ui/star_full.svg#" + std::to_string(i));
    // Lies beside the card on the canvas, not under it, because an open chapter hides its card and
    // shows its levels; as a child they would vanish with the card.
    ef::Object* levels = scene().createRect("levels", canvas());
    c->OpenLevelsOnUnlock = {levels};
    c->lockSign = scene().createRect("lock", o);
    c->rewardedVideoSign = scene().createRect("video", o);
    // Starts hidden, so a badge seen later was put there by the chapter's own check.
    c->rewardedVideoSign->setActive(false);
    return {c, levels, c->lockSign, c->rewardedVideoSign, deco};
  }
  std::string pictureOf(const Card& c) { return c.chapter->curLevelImg->sprite ? c.chapter->curLevelImg->sprite->name : ""; }
};

}  // namespace

TEST_F(Cards, AChapterCardFollowsTheProgress) {
  struct Case {
    int n, L;
    bool unlockedByVideo;
    bool cardShown, levelsShown, videoBadge;
    float fill;
    float pushedUp;
  };
  // Chapters of ten, the sixth of six; a card two or more chapters ahead is pushed 1000 a step.
  for (const Case c : {Case{3, 25, false, true, false, false, 0.5f, 0}, Case{4, 25, false, true, false, false, 1, 1000},
                       Case{5, 25, false, true, false, false, 1, 2000}, Case{3, 20, false, true, false, false, 0.0f, 0},
                       Case{3, 29, false, true, false, false, 0.9f, 0}, Case{2, 20, false, true, false, true, 1, 0},
                       Case{2, 20, true, false, true, false, 1, 0}, Case{6, 55, false, true, false, false, 0.9f, 0},
                       Case{6, 56, false, true, false, true, 1, 0}}) {
    ef::Prefs::setInt(keys::kLevelNumber, c.L);
    gm().isSimpleLevelSelection = true;
    // Writes the 0 as well as the 1, because prefs outlast a row's card and an unlock from one row
    // must not leak into the next row for the same chapter.
    ef::Prefs::setInt(keys::chapterUnlocked(c.n), c.unlockedByVideo ? 1 : 0);
    // The object's name differs from the pref's key on purpose: the unlocked row can pass only if
    // the chapter finds its key by its number.
    Card k = card(c.n, "Card" + std::to_string(c.n) + "_" + std::to_string(c.L) + (c.unlockedByVideo ? "v" : ""));
    k.chapter->gameObject()->setActive(true);
    const std::string what = "chapter " + std::to_string(c.n) + " at " + std::to_string(c.L);
    EXPECT_EQ(k.chapter->gameObject()->activeSelf(), c.cardShown) << what;
    EXPECT_EQ(k.levels->activeSelf(), c.levelsShown) << what;
    EXPECT_EQ(k.video->activeSelf(), c.videoBadge) << what;
    EXPECT_EQ(k.lock->activeSelf(), !c.videoBadge) << what;
    EXPECT_EQ(k.decoration->activeSelf(), !c.videoBadge) << what;
    // For the chapter in play the bar is full less a tenth for each place left: chapter 3 ends at
    // 30, so progress 25 gives 0.5 and 29 gives 0.9. Chapter 6 ends at 56, so 55 gives 0.9, not
    // five sixths. Chapters still ahead or already finished show 1.
    EXPECT_FLOAT_EQ(k.chapter->fillBar->fillAmount(), c.fill) << what;
    // The steps are n - L / 10 - 1 in whole numbers, and none when that is below 1: chapter 5 at
    // 25 gives 5 - 2 - 1 = 2, so 2000; chapter 3 gives 0.
    EXPECT_FLOAT_EQ(k.chapter->gameObject()->anchoredPosition().y, -300 + c.pushedUp) << what;
    EXPECT_EQ(ef::Prefs::getInt(k.chapter->key()), c.unlockedByVideo ? 1 : 0) << what;
  }
}

TEST_F(Cards, TheCardOfTheChapterBeingPlayedShowsThePictureOfThePlace) {
  gm().isSimpleLevelSelection = true;
  // The picture's index is the progress less the ten places of each earlier chapter: 25 - 20 = 5
  // for chapter 3, and 55 - 50 = 5 for chapter 6.
  for (auto [n, L, index] : {std::tuple{3, 25, 5}, {1, 0, 0}, {6, 55, 5}}) {
    ef::Prefs::setInt(keys::kLevelNumber, L);
    Card k = card(n, "C" + std::to_string(L));
    k.chapter->gameObject()->setActive(true);
    EXPECT_EQ(k.chapter->pictureIndex(L), index);
    EXPECT_NE(pictureOf(k).find("#" + std::to_string(index)), std::string::npos) << pictureOf(k);
  }
  // A short list keeps its last picture rather than reading past its end.
  Card k = card(6, "Short");
  k.chapter->allCurLevelSprites.resize(3);
  EXPECT_EQ(k.chapter->pictureIndex(55), 2);
}

TEST_F(Cards, ShowingACardAgainNeverPushesItTwice) {
  ef::Prefs::setInt(keys::kLevelNumber, 5);
  gm().isSimpleLevelSelection = true;
  Card k = card(4);
  // Three showings and the direct call below make four checks. If each one added its push, the
  // card would end at 11700 instead of 2700.
  for (int i = 0; i < 3; ++i) {
    k.chapter->gameObject()->setActive(true);
    k.chapter->gameObject()->setActive(false);
  }
  k.chapter->CheckForChanges();
  EXPECT_FLOAT_EQ(k.chapter->gameObject()->anchoredPosition().y, -300 + 3000);  // 4 - 0 - 1 steps
}

TEST_F(Cards, AnOpenCardShowsItsLevelsAndStepsAside) {
  // The test saves the unlock but sets no progress: a saved unlock is enough to open a chapter.
  ef::Prefs::setInt("Chapter2", 1);
  Card k = card(2);
  k.chapter->gameObject()->setActive(true);
  EXPECT_FALSE(k.chapter->gameObject()->activeSelf());
  EXPECT_TRUE(k.levels->activeSelf());
}

TEST_F(Cards, TheChapterListScrollsToTheFirstChapterNotOpenHalfASecondIn) {
  auto* list = scene().createRect("list", canvas());
  auto* view = scene().createRect("view", canvas());
  auto* scroll = view->addComponent<ListScroll>();
  scroll->content = list;
  // The list's height runs in a straight line between the two ends, so a value of 0.75 puts it at
  // 0.75 * -5000 = -3750.
  scroll->yAtZero = 0;
  scroll->yAtOne = -5000;
  scroll->setValue(1);
  EXPECT_FLOAT_EQ(list->anchoredPosition().y, -5000);
  ef::Prefs::setInt(keys::kLevelNumber, 35);
  gm().isSimpleLevelSelection = true;
  ef::Prefs::setInt("Chapter1", 1);
  std::vector<Chapter*> chapters;
  // The cards are never activated, so the scroll has to judge the chapters by progress and saved
  // unlocks, not by what their cards show.
  for (int n = 1; n <= 4; ++n) chapters.push_back(card(n).chapter);
  auto* auto_ = scene().create("auto")->addComponent<AutoScrollChapter>();
  auto_->_verticalScrollBar = scroll;
  auto_->_chapters = chapters;
  // One value for each chapter, matched by position. Chapter 1 is open and chapter 2 is not, so
  // the automatic scroll takes index 1, which is 0.75.
  auto_->scrollValues = {1, 0.75f, 0.5f, 0.25f};
  // This wait and the next end on either side of the half second: nothing may have moved at 0.45
  // s, and the turn must be done by 0.55 s.
  seconds(0.45);
  EXPECT_FLOAT_EQ(scroll->value, 1);
  seconds(0.1);
  EXPECT_FLOAT_EQ(scroll->value, 0.75f);
  EXPECT_FLOAT_EQ(list->anchoredPosition().y, -3750);
  // SetValue: the last chapter reached but not open wins (chapters 2 and 3 here).
  auto_->SetValue();
  EXPECT_FLOAT_EQ(scroll->value, 0.5f);
  // A value past the end is held at 1, so the list can't be scrolled beyond yAtOne.
  scroll->setValue(7);
  EXPECT_FLOAT_EQ(scroll->value, 1);
}

TEST_F(Cards, APageLockOpensAfterTwoVideosOrForCoins) {
  auto make = [&](const std::string& name) {
    ef::Object* o = scene().createRect(name, canvas());
    auto* l = o->addComponent<PageLock>();
    l->content = scene().createRect(name + "Content", canvas());
    l->adCounterTxt = scene().createRect("count", o)->addComponent<ef::Text>();
    l->priceTxt = scene().createRect("price", o)->addComponent<ef::Text>();
    // The lock fills its texts and hides its content when it starts, so every field has to be set
    // before this frame.
    frames(1);
    return l;
  };
  PageLock* l = make("PageA");
  EXPECT_EQ(l->adCounterTxt->text, "0 / 2");
  EXPECT_EQ(l->priceTxt->text, "2500");
  EXPECT_FALSE(l->content->activeSelf());
  l->VideoWatches();
  EXPECT_EQ(l->adCounterTxt->text, "1 / 2");
  // Both saved keys come from the object's name: "PageA" for the unlock and "PageAAdCounter" for
  // the count. Renaming the object in a scene would lose what a player has already unlocked.
  EXPECT_EQ(ef::Prefs::getInt("PageAAdCounter"), 1);
  EXPECT_EQ(designs("PageA"), 1u);
  // Taken before the second video, because that one opens the page and removes the cover; `l` must
  // not be used afterwards.
  ef::Object* content = l->content;
  l->VideoWatches();
  EXPECT_TRUE(content->activeSelf());
  EXPECT_EQ(ef::Prefs::getInt("PageA"), 1);
  frames(1);
  EXPECT_EQ(scene().find("Canvas/PageA"), nullptr);

  // Coins: too few leave everything; enough pay and open.
  ef::Prefs::setInt(keys::kCoins, 2499);
  PageLock* c = make("PageB");
  c->UnlockWithCoins();
  EXPECT_EQ(gm().GetCoinsValue(), 2499);
  EXPECT_FALSE(c->content->activeSelf());
  ef::Prefs::setInt(keys::kCoins, 2600);
  c->UnlockWithCoins();
  EXPECT_EQ(gm().GetCoinsValue(), 100);
  EXPECT_EQ(ef::Prefs::getInt("PageB"), 1);

  // An opened page (or one open in this game) never shows its cover.
  PageLock* again = make("PageA");
  (void)again;
  EXPECT_EQ(scene().find("Canvas/PageA"), nullptr);
  // "#1" picks the second object of that name, counted from 0; the content of the first PageA
  // still lies on the canvas.
  EXPECT_TRUE(scene().find("Canvas/PageAContent#1")->activeSelf());
}

TEST_F(Cards, AChallengeCoverGoesForGoodAfterItsVideo) {
  ef::Object* btn = scene().createRect("Challenge1", canvas());
  auto* cover = btn->addComponent<ChallengeLevelBtn>();
  cover->lockObj = scene().createRect("lock", btn);
  frames(1);
  EXPECT_TRUE(cover->locked());
  cover->VideoWatches();
  EXPECT_FALSE(cover->lockObj->activeSelf());
  EXPECT_FALSE(cover->locked());
  // After this frame the cover component is gone but its button stays, so the challenge can be
  // chosen.
  frames(1);
  EXPECT_EQ(btn->getComponent<ChallengeLevelBtn>(), nullptr);
  EXPECT_EQ(ef::Prefs::getInt("Challenge1"), 1);

  // A new button with the same name stands in for a later visit to the screen: the saved key has
  // to open it without another video.
  ef::Object* next = scene().createRect("Challenge1", canvas());
  ef::Object* lock = scene().createRect("lock", next);
  next->addComponent<ChallengeLevelBtn>()->lockObj = lock;
  frames(2);
  EXPECT_FALSE(lock->activeSelf());
  EXPECT_EQ(next->getComponent<ChallengeLevelBtn>(), nullptr);
}

TEST_F(Cards, ExtraSetsAreOpenAndTheirButtonsEnterTheirLevels) {
  ef::Object* set = scene().createRect("set", canvas());
  // The image sits on the set, which is the cover's parent, so VipBundle has to reach up to switch
  // it off as well as hide its own object.
  auto* dim = set->addComponent<ef::Image>();
  ef::Object* cover = scene().createRect("cover", set);
  cover->addComponent<VipBundle>();
  auto* sel = scene().create("LevelSelection")->addComponent<LevelSelection>();
  auto* b = scene().createRect("b", set)->addComponent<BundleLevel>();
  // The button passes its own two numbers on through this selection; the flags checked below show
  // that they arrive in the right order.
  b->_script = sel;
  b->bundleNumber = 3;
  b->levelNumber = 2;
  frames(1);
  EXPECT_FALSE(cover->activeSelf());
  EXPECT_FALSE(dim->enabled());
  b->LoadLevel();
  EXPECT_TRUE(gm().isBundleLevelMode);
  EXPECT_EQ(gm().bundleNumber, 3);
  EXPECT_EQ(gm().bundleLevelNumber, 2);
}

TEST_F(Cards, BothSelectionScenesLoadFromTheirFiles) {
  ef::Prefs::setInt(keys::kLevelNumber, 0);
  ASSERT_TRUE(engine->loadSceneNow("LevelSelection"));
  frames(2);
  ASSERT_NE(LevelSelection::instance, nullptr);
  LevelSelection* s = LevelSelection::instance;
  EXPECT_TRUE(gm().isSimpleLevelSelection);
  ASSERT_EQ(s->levelBtns.size(), 56u);
  int shown = 0;
  // Counts buttons that can really be seen: one whose own flag is on but whose parent is hidden
  // adds nothing.
  for (ef::Object* b : s->levelBtns) shown += b->activeInHierarchy();
  EXPECT_EQ(shown, 1);
  EXPECT_TRUE(s->levelBtns[0]->getComponent<LevelPicture>()->questionMark());
  // With no progress the list stands at its base height of 734; each level passed adds about 64.
  EXPECT_FLOAT_EQ(s->contentTransform->anchoredPosition().y, 734);
  EXPECT_EQ(s->vipBundles.size(), 4u);

  ASSERT_TRUE(engine->loadSceneNow("O_LevelSelection"));
  frames(2);
  // The second scene has its own selection, so `s` is out of date from here on and the instance
  // has to be read again.
  ASSERT_NE(LevelSelection::instance, nullptr);
  EXPECT_FALSE(gm().isSimpleLevelSelection);
  EXPECT_EQ(engine->scene().findComponents<Chapter>(true).size(), 6u);
  // The chapter list opens at its top, its height being what it shows (the stacking works it out).
  auto* list = engine->scene().findComponent<ListScroll>();
  ASSERT_NE(list, nullptr);
  EXPECT_FLOAT_EQ(list->value, 1);
  // A value of 1 stands for yAtOne. That height is worked out from the cards on show, so the test
  // compares with the field instead of a fixed number.
  EXPECT_FLOAT_EQ(LevelSelection::instance->contentTransform->anchoredPosition().y, list->yAtOne);
}
