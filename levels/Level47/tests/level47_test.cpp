// Can crushing on its real template with a real finger: a can let go near its spot stands on the
// line, one let go far from it drops through; a stomp squashes the can on the line and crushes it
// (its collider reshaped between physics steps, then passable for good); stomps with no can or
// during a stomp; a can let go inside the raised shoe; three crushes ending the run once; scenario
// play's endless looks and its restart only after a crush; the sound setting.
#include <cmath>
#include <set>
#include <string>

#include "engine/store.h"
#include "bodies_on_screen.h"
#include "interface_level_fixture.h"
#include "levels/Level47/Level47.h"
#include "levels/Level47/Level47Cans.h"
#include "levels/Level47/Level47Shoe.h"

using namespace everyfix;
using everyfix::testing::InterfaceLevelFixture;
using ef::Vec2;

namespace {

Vec2 screenOf(Vec2 world) { return {540 + world.x * 192, 960 - world.y * 192}; }

struct CanCrushing : InterfaceLevelFixture {
  Level47* lvl = nullptr;
  void enterLevel(bool simple) {
    lvl = InterfaceLevelFixture::enterLevel<Level47>("Level47", simple);
    ASSERT_NE(lvl, nullptr);
    ASSERT_NE(can(), nullptr);
  }
  Level47Cans* can() { return lvl->currentCan() ? lvl->currentCan()->getComponent<Level47Cans>() : nullptr; }
  Vec2 spot() { return find("**/Room/CanSpot")->position(); }
  ef::BoxCollider& line() { return *find("**/Room/DotLine")->getComponent<ef::BoxCollider>(); }
  ef::BoxCollider& shoeBox() { return *find("**/Room/Shoe")->getComponent<ef::BoxCollider>(); }
  /// Lifts the can on show off the floor and lets it go `above` over `at` (world, its bottom).
  void carry(Vec2 at, float above = 0.1f, double hold = 0.6) {
    Level47Cans* c = can();
    const Vec2 grip = c->object().position() + Vec2{0, 0.45f};
    fingerDown(screenOf(grip));
    fingerTo(screenOf({grip.x, 0.2f}), 0.3);
    fingerTo(screenOf(at + Vec2{0, 0.45f + above}), 0.4);
    seconds(hold);
    fingerUp();
    seconds(0.4);
  }
  void stomp() { tap("**/StompButton"); }
  void crushOne() {
    carry(spot());
    stomp();
    seconds(1.8);
  }
};

}  // namespace

TEST_F(CanCrushing, ACanLetGoNearItsSpotStandsThereAndOneLetGoFarDropsThroughTheLine) {
  struct Case {
    const char* what;
    Vec2 offset;  // from the spot, world units
    bool onLine;
  } const cases[] = {
      {"right over the spot", {0, 0.1f}, true},
      {"a little off to the side", {0.5f, 0.2f}, true},
      {"far above the spot", {0, 1.0f}, false},
      {"over the line's end, 0.8 aside", {0.8f, 0.1f}, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    enterLevel(true);
    carry(spot() + k.offset, 0);
    seconds(1);
    Level47Cans* c = can();
    EXPECT_EQ(lvl->onDotedLine, k.onLine);
    EXPECT_EQ(line().isTrigger(), !k.onLine);
    if (k.onLine) {
      EXPECT_LT((c->object().position() - spot()).length(), 0.03f) << "set on its spot (it rests on the line's skin)";
      EXPECT_EQ(c->object().getComponent<ef::SpriteRenderer>()->maskInteraction, ef::MaskInteraction::VisibleOutsideMask);
    } else {
      EXPECT_LT(c->object().position().y, spot().y - 1) << "dropped into the bin";
      EXPECT_EQ(c->object().getComponent<ef::SpriteRenderer>()->maskInteraction, ef::MaskInteraction::None) << "seen in the bin";
    }
    EXPECT_TRUE(shoeBox().enabled()) << "the shoe's box is back on after the release";
  }
}

TEST_F(CanCrushing, AStompSquashesTheCanAndCrushesItWithItsBoxReshapedBetweenSteps) {
  enterLevel(true);
  carry(spot());
  ASSERT_TRUE(lvl->onDotedLine);
  Level47Cans* c = can();
  ef::Object& o = c->object();
  const float height = o.localScale().y;
  auto* box = o.getComponent<ef::BoxCollider>();
  const uint64_t mark = sounds().mark();
  stomp();
  EXPECT_TRUE(lvl->isShoeMoving);
  // Squashed on the way down: its height follows the sole.
  float last = height;
  bool shrank = false;
  while (lvl->count == 0 && lvl->isShoeMoving) {
    frames(1);
    if (lvl->count == 0) {
      EXPECT_LE(o.localScale().y, last + 1e-5f) << "never grows back while the shoe comes down";
      shrank = shrank || o.localScale().y < last;
      last = o.localScale().y;
    }
  }
  ASSERT_EQ(lvl->count, 1);
  EXPECT_TRUE(shrank);
  EXPECT_NEAR(o.localScale().y, height * 0.25f, 0.03f) << "flat";
  EXPECT_TRUE(c->isCrushed);
  EXPECT_FALSE(c->is_dragable);
  EXPECT_TRUE(c->BrokeCan->child(0)->activeSelf()) << "the flat can shows";
  EXPECT_EQ(box->size(), lvl->crushedBoxSize);
  EXPECT_EQ(box->offset(), lvl->crushedBoxOffset);
  // The crush came from a trigger handler after a step; the world builds the new box at the next.
  frames(2);
  // The world's box, turned with the can: its bounding box from the crushed size at the can's scale.
  const ef::Rect b = box->bounds();
  const float w = lvl->crushedBoxSize.x * o.localScale().x, h = lvl->crushedBoxSize.y * o.localScale().y;
  const float turn = o.rotation() * 3.14159265f / 180;
  EXPECT_NEAR(b.w, w * std::fabs(std::cos(turn)) + h * std::fabs(std::sin(turn)), 0.05f);
  EXPECT_NEAR(b.h, w * std::fabs(std::sin(turn)) + h * std::fabs(std::cos(turn)), 0.05f);
  EXPECT_TRUE(line().isTrigger()) << "the flat can drops through";
  seconds(0.5);
  EXPECT_FALSE(line().isTrigger()) << "closed again 0.4 s after the crush";
  EXPECT_LT(o.position().y, spot().y - 0.5f);
  EXPECT_EQ(sounds().count("can-touch", mark), 1);
  EXPECT_GE(sounds().count("can-squash", mark), 1);
  EXPECT_EQ(sounds().count("can-drop", mark), 1);
  EXPECT_EQ(sounds().count("click", mark), 1);

  // A new can half a second after the crush; the crushed one goes 3.5 s after it.
  ef::Ref<ef::Object> crushed(&o);
  EXPECT_NE(lvl->currentCan(), &o);
  ASSERT_NE(can(), nullptr);
  EXPECT_FALSE(can()->isCrushed);
  seconds(3.2);
  EXPECT_TRUE(crushed.expired());
}

TEST_F(CanCrushing, AStompWithNoCanCountsNothingAndAStompDuringOneIsIgnored) {
  enterLevel(true);
  ef::Object* shoe = find("**/Room/Shoe");
  const float up = shoe->position().y;
  const uint64_t mark = sounds().mark();
  stomp();
  seconds(0.5);
  const float halfway = shoe->position().y;
  EXPECT_LT(halfway, up);
  stomp();  // ignored: the shoe goes on as it was
  seconds(0.3);
  EXPECT_LT(shoe->position().y, halfway);
  seconds(1.0);
  EXPECT_FALSE(lvl->isShoeMoving);
  EXPECT_NEAR(shoe->position().y, up, 1e-4f);
  EXPECT_EQ(sounds().count("click", mark), 1);
  EXPECT_EQ(lvl->count, 0);
  EXPECT_FALSE(can()->isCrushed);
}

TEST_F(CanCrushing, ACanLetGoInsideTheRaisedShoeIsLeftAlone) {
  enterLevel(true);
  const Vec2 inShoe = find("**/Room/Shoe")->position() + Vec2{0, -0.3f};
  Level47Cans* c = can();
  const Vec2 grip = c->object().position() + Vec2{0, 0.45f};
  fingerDown(screenOf(grip));
  fingerTo(screenOf({grip.x, 0.6f}), 0.3);
  fingerTo(screenOf(inShoe + Vec2{0, 0.45f}), 0.3);
  seconds(0.5);
  fingerUp();
  frames(3);
  EXPECT_FALSE(find("**/Room/Shoe")->getComponent<Level47Shoe>()->is_interacted);
  EXPECT_TRUE(c->object().getComponent<ef::SpriteRenderer>()->enabled()) << "not squashed without a stomp";
  EXPECT_FALSE(c->BrokeCan->activeSelf());
}

// A stomp already on its way when the can is brought under it touches the can but may miss the
// line with it (the shoe's box is off while the can is carried): the can must not be left showing
// its crumpled picture, and the next stomp crushes it as usual.
TEST_F(CanCrushing, ACanCarriedUnderAStompAlreadyUnderWayIsWholeAfterwardsAndTheNextStompCrushesIt) {
  // The carry takes 0.7 s and the shoe is down 1 s after the press: let go as it gets there, at
  // the bottom and as it rises again.
  for (double hold : {0.2, 0.3, 0.4, 0.5}) {
    SCOPED_TRACE(hold);
    enterLevel(true);
    Level47Cans* c = can();
    stomp();
    carry(spot(), 0.1f, hold);
    seconds(2.0);
    ASSERT_FALSE(lvl->isShoeMoving);
    if (lvl->count == 0) {
      EXPECT_TRUE(c->object().getComponent<ef::SpriteRenderer>()->enabled()) << "whole again";
      EXPECT_FALSE(c->BrokeCan->activeSelf());
      EXPECT_NEAR(c->object().localScale().y, 1.0f, 1e-4f);
      if (!lvl->onDotedLine) carry(spot());
      stomp();
      seconds(1.8);
    }
    EXPECT_EQ(lvl->count, 1);
    EXPECT_TRUE(c->isCrushed);
  }
}

TEST_F(CanCrushing, ThreeCrushesEndTheRunHalfASecondAfterTheThirdAndOnlyOnce) {
  enterLevel(true);
  crushOne();
  crushOne();
  EXPECT_EQ(lvl->count, 2);
  carry(spot());
  stomp();
  while (lvl->count < 3) frames(1);
  seconds(0.45);
  EXPECT_FALSE(lvl->isWin);
  seconds(0.1);
  EXPECT_TRUE(lvl->isWin);
  EXPECT_EQ(LevelOutcome::completions, 1);
  // Nothing more after the win (the next level comes 3 s on): no fourth can, stomps change nothing.
  ef::Ref<Level47> still(lvl);
  seconds(0.8);
  EXPECT_EQ(lvl->count, 3);
  stomp();
  seconds(1.6);
  ASSERT_FALSE(still.expired());
  EXPECT_EQ(lvl->count, 3);
  EXPECT_EQ(lvl->currentCan()->getComponent<Level47Cans>()->isCrushed, true) << "no fourth can";
  EXPECT_EQ(LevelOutcome::completions, 1);
}

TEST_F(CanCrushing, ACrushedCanTakesNoPressAndNeverStandsOnTheLineAgain) {
  enterLevel(true);
  carry(spot());
  Level47Cans* c = can();
  stomp();
  while (lvl->count == 0) frames(1);
  ef::Object& o = c->object();
  seconds(0.3);
  const Vec2 at = o.position();
  fingerDown(screenOf(at));
  EXPECT_FALSE(c->isDragging());
  fingerUp();
  // Put back on the line by force: it drops through.
  o.setPosition(spot() + Vec2{0, 0.3f});
  c->body->setVelocity({});
  seconds(0.8);
  EXPECT_LT(o.position().y, spot().y - 0.3f);
  EXPECT_FALSE(lvl->onDotedLine);
}

TEST_F(CanCrushing, ScenarioPlayIsEndlessInRandomLooksAndRestartsOnlyAfterACrush) {
  enterLevel(false);
  pacingFlag(true);
  enterLevel(false);  // entered again with the flag up
  ef::Ref<Level47> first(lvl);
  EXPECT_EQ(designs(designReport(1)), 2u);
  seconds(0.5);
  EXPECT_FALSE(first.expired()) << "entering with the pacing flag up does not reload";
  EXPECT_TRUE(AdsTimer::CanShowAd());
  pacingFlag(false);
  std::set<std::string> looks;
  for (int i = 0; i < 4; ++i) {
    looks.insert(can()->object().getComponent<ef::SpriteRenderer>()->sprite->name);
    crushOne();
  }
  EXPECT_EQ(lvl->count, 4);
  EXPECT_FALSE(lvl->isWin) << "no end in scenario play";
  EXPECT_EQ(designs(designReport(1)), 6u);
  EXPECT_GE(looks.size(), 2u) << "random looks";
  EXPECT_EQ(LevelOutcome::completions, 0);
  // With the flag up the next can restarts the level.
  pacingFlag(true);
  carry(spot());
  stomp();
  while (lvl->count == 4) frames(1);
  seconds(0.6);
  EXPECT_FALSE(AdsTimer::CanShowAd()) << "the restart took the flag down";
  seconds(3.5);
  EXPECT_TRUE(first.expired());
  ASSERT_NE(level(), nullptr);
}

TEST_F(CanCrushing, WithSoundsOffTheLevelIsSilent) {
  ef::Prefs::setInt("sounds", 1);
  enterLevel(true);
  crushOne();
  EXPECT_EQ(lvl->count, 1);
  for (const ef::PlayRecord& r : sounds().entries())
    EXPECT_EQ(r.source.find("Level47"), std::string::npos) << r.clip << " at " << r.source;
  ef::Prefs::setInt("sounds", 0);
}

TEST_F(CanCrushing, RandomPlayLosesNoCanOffTheScreen) {
  for (const unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
    SCOPED_TRACE(seed);
    enterLevel(false);  // endless: the storm never ends the run
    everyfix::testing::throwBodiesAbout(*this, seed, 20);
    seconds(4);
    lvl = dynamic_cast<Level47*>(level());  // restarted when the pacing flag came up after a crush
    ASSERT_NE(lvl, nullptr);
    EXPECT_EQ(everyfix::testing::bodiesOffScreen(lvl->object()), std::vector<std::string>{});
    ASSERT_NE(can(), nullptr);
  }
}
