// The balance weights level, played by hand in the gameplay scene: drops onto either pan, the
// slide into a slot and the tilt that follows it, weights crossing from pan to pan, full pans, the
// drop zone a weight remembers, presses during a slide and after the win, and the restart in
// scenario play.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/pref_keys.h"
#include "engine/audio.h"
#include "engine/store.h"
#include "engine/physics.h"
#include "engine/tween.h"
#include "level_fixture.h"
#include "levels/Level10/Level10.h"
#include "levels/Level10/Level10Weights.h"

using namespace everyfix;
using Weight = Level10Weights;

namespace {

struct BalanceLevel : everyfix::testing::LevelFixture {

  BalanceLevel() { engine->addSystem(std::make_unique<ef::PhysicsSystem>()); }
  void enterLevel(bool simple) {
    ASSERT_NE(play("Level10", simple), nullptr);
    frames(2);
  }
  Level10* lvl() { return level() ? dynamic_cast<Level10*>(level()) : nullptr; }
  Weight& weight(int mass) {
    for (Weight* w : lvl()->allWeights)
      if (w->weight == mass) return *w;
    ADD_FAILURE() << "no weight of mass " << mass;
    return *lvl()->allWeights.front();
  }
  ef::Object* zone(int side) { return lvl()->colliderObjects.at(side); }
  ef::Vec2 centre(Weight& w) { return w.boxCollider->bounds().center(); }
  std::vector<int> totals() { return lvl()->weights; }

  void press(Weight& w) {
    pointer = centre(w);
    w.onPointerDown(at(pointer));
    frames(1);
  }
  // Drag steps every frame for `seconds`, the finger going straight to `to` and staying there.
  void dragTo(Weight& w, ef::Vec2 to, double seconds = 0.8) {
    const ef::Vec2 from = pointer;
    const int n = static_cast<int>(seconds * 64);
    for (int i = 1; i <= n; ++i) {
      pointer = from + (to - from) * std::min(1.0f, 2.0f * i / n);
      w.onPointerDrag(at(pointer));
      frames(1);
    }
  }
  void release(Weight& w) {
    w.onPointerUp(at(pointer));
    frames(1);
  }
  /// Picks `w` up, carries it over the pan of `side`, lets go and waits for the slide and tilt.
  void drop(Weight& w, int side, double settle = 1.1) {
    press(w);
    dragTo(w, zone(side)->position() + ef::Vec2{0, 0.2f});
    release(w);
    seconds(settle);
  }
};

}  // namespace

TEST_F(BalanceLevel, ADropSlidesFromWhereItWasLetGoAndTheBeamTiltsWhenItLands) {
  enterLevel(true);
  Weight& w = weight(5);
  EXPECT_FALSE(zone(0)->getComponent<ef::Collider>()->enabled()) << "zones are off until a press";
  press(w);
  EXPECT_TRUE(zone(0)->getComponent<ef::Collider>()->enabled());
  EXPECT_TRUE(w.isPointerDown);
  dragTo(w, zone(0)->position() + ef::Vec2{0, 0.2f});
  ASSERT_EQ(w.target, zone(0));
  const ef::Vec2 letGo = w.object().position();
  release(w);

  // No jump: the first frame of the slide starts where the finger left it.
  ef::Object* slot = lvl()->leftWeightPos.at(0);
  EXPECT_EQ(w.object().parent(), slot);
  EXPECT_LT((w.object().position() - letGo).length(), 0.2f);
  EXPECT_FALSE(zone(0)->getComponent<ef::Collider>()->enabled());
  EXPECT_FALSE(w.is_dragable);
  EXPECT_EQ(totals(), (std::vector<int>{0, 0})) << "the total counts only once it lands";
  seconds(0.45);
  EXPECT_EQ(totals(), (std::vector<int>{0, 0}));
  seconds(0.1);
  EXPECT_EQ(totals(), (std::vector<int>{5, 0}));
  EXPECT_NEAR((w.object().position() - slot->position()).length(), 0, 1e-3);
  EXPECT_TRUE(w.is_dragable && w.isPlacedOnBar && w.isPlacedOnLeftSide && !w.isPlacedOnRightSide);
  EXPECT_TRUE(w.boxCollider->enabled());

  // The beam turns to dw / (dw_max − dw_min) × dr_max, anticlockwise for a heavier left, and the
  // pans hang level under it.
  seconds(0.6);
  const float expected = 5.0f / (lvl()->dw_max - lvl()->dw_min) * lvl()->dr_max;
  EXPECT_NEAR(lvl()->rot, expected, 1e-5);
  EXPECT_NEAR(lvl()->rod->localRotation(), expected, 1e-3);
  for (ef::Object* pan : lvl()->pans) EXPECT_NEAR(pan->rotation(), 0, 1e-3);
  EXPECT_EQ(LevelOutcome::completions, 0);
}

TEST_F(BalanceLevel, OnlyTheDropZonesCountAsTarget) {
  enterLevel(true);
  Weight& w = weight(3);
  ef::Collider* other = weight(7).boxCollider;
  ef::Collider* left = zone(0)->getComponent<ef::Collider>();
  w.onTriggerStay(*left);
  w.onTriggerStay(*other);  // brushing past another weight keeps the zone
  EXPECT_EQ(w.target, zone(0));
  w.onTriggerExit(*other);
  EXPECT_EQ(w.target, zone(0));
  EXPECT_TRUE(w.inCollision);
  w.onTriggerExit(*left);
  EXPECT_EQ(w.target, nullptr);
  EXPECT_FALSE(w.inCollision);

  // A release away from both pans is no placement: the weight goes back home.
  const ef::Vec2 home = w.object().localPosition();
  press(w);
  dragTo(w, pointer + ef::Vec2{0, 1.5f});
  release(w);
  EXPECT_EQ(w.object().localPosition(), home);
  EXPECT_FALSE(w.isPlacedOnBar);
  EXPECT_EQ(totals(), (std::vector<int>{0, 0}));
}

TEST_F(BalanceLevel, CrossingOverLowersTheOldSideAtOnceAndTheRestCloseUp) {
  enterLevel(true);
  drop(weight(7), 0);
  drop(weight(2), 0);
  ASSERT_EQ(totals(), (std::vector<int>{9, 0}));
  ASSERT_EQ(lvl()->leftWeightIndex, 1);

  // Dropped on its own pan again: nothing changes and it returns to its slot.
  Weight& seven = weight(7);
  ef::Object* slot0 = lvl()->leftWeightPos.at(0);
  drop(seven, 0, 0.1);
  EXPECT_FALSE(lvl()->canPlaceWeight);
  EXPECT_EQ(seven.object().parent(), slot0);
  EXPECT_NEAR(seven.object().localPosition().length(), 0, 1e-4);
  EXPECT_EQ(totals(), (std::vector<int>{9, 0}));

  // Across: the left total drops on release, the right one grows when the 7 lands.
  press(seven);
  dragTo(seven, zone(1)->position() + ef::Vec2{0, 0.2f});
  release(seven);
  EXPECT_EQ(totals(), (std::vector<int>{2, 0}));
  EXPECT_EQ(lvl()->leftWeightIndex, 0);
  EXPECT_EQ(lvl()->rightWeightIndex, 0);
  EXPECT_EQ(Level10::weightIn(slot0), &weight(2)) << "the 2 closes up at once";
  seconds(0.6);
  EXPECT_EQ(totals(), (std::vector<int>{2, 7}));
  EXPECT_TRUE(seven.isPlacedOnRightSide && !seven.isPlacedOnLeftSide);
  EXPECT_NEAR((weight(2).object().position() - slot0->position()).length(), 0, 1e-3);
  EXPECT_EQ(Level10::weightIn(lvl()->leftWeightPos.at(1)), nullptr);
}

TEST_F(BalanceLevel, AFullPanRefusesTheDropAndTheLevelGoesOn) {
  enterLevel(true);
  for (int m : {2, 3, 5, 7}) drop(weight(m), 0);
  ASSERT_EQ(totals(), (std::vector<int>{17, 0}));
  ASSERT_EQ(lvl()->leftWeightIndex, 3);

  Weight& nine = weight(9);
  ef::Object* table = nine.object().parent();
  const ef::Vec2 home = nine.object().localPosition();
  drop(nine, 0, 0.1);
  EXPECT_FALSE(lvl()->canPlaceWeight);
  EXPECT_EQ(nine.object().parent(), table);
  EXPECT_EQ(nine.object().localPosition(), home);
  EXPECT_EQ(lvl()->leftWeightIndex, 3);
  EXPECT_EQ(totals(), (std::vector<int>{17, 0}));
  EXPECT_TRUE(nine.boxCollider->enabled() && nine.is_dragable) << "nothing is left switched off";

  // Still playable: the 9 goes right, and a weight from the full pan can follow it over, which
  // frees a slot on the left again.
  drop(nine, 1);
  EXPECT_EQ(totals(), (std::vector<int>{17, 9}));
  drop(weight(3), 1);
  EXPECT_EQ(totals(), (std::vector<int>{14, 12}));
  EXPECT_EQ(lvl()->leftWeightIndex, 2);
  EXPECT_EQ(lvl()->rightWeightIndex, 1);
  drop(weight(3), 0);
  EXPECT_TRUE(lvl()->canPlaceWeight);
  EXPECT_EQ(totals(), (std::vector<int>{17, 9}));
  EXPECT_EQ(LevelOutcome::completions, 0);
}

TEST_F(BalanceLevel, NoPressDuringASlideOrAfterTheWin) {
  enterLevel(true);
  Weight& two = weight(2);
  Weight& three = weight(3);
  press(two);
  dragTo(two, zone(0)->position());
  release(two);
  // Mid-slide: every weight's collider is off and a press that arrives anyway is refused.
  EXPECT_FALSE(three.boxCollider->enabled());
  const ef::Vec2 home = three.object().position();
  press(three);
  EXPECT_FALSE(three.isDragging());
  EXPECT_FALSE(zone(0)->getComponent<ef::Collider>()->enabled());
  dragTo(three, pointer + ef::Vec2{1, 1}, 0.2);
  EXPECT_EQ(three.object().position(), home);
  release(three);
  seconds(0.6);

  drop(weight(5), 1);
  drop(three, 0);
  ASSERT_EQ(totals(), (std::vector<int>{5, 5}));
  EXPECT_TRUE(lvl()->isLevelCleared);
  for (Weight* w : lvl()->allWeights) EXPECT_FALSE(w->boxCollider->enabled());
  Weight& seven = weight(7);
  press(seven);
  EXPECT_FALSE(seven.isDragging()) << "no weight is picked up after the win";
  release(seven);
  seconds(3.5);
  EXPECT_EQ(LevelOutcome::completions, 1);
}

TEST_F(BalanceLevel, TotalsTiltAndDummies) {
  enterLevel(true);
  Level10& l = *lvl();
  // The starting totals are equal, yet nothing is solved before a placement.
  seconds(0.5);
  EXPECT_EQ(LevelOutcome::completions, 0);
  const struct { int n; std::vector<int> totals; int dw; } rows[] = {
      {2, {0, 10}, -10}, {3, {10, 10}, 0}, {5, {20, 10}, 10}, {-1, {30, 10}, 20}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.n);
    l.AddDummy(r.n);
    EXPECT_EQ(l.weights, r.totals);
    EXPECT_EQ(l.dw, r.dw);
    EXPECT_FLOAT_EQ(l.rot, r.dw / (l.dw_max - l.dw_min) * l.dr_max);
  }
  // Each new tilt replaces the one still running: one beam tween, ending at the last angle.
  EXPECT_EQ(ef::tween::countOf(l.rod), 1);
  seconds(0.6);
  EXPECT_NEAR(l.rod->localRotation(), l.rot, 1e-3);
  EXPECT_EQ(LevelOutcome::completions, 0) << "dummies never test the totals";
}

TEST_F(BalanceLevel, ScenarioPlayRestartsAfterTheWin) {
  enterLevel(false);
  drop(weight(2), 0);
  drop(weight(9), 1);
  drop(weight(7), 0);
  EXPECT_TRUE(lvl()->isLevelCleared);
  EXPECT_EQ(LevelOutcome::completions, 1);
  seconds(1.6);
  ASSERT_NE(lvl(), nullptr);
  EXPECT_FALSE(lvl()->isLevelCleared) << "a fresh level after 1.5 s";
  EXPECT_EQ(lvl()->weights, (std::vector<int>{0, 0}));
}

TEST_F(BalanceLevel, EachLandingClunksAndCreaksOnlyWithSoundsOn) {
  enterLevel(true);
  ef::PlayLog& plays = engine->system<ef::AudioSystem>()->playLog();
  const auto landed = [&](uint64_t mark) {
    const int blocks = plays.count("block-a", mark) + plays.count("block-b", mark);
    const int creaks = plays.count("rod-a", mark) + plays.count("rod-b", mark);
    return std::pair{blocks, creaks};
  };
  uint64_t mark = plays.mark();
  drop(weight(2), 0);
  EXPECT_EQ(landed(mark), (std::pair{1, 1})) << "one of each pair per landing";
  mark = plays.mark();
  drop(weight(9), 0);
  EXPECT_EQ(landed(mark), (std::pair{1, 1}));

  ef::Prefs::setInt(keys::kSounds, 1);  // sounds off
  mark = plays.mark();
  drop(weight(3), 1);
  EXPECT_EQ(landed(mark), (std::pair{0, 0}));
  EXPECT_EQ(totals(), (std::vector<int>{11, 3})) << "the landing itself still counts";
}

// 7 on the left, 2 and 3 on the right: no way of adding the 5 and the 9 evens that out, and
// moving weights from pan to pan cannot either. Dragging a weight back onto the counter gets the
// player out: it slides home, its side gets lighter at once and the beam follows when it lands.
TEST_F(BalanceLevel, AWeightTakenBackToTheCounterGetsOutOfADeadEnd) {
  enterLevel(true);
  drop(weight(7), 0);
  drop(weight(2), 1);
  drop(weight(3), 1);
  ASSERT_EQ(totals(), (std::vector<int>{7, 5}));
  Weight& two = weight(2);
  press(two);
  dragTo(two, zone(2)->position() + ef::Vec2{0, 0.2f});
  release(two);
  EXPECT_TRUE(lvl()->canPlaceWeight);
  EXPECT_EQ(totals(), (std::vector<int>{7, 3})) << "the right side is lighter at once";
  EXPECT_EQ(lvl()->rightWeightIndex, 0);
  EXPECT_EQ(Level10::weightIn(lvl()->rightWeightPos.at(0)), &weight(3)) << "the 3 closes up";
  EXPECT_FALSE(two.isPlacedOnBar || two.isPlacedOnLeftSide || two.isPlacedOnRightSide);
  seconds(0.6);
  EXPECT_EQ(two.object().parent(), two.homeParent);
  EXPECT_NEAR((two.object().localPosition() - two.homePosition).length(), 0, 1e-3) << "back on its spot";
  EXPECT_TRUE(two.is_dragable && two.boxCollider->enabled());
  seconds(0.6);
  EXPECT_NEAR(lvl()->rod->localRotation(), 4.0f / (lvl()->dw_max - lvl()->dw_min) * lvl()->dr_max, 1e-3);
  // A weight that is on the counter already just goes back to its spot.
  Weight& nine = weight(9);
  drop(nine, 2, 0.1);
  EXPECT_FALSE(lvl()->canPlaceWeight);
  EXPECT_EQ(totals(), (std::vector<int>{7, 3}));
  // Now the 5 evens it out... with the 2 added to the right.
  drop(weight(2), 1);
  drop(weight(5), 0);
  EXPECT_EQ(totals(), (std::vector<int>{12, 5}));
  drop(weight(9), 1);
  EXPECT_EQ(totals(), (std::vector<int>{12, 14}));
  // Taking one off can balance it too: the 2 leaves the right side, 12 against 12.
  drop(weight(2), 2);
  EXPECT_EQ(totals(), (std::vector<int>{12, 12}));
  EXPECT_TRUE(lvl()->isLevelCleared);
  seconds(3.5);
  EXPECT_EQ(LevelOutcome::completions, 1);
}

// The level's moves (onto a pan with a free slot, from pan to pan, back to the counter), played
// on the masses, slots and starting totals of the template: from every arrangement the player can
// reach, a balanced one with something on the beam is still within reach.
TEST_F(BalanceLevel, TheTemplatesMassesLeaveNoDeadEnd) {
  enterLevel(true);
  const Level10& l = *lvl();
  std::vector<int> masses;
  for (const Weight* w : l.allWeights) masses.push_back(w->weight);
  const int n = static_cast<int>(masses.size());
  const int slots[2] = {static_cast<int>(l.leftWeightPos.size()), static_cast<int>(l.rightWeightPos.size())};
  const std::vector<int> start = l.weights;
  // An arrangement: each weight's place, 0 counter, 1 left, 2 right, in base 3.
  auto place = [](int a, int i) { int p = a; for (int k = 0; k < i; ++k) p /= 3; return p % 3; };
  auto with = [](int a, int i, int p) { int m = 1; for (int k = 0; k < i; ++k) m *= 3; return a + (p - a / m % 3) * m; };
  int states = 1;
  for (int i = 0; i < n; ++i) states *= 3;
  auto count = [&](int a, int side) { int c = 0; for (int i = 0; i < n; ++i) c += place(a, i) == side; return c; };
  auto won = [&](int a) {
    int t[3] = {0, start[0], start[1]};
    for (int i = 0; i < n; ++i) t[place(a, i)] += masses[i];
    return t[1] == t[2] && count(a, 1) + count(a, 2) > 0;
  };
  auto moves = [&](int a) {
    std::vector<int> out;
    for (int i = 0; i < n; ++i)
      for (int to = 0; to < 3; ++to)
        if (to != place(a, i) && (to == 0 ? place(a, i) != 0 : count(a, to) < slots[to - 1])) out.push_back(with(a, i, to));
    return out;
  };
  // Reachable from the start (everything on the counter), then which of them can still win.
  std::vector<char> reached(states, 0), canWin(states, 0);
  std::vector<int> todo{0};
  reached[0] = 1;
  while (!todo.empty()) {
    const int a = todo.back();
    todo.pop_back();
    if (won(a)) continue;  // the level ends here
    for (int b : moves(a))
      if (!reached[b]) reached[b] = 1, todo.push_back(b);
  }
  for (bool changed = true; changed;) {
    changed = false;
    for (int a = 0; a < states; ++a) {
      if (!reached[a] || canWin[a]) continue;
      bool w = won(a);
      for (int b : moves(a)) w = w || canWin[b];
      if (w) canWin[a] = 1, changed = true;
    }
  }
  int deadEnds = 0, wins = 0;
  for (int a = 0; a < states; ++a) {
    deadEnds += reached[a] && !canWin[a];
    wins += reached[a] && won(a);
  }
  EXPECT_GT(wins, 0);
  EXPECT_EQ(deadEnds, 0);
}
