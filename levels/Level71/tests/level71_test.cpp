// The phone call, played on its keys: what the display shows for what is typed (eight digits at
// most, the delete key), the call that completes 2.2 s later only for exactly the number on the
// note, the red digits and the restart otherwise, and that restart giving way to a player who
// leaves by the back key. A dead pad during the call and after the end.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/pref_keys.h"
#include "engine/store.h"
#include "interface_level_fixture.h"
#include "levels/Level71/Level71.h"

using namespace everyfix;

namespace {

struct Phone : everyfix::testing::InterfaceLevelFixture {
  void enter(bool simple) {
    ASSERT_NE((enterLevel<Level71>("Level71", simple)), nullptr);
  }
  Level71* lvl() { return dynamic_cast<Level71*>(level()); }
  /// Presses keys as a player: a digit, 'D' for delete, 'C' for call.
  void type(const std::string& keys) {
    for (char k : keys) {
      if (k == 'D') tap("**/Level71/Phone/Delete");
      else if (k == 'C') tap("**/Level71/Phone/Call");
      else if (k != ' ') tap("**/Level71/Phone/Key" + std::string(1, k));
    }
  }
  /// The display read from left to right, by the pictures its digits show.
  std::string display() {
    std::vector<ef::Object*> d = lvl()->digitImages();
    std::sort(d.begin(), d.end(), [](ef::Object* a, ef::Object* b) { return a->position().x < b->position().x; });
    std::string out;
    for (ef::Object* o : d) {
      const auto& sprite = o->getComponent<ef::Image>()->sprite;
      const auto& all = lvl()->numberSprites;
      out += static_cast<char>('0' + (std::find(all.begin(), all.end(), sprite) - all.begin()));
    }
    return out;
  }
  std::string dialed() {
    std::string out;
    for (int n : lvl()->dialedNumbers) out += static_cast<char>('0' + n);
    return out;
  }
  uint64_t levelId() { return level() ? level()->object().id() : 0; }
};

}  // namespace

TEST_F(Phone, TheDisplayShowsWhatIsTypedInOrderAtMostEightDigits) {
  const struct { const char* keys; const char* shown; } cases[] = {
      {"4729163", "4729163"},
      {"123456789", "12345678"},     // a ninth digit is ignored
      {"12345678D9", "12345679"},    // after a delete another one fits
      {"DD1", "1"},                  // deleting with nothing typed does nothing
      {"12DDD3", "3"},
      {"7D", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    enter(true);
    type(c.keys);
    EXPECT_EQ(display(), c.shown);
    EXPECT_EQ(dialed(), c.shown) << "the digits compared are the digits shown";
    EXPECT_EQ(lvl()->numberOfInputDigits, static_cast<int>(std::string(c.shown).size()));
  }
}

TEST_F(Phone, OnlyExactlyTheNumberOnTheNoteCompletesAndOnlyAfterTheRinging) {
  const struct { const char* keys; bool right; } cases[] = {
      {"4729163", true},
      {"472916", false},    // too few
      {"47291630", false},  // too many
      {"4729164", false},   // one digit wrong
      {"", false},          // nothing typed
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    LevelOutcome::reset();
    enter(true);
    type(c.keys);
    const uint64_t id = levelId();
    const std::string shown = display();
    tap("**/Level71/Phone/Call");  // the call starts with this frame's release
    seconds(2.1);
    EXPECT_EQ(LevelOutcome::completions, 0) << "still ringing";
    seconds(0.15);
    EXPECT_EQ(LevelOutcome::completions, c.right ? 1 : 0);
    for (ef::Object* d : lvl()->digitImages())
      EXPECT_EQ(d->getComponent<ef::Image>()->color(), (c.right ? lvl()->rightColor : ef::Color{1, 0, 0, 1}));
    EXPECT_EQ(display(), shown);
    seconds(0.9);  // 3.15 s
    EXPECT_EQ(levelId(), id) << "red for a whole second first";
    seconds(0.15);
    EXPECT_EQ(levelId() != id, !c.right) << "a wrong number starts the level afresh";
    if (!c.right) {
      ASSERT_NE(lvl(), nullptr);
      EXPECT_EQ(display(), "");
      EXPECT_TRUE(active("**/Level71/Note/Sticker"));
    }
  }
}

TEST_F(Phone, TheRestartAfterAWrongNumberGivesWayToAPlayerLeavingByBack) {
  // With the pacing flag up the back key goes through the 3 s loading panel, so the restart falls
  // due while the player is on the way out.
  const struct { bool simple; const char* leavesTo; } cases[] = {
      {false, "O_LevelSelection"},
      {true, "LevelSelection"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.leavesTo);
    enter(c.simple);
    pacingFlag(true);
    type("555C");
    seconds(2.5);  // the digits are red
    ui()->OnclickBack();
    seconds(4.0);
    EXPECT_EQ(engine->scene().name(), c.leavesTo);
  }
}

TEST_F(Phone, ThePadIsDeadDuringTheCallAndAfterTheEndAndTheStickerPeelsOnce) {
  ef::Prefs::setInt(keys::kSounds, 1);
  enter(false);
  const uint64_t mark = sounds().mark();
  tap("**/Level71/Note");
  EXPECT_FALSE(active("**/Level71/Note/Sticker"));
  EXPECT_TRUE(active("**/Level71/Note/Number"));
  tap("**/Level71/Note");
  EXPECT_TRUE(active("**/Level71/Note/Number"));

  type("4729163C");
  seconds(1.0);
  type("1D2C");
  EXPECT_EQ(display(), "4729163");
  seconds(1.5);
  EXPECT_EQ(LevelOutcome::completions, 1) << "the full completion in scenario play too";
  type("D9C");
  seconds(1.0);
  EXPECT_EQ(display(), "4729163");
  EXPECT_EQ(LevelOutcome::completions, 1);
  EXPECT_EQ(sounds().count("", mark), 0) << "no level sound with sounds off";
}
