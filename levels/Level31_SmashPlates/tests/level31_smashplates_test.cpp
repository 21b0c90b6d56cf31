// The pot smashing level on its real template in a hand-stepped gameplay scene: taps that throw
// and taps that do not, a piece breaking off when its stone lands (and again when hit again), the
// falling apart at half the pieces, the ending once, the shelf shuffle of scenario play, the
// broken pieces' layer, and a long random run that must leave no count growing.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/input.h"
#include "engine/physics.h"
#include "engine/store.h"
#include "interface_level_fixture.h"
#include "level_monkey.h"
#include "levels/Level31_SmashPlates/Level31_Pot.h"
#include "levels/Level31_SmashPlates/Level31_PotPiece.h"
#include "levels/Level31_SmashPlates/Level31_SmashPlates.h"
#include "presentation/vibration_log.h"

using namespace everyfix;
using everyfix::testing::InterfaceLevelFixture;
using everyfix::testing::SceneCounts;
using everyfix::testing::monkeyRun;
using everyfix::testing::peak;
using ef::Vec2;

namespace {

TEST(PotFallsApart, AtHalfItsPiecesRoundedDownAndNeverUntouched) {
  const struct { int pieces, broken; bool falls; } cases[] = {
      {5, 1, false}, {5, 2, true},  // five halved is two
      {6, 2, false}, {6, 3, true},
      {2, 1, true},
      {1, 0, false},  // halving one piece gives none: the pot must not fall apart untouched
      {1, 1, true},
      {0, 0, true},   // nothing left standing
  };
  for (const auto& c : cases)
    EXPECT_EQ(Level31_Pot::FallsApart(c.pieces, c.broken), c.falls) << c.broken << " of " << c.pieces;
}

TEST(ShelfShuffle, EachPlayShiftsTheLinesOneMorePlaceAndWrapsAfterThree) {
  // For the play counted a: the stored position each of the three lines takes.
  const struct { int a; int places[3]; } cases[] = {
      {0, {0, 1, 2}}, {1, {1, 2, 0}}, {2, {2, 0, 1}}, {3, {0, 1, 2}}, {7, {1, 2, 0}},
      {-1, {2, 0, 1}},  // a damaged saved value still picks real positions
  };
  for (const auto& c : cases)
    for (int j = 0; j < 3; ++j) EXPECT_EQ(Level31_SmashPlates::ShuffledPosition(c.a, j, 3), c.places[j]) << "a " << c.a << " line " << j;
}

struct PotSmashing : InterfaceLevelFixture {
  Level31_SmashPlates* enter(Arrangement a) { return play<Level31_SmashPlates>("Level31_SmashPlates", a); }
  Level31_SmashPlates* lvl() { return dynamic_cast<Level31_SmashPlates*>(level()); }
  Level31_Pot* pot(const std::string& name) { return find("**/" + name)->getComponent<Level31_Pot>(); }
  Level31_PotPiece* piece(const std::string& pot, int i) {
    return find("**/" + pot + "/Piece" + std::to_string(i))->getComponent<Level31_PotPiece>();
  }
  static Vec2 image(Vec2 world) { return {540 + world.x * 192, 960 - world.y * 192}; }
  static Vec2 centre(Level31_PotPiece* p) { return p->gameObject()->getComponent<ef::Collider>()->bounds().center(); }
  /// A tap at a world point.
  void tapWorld(Vec2 world) { tapAt(image(world)); }
  int smashes() {
    auto& log = engine->system<ef::AudioSystem>()->playLog();
    return log.count("pot-smash-1") + log.count("pot-smash-2") + log.count("pot-smash-3");
  }
  /// Breaks enough pieces of every pot straight away (as landed stones would).
  void breakAll() {
    for (Level31_Pot* p : lvl()->allPots)
      for (int i = 0; i < 3 && i < static_cast<int>(p->allPieces.size()); ++i) p->allPieces[i]->HitByStone();
  }
};

TEST_F(PotSmashing, AStoneFliesForItsFlightTimeThenThePieceBreaksOffAndTheStoneGoes) {
  Level31_SmashPlates* level = enter(Arrangement::simple);
  ASSERT_NE(level, nullptr);
  Level31_PotPiece* p = piece("PotLeft", 3);
  ef::SpriteRenderer* whole = pot("PotLeft")->wholeSprite();
  tapWorld(centre(p));
  EXPECT_EQ(level->stonesInFlight(), 1);
  EXPECT_EQ(engine->system<ef::AudioSystem>()->playLog().count("pot-throw"), 1);
  seconds(0.95);  // 1 s of flight after 0.05 s
  EXPECT_FALSE(p->isBroken());
  EXPECT_TRUE(whole->enabled());
  seconds(0.15);
  EXPECT_TRUE(p->isBroken());
  EXPECT_FALSE(whole->enabled()) << "the pot shows its pieces from the first hit on";
  EXPECT_EQ(p->gameObject()->layer(), engine->system<ef::PhysicsSystem>()->layers().index("Pot"));
  EXPECT_EQ(VibrationLog::count(VibrationType::rigid), 1);
  EXPECT_EQ(smashes(), 1);
  EXPECT_EQ(level->smash, 1);
  EXPECT_FALSE(piece("PotLeft", 4)->isBroken()) << "one piece at a time";
  seconds(0.2);
  EXPECT_EQ(level->stonesInFlight(), 0) << "destroyed 1.25 s after the throw";
}

TEST_F(PotSmashing, APieceAlreadyOffIsPushedAgainWhenAnotherStoneLands) {
  ASSERT_NE(enter(Arrangement::simple), nullptr);
  Level31_PotPiece* p = piece("Jar", 2);
  p->HitByStone();
  frames(2);
  p->body()->setVelocity({0, 0});
  p->body()->setGravityScale(0);
  tapWorld(centre(p));
  seconds(1.1);
  EXPECT_GT(p->body()->velocity().length(), 1.0f) << "a second push";
  EXPECT_EQ(VibrationLog::count(VibrationType::rigid), 2);
}

// Which taps throw a stone: the level's own on empty space, a piece's own on a piece; nothing on
// another collider or on the interface over the level.
TEST_F(PotSmashing, OnlyTapsOnEmptySpaceOrOnAPieceThrow) {
  Level31_SmashPlates* level = enter(Arrangement::simple);
  ASSERT_NE(level, nullptr);
  ef::Object* other = engine->scene().create("Other", find("**/Level31_SmashPlates/World"));
  other->setPosition({2.2f, -4.2f});
  other->addComponent<ef::BoxCollider>()->setSize({0.5f, 0.5f});
  frames(1);
  const struct { const char* where; Vec2 at; int stones; } cases[] = {
      {"empty wall", image({-2.3f, 3.2f}), 1},
      {"a piece", image(centre(piece("Vase", 3))), 1},
      {"another collider", image({2.2f, -4.2f}), 0},
      {"the pause button", pointOf("**/levelsTopUi/pauseBtn"), 0},
  };
  for (const auto& c : cases) {
    tapAt(c.at);
    EXPECT_EQ(level->stonesInFlight(), c.stones) << c.where;
    seconds(1.4);
  }
}

TEST_F(PotSmashing, TwoOfTheVasesFivePiecesOffAndTheRestFallsApartAtOnce) {
  ASSERT_NE(enter(Arrangement::simple), nullptr);
  Level31_Pot* vase = pot("Vase");
  ASSERT_EQ(vase->allPieces.size(), 5u);
  vase->allPieces[1]->HitByStone();
  frames(1);
  EXPECT_FALSE(vase->allDrop);
  vase->allPieces[2]->HitByStone();
  frames(1);
  EXPECT_TRUE(vase->allDrop);
  for (Level31_PotPiece* p : vase->allPieces) EXPECT_TRUE(p->isBroken());
  EXPECT_EQ(VibrationLog::count(VibrationType::rigid), 5) << "every piece its own push";
}

TEST_F(PotSmashing, EveryPotFallenApartClearsTheLevelOnceWhateverComesAfter) {
  Level31_SmashPlates* level = enter(Arrangement::simple);
  ASSERT_NE(level, nullptr);
  breakAll();
  frames(2);
  EXPECT_TRUE(level->isWin);
  EXPECT_TRUE(level->isLevelCleared);
  EXPECT_EQ(LevelOutcome::completions, 1);
  // Throwing on: empty taps no longer throw, pieces hit again fly again, nothing ends again.
  tapWorld({-2.3f, 3.2f});
  EXPECT_EQ(level->stonesInFlight(), 0);
  tapWorld(centre(piece("PotRight", 1)));
  EXPECT_EQ(level->stonesInFlight(), 1);
  for (Level31_Pot* p : level->allPots) p->allPieces.back()->HitByStone();
  level->CheckCondition();
  seconds(1.5);
  EXPECT_EQ(LevelOutcome::completions, 1);
  EXPECT_TRUE(level->isWin);
}

TEST_F(PotSmashing, ScenarioPlayShiftsTheLinesByTheSavedCountAndRestartsTwoSecondsAfterTheWin) {
  ef::Prefs::setInt("Random", 1);
  Level31_SmashPlates* level = enter(Arrangement::scenario);
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(ef::Prefs::getInt("Random", 0), 2);
  EXPECT_EQ(find("**/Lines/Line1")->localPosition(), Vec2(0, -0.55f));
  EXPECT_EQ(find("**/Lines/Line2")->localPosition(), Vec2(0, -3.0f));
  EXPECT_EQ(find("**/Lines/Line3")->localPosition(), Vec2(0, 1.9f));
  EXPECT_EQ(designs(designReport(1)), 1u);
  ef::Ref<Level> before(level);
  breakAll();
  frames(2);
  EXPECT_EQ(LevelOutcome::completions, 1);
  EXPECT_FALSE(lm()->levelCompleteCalled) << "no completion sequence in scenario play";
  seconds(1.9);
  EXPECT_FALSE(before.expired());
  seconds(0.2);
  EXPECT_TRUE(before.expired()) << "made anew";
  EXPECT_EQ(ef::Prefs::getInt("Random", 0), 3);
  EXPECT_EQ(find("**/Lines/Line1")->localPosition(), Vec2(0, -3.0f));
}

TEST_F(PotSmashing, TheBrokenLayerMeetsNothingWhileTheLevelLivesAndGoesWithIt) {
  ASSERT_NE(enter(Arrangement::simple), nullptr);
  ef::LayerTable& layers = engine->system<ef::PhysicsSystem>()->layers();
  const int pot = layers.index("Pot");
  ASSERT_GE(pot, 0);
  for (int l = 0; l < ef::LayerTable::kCount; ++l) EXPECT_FALSE(layers.collides(pot, l)) << l;
  ASSERT_TRUE(engine->loadSceneNow("MainMenu"));
  EXPECT_EQ(layers.index("Pot"), -1);
  EXPECT_TRUE(layers.collides(pot, 0));
}

// Five minutes of random play: stones come and go, pieces never multiply, tweens, sequences and
// delayed calls stay few. Each run of the level (it restarts in scenario play) is measured against
// the level as it was built.
TEST_F(PotSmashing, FiveMinutesOfRandomPlayLeaveNoCountGrowing) {
  input->setInterfacePicker([](Vec2, std::vector<ef::Object*>&) {});  // the run stays on the level
  ASSERT_NE(enter(Arrangement::scenario), nullptr);
  frames(2);
  const size_t built = engine->scene().objectCount();
  const auto samples = monkeyRun(*engine, *input, kFrame, 300, 5, 1);
  ASSERT_FALSE(samples.empty());
  // At most a few stones in the air on top of the level as built (a tap takes two frames, a stone
  // lives 1.25 s).
  EXPECT_LE(peak(samples, &SceneCounts::objects), built + 20);
  EXPECT_LE(peak(samples, &SceneCounts::tweens), 100);
  EXPECT_LE(peak(samples, &SceneCounts::sequences), 20u);
  EXPECT_LE(peak(samples, &SceneCounts::invokes), 20u);
  EXPECT_GT(LevelOutcome::completions, 0) << "the monkey smashed every pot at least once";
}

}  // namespace
