// The cash machine, played with a finger: a card let go away from the slot goes back to the
// ledge at its normal size (also one that has been in the machine before), a card let go as it
// reaches the slot goes in, a wrong card is drawn
// in, shakes the machine under a cross and is back in its place 2.4 s after the drop with no card
// taking the finger meanwhile, and the bank's own card pays out a note whose end completes the
// level, once, in both arrangements.
#include <gtest/gtest.h>

#include <string>

#include "core/pref_keys.h"
#include "engine/store.h"
#include "interface_level_fixture.h"
#include "levels/Level73/Level73.h"
#include "levels/Level73/Level73_AtmCard.h"

using namespace everyfix;
using ef::Vec2;

namespace {

struct CashMachine : everyfix::testing::InterfaceLevelFixture {
  void enter(bool simple) { ASSERT_NE((enterLevel<Level73>("Level73", simple)), nullptr); }
  Level73* lvl() { return dynamic_cast<Level73*>(level()); }
  static std::string cardPath(const std::string& name) { return "**/Level73/Cards/" + name; }
  Level73_AtmCard& card(const std::string& name) { return *find(cardPath(name))->getComponent<Level73_AtmCard>(); }
  Vec2 at(const std::string& name) { return pointOf(cardPath(name)); }
  Vec2 slot() { return pointOf("**/Level73/Slot/insertCardPos"); }
  Vec2 machineAt() { return lvl()->atmMachine->object().position(); }
  /// Carries a card from where it lies to `to` and lets go there.
  void carry(const std::string& name, Vec2 to) { drag(at(name), to, 0.4); }
  static float dist(Vec2 a, Vec2 b) { return (a - b).length(); }
};

}  // namespace

TEST_F(CashMachine, ACardLetGoAwayFromTheSlotGoesBackToTheLedgeAtItsNormalSize) {
  const struct {
    const char* card;
    Vec2 drop;
    bool triedBefore;  // drawn in once already (a wrong card) before this drop
    const char* where;
  } cases[] = {
      {"CardTomato", {960, 1100}, false, "beside the machine"},
      {"CardPlum", {520, 545}, false, "on the screen, above the slot"},
      {"CardTeal", {1000, 1800}, false, "on the ledge's far end"},
      {"CardTomato", {960, 1100}, true, "beside the machine, after a go in the slot"},
      {"CardPlum", {520, 545}, true, "on the screen, after a go in the slot"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.card) + " " + c.where);
    enter(true);
    Level73_AtmCard& k = card(c.card);
    const Vec2 home = at(c.card);
    if (c.triedBefore) {
      carry(c.card, slot());
      seconds(2.6);
      ASSERT_TRUE(lvl()->canTakeInput);
      ASSERT_LT(dist(at(c.card), home), 0.5f);
    }
    const uint64_t mark = sounds().mark();
    fingerDown(home);
    seconds(0.2);
    EXPECT_NEAR(k.object().localScale().x, Level73_AtmCard::kHeldScale, 1e-4f) << "grown in the finger";
    fingerTo(c.drop, 0.4);
    EXPECT_LT(dist(at(c.card), c.drop), 0.5f) << "under the finger";
    fingerUp();
    EXPECT_LT(dist(at(c.card), home), 0.5f) << "back in its place";
    seconds(0.3);
    EXPECT_NEAR(k.object().localScale().x, 1.0f, 1e-4f);
    EXPECT_FALSE(k.isMoving);
    EXPECT_TRUE(k.is_dragable);
    EXPECT_TRUE(lvl()->canTakeInput);
    EXPECT_EQ(sounds().count("card-in", mark), 0) << "the machine took nothing";
    seconds(1.5);
    EXPECT_LT(dist(at(c.card), home), 0.5f);
    EXPECT_EQ(LevelOutcome::completions, 0);
  }
}

TEST_F(CashMachine, ACardCarriedOntoTheSlotInTheLastFrameBeforeTheReleaseGoesIn) {
  // Frames of 1/64 s against physics steps of 1/50 s: over eight phases some release frame has no
  // step between the card's arrival and the release, so the trigger has not reported it yet.
  for (int phase = 0; phase < 8; ++phase) {
    SCOPED_TRACE(phase);
    enter(true);
    Level73_AtmCard& k = card("CardTomato");
    fingerDown(at("CardTomato"));
    frames(phase);
    fingerTo(slot(), 1.0 / 64);  // one frame: from the ledge straight onto the slot
    fingerUp();
    EXPECT_TRUE(k.isMoving) << "drawn in";
    EXPECT_FALSE(lvl()->canTakeInput);
    seconds(2.6);
    EXPECT_TRUE(lvl()->canTakeInput) << "and back out";
  }
}

TEST_F(CashMachine, AWrongCardShakesTheMachineUnderACrossAndIsBackAfterTwoPointFourSeconds) {
  enter(true);
  Level73& l = *lvl();
  Level73_AtmCard& wrong = card("CardTomato");
  const Vec2 home = at("CardTomato"), plumHome = at("CardPlum"), machineRest = machineAt();
  const uint64_t mark = sounds().mark();
  carry("CardTomato", slot());  // the drop: t = 0
  EXPECT_FALSE(l.canTakeInput);
  EXPECT_FALSE(wrong.is_dragable);

  // While it is swiped no card takes the finger: the plum card stays on the ledge.
  seconds(0.05);
  fingerDown(plumHome);
  fingerTo(slot(), 0.3);
  EXPECT_LT(dist(at("CardPlum"), plumHome), 0.5f);
  fingerUp();
  seconds(0.5);  // t ≈ 0.9: inside the machine, cut away by the slot's mask
  EXPECT_LT(dist(wrong.object().position(), wrong.pos2->position()), 0.01f);
  EXPECT_EQ(wrong.picture()->maskInteraction, ef::MaskInteraction::VisibleOutsideMask);
  EXPECT_FALSE(l.cross->activeSelf());

  seconds(0.3);  // t ≈ 1.2: the cross is on and the machine shakes
  EXPECT_TRUE(l.cross->activeSelf());
  EXPECT_TRUE(l.atmMachine->isPlaying());
  seconds(0.9);  // t ≈ 2.1: the shake is over and the machine stands where it stood
  EXPECT_FALSE(l.cross->activeSelf());
  EXPECT_FALSE(l.atmMachine->isPlaying());
  EXPECT_LT(dist(machineAt(), machineRest), 1e-4f);
  EXPECT_FALSE(l.canTakeInput);

  seconds(0.2);  // t ≈ 2.3: on its way back, whole again, still not taking the finger
  EXPECT_GT(dist(at("CardTomato"), home), 1.0f);
  EXPECT_EQ(wrong.picture()->maskInteraction, ef::MaskInteraction::None);
  EXPECT_FALSE(l.canTakeInput);
  seconds(0.15);  // t ≈ 2.45: home, and every card takes the finger again
  EXPECT_LT(dist(at("CardTomato"), home), 0.5f);
  EXPECT_TRUE(l.canTakeInput);
  EXPECT_TRUE(wrong.is_dragable);
  EXPECT_TRUE(wrong.is_allowed_to_return);
  EXPECT_EQ(sounds().count("card-reject", mark), 1);
  EXPECT_EQ(sounds().count("card-pick", mark), 1) << "the refused press made no sound";

  // As often as the player likes: the plum card is drawn in and comes back the same way.
  carry("CardPlum", slot());
  seconds(2.5);
  EXPECT_LT(dist(at("CardPlum"), plumHome), 0.5f);
  EXPECT_EQ(sounds().count("card-reject", mark), 2);
  EXPECT_EQ(LevelOutcome::completions, 0);
}

TEST_F(CashMachine, TheBanksOwnCardPaysOutAndTheNoteEndsTheRunOnceInBothArrangements) {
  const struct {
    bool simple;
  } cases[] = {{true}, {false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.simple ? "simple" : "scenario, sounds off");
    LevelOutcome::reset();
    ef::Prefs::setInt(keys::kSounds, c.simple ? 0 : 1);
    enter(c.simple);
    Level73& l = *lvl();
    const Vec2 tomatoHome = at("CardTomato");
    const Vec2 noteStart = l.paperBill->object().anchoredPosition();
    const uint64_t mark = sounds().mark();
    carry("CardTeal", slot());  // t = 0
    seconds(0.75);
    EXPECT_FALSE(l.tick->activeSelf());
    seconds(0.1);  // t ≈ 0.85: in, and the tick is on
    EXPECT_TRUE(l.tick->activeSelf());
    EXPECT_FALSE(l.cross->activeSelf());
    EXPECT_LT(dist(l.paperBill->object().anchoredPosition(), noteStart), 1e-3f) << "the note waits 0.2 s";
    seconds(1.0);  // t ≈ 1.85: the note is sliding out, not yet out
    EXPECT_GT(dist(l.paperBill->object().anchoredPosition(), noteStart), 100.0f);
    EXPECT_EQ(LevelOutcome::completions, 0);
    seconds(0.25);  // t ≈ 2.1: out, and the level is complete
    EXPECT_EQ(LevelOutcome::completions, 1);
    EXPECT_TRUE(l.isLevelCleared);
    EXPECT_EQ(designs(designReport(1)), 0u) << "no designs";

    // Afterwards: the right card stays in, no other card leaves the ledge, nothing ends again.
    EXPECT_FALSE(card("CardTeal").is_dragable);
    carry("CardTomato", slot());
    EXPECT_LT(dist(at("CardTomato"), tomatoHome), 0.5f);
    l.levelCleared();
    l.paperBill->restart();
    seconds(1.5);
    EXPECT_LT(dist(at("CardTomato"), tomatoHome), 0.5f);
    EXPECT_FALSE(l.cross->activeSelf());
    EXPECT_EQ(LevelOutcome::completions, 1);
    EXPECT_TRUE(active("**/ThumbsUp") || lm()->levelCompleteCalled) << "the completion sequence runs";
    if (c.simple) {
      for (const char* clip : {"card-pick", "card-in", "card-accept", "note-out"})
        EXPECT_EQ(sounds().count(clip, mark), 1) << clip;
    } else {
      EXPECT_EQ(sounds().count("", mark), 0) << "no level sound with sounds off";
    }
  }
}
