// The birthday cake, through its real template: strikes and their alternating sounds, the fourth
// that lights the match, warming candles per physics step up to full alpha, the seventh candle
// that burns the match out, one party however long the match is held on, the party's timing,
// the sound setting and the cakes of scenario play.
#include <cmath>
#include <string>
#include <vector>

#include "engine/physics.h"
#include "engine/store.h"
#include "level_fixture.h"
#include "levels/Level14/Level14.h"
#include "levels/Level14/Level14MatchStick.h"
#include "levels/Level14/Level14MatchTrigger.h"

using namespace everyfix;
using everyfix::testing::LevelFixture;
using ef::Vec2;

namespace {

struct BirthdayCake : LevelFixture {
  BirthdayCake() { engine->addSystem(std::make_unique<ef::PhysicsSystem>()); }

  void enterLevel(bool simple) {
    play("Level14", simple);
    ASSERT_NE(lvl(), nullptr);
    ASSERT_NE(head(), nullptr);
    ASSERT_NE(head()->stick, nullptr);
  }
  Level14* lvl() { return dynamic_cast<Level14*>(level()); }
  Level14MatchTrigger* head() {
    ef::Object* o = lvl()->object().find("Match/Head");
    return o ? o->getComponent<Level14MatchTrigger>() : nullptr;
  }
  Level14MatchStick& stick() { return *head()->stick; }
  ef::Object& candle(int i) { return *lvl()->object().find("Cake/Candle" + std::to_string(i)); }
  ef::Collider& candleCollider(int i) { return *candle(i).getComponent<ef::Collider>(); }
  float alpha(int i) { return candle(i).getComponent<ef::Image>()->color().a; }
  ef::Object& strip() { return *lvl()->object().find("Box/MatchBox"); }
  /// Centre of an object's collider, world units.
  static Vec2 centre(ef::Object& o) {
    ef::Rect b = o.getComponent<ef::Collider>()->bounds();
    return {b.x + b.w / 2, b.y + b.h / 2};
  }

  /// Takes the match by its head, brings the head to `world` and holds it there, then lets go
  /// (the match jumps back to its place).
  void headTo(Vec2 world, double hold = 0.2) {
    press(stick(), head()->object().position());
    dragTo(stick(), world, 0.5);
    this->hold(stick(), hold);
    release(stick());
  }
  void strike() { headTo(centre(strip())); }
  void lightMatch() {
    for (int i = 0; i < 4; ++i) strike();
    ASSERT_TRUE(head()->hasBeenLitUp);
  }
  ef::PlayLog& sounds() { return engine->system<ef::AudioSystem>()->playLog(); }
  std::vector<std::string> clipsSince(uint64_t mark) {
    std::vector<std::string> out;
    for (const ef::PlayRecord& r : sounds().since(mark)) out.push_back(r.clip);
    return out;
  }
};

}  // namespace

TEST_F(BirthdayCake, StrikesAlternateTheirScratchesAndTheFourthLightsTheMatch) {
  enterLevel(true);
  for (int i = 1; i <= 3; ++i) {
    SCOPED_TRACE(i);
    const uint64_t mark = sounds().mark();
    strike();
    EXPECT_EQ(head()->matchBoxColliderCounter, i);
    EXPECT_TRUE(stick().sparkPar->isPlaying());
    const std::vector<std::string> clips = clipsSince(mark);
    ASSERT_EQ(clips.size(), 1u);
    if (i == 2) {
      EXPECT_EQ(clips[0], "strike-low");
    }
    else EXPECT_TRUE(clips[0] == "strike-1" || clips[0] == "strike-2") << clips[0];
    EXPECT_FALSE(head()->hasBeenLitUp);
    EXPECT_EQ(stick().flame->localScale().x, 0.0f);
  }
  const uint64_t mark = sounds().mark();
  strike();
  seconds(0.1);  // the flame grows for a quarter of a second
  EXPECT_TRUE(head()->hasBeenLitUp);
  EXPECT_FALSE(strip().getComponent<ef::Collider>()->enabled());
  EXPECT_FLOAT_EQ(stick().flame->localScale().x, 2.0f);
  EXPECT_EQ(sounds().count("strike-low", mark), 1);
  EXPECT_EQ(sounds().count("candle-fire", mark), 1);
  EXPECT_TRUE(head()->candleBgSound->isPlaying());
  // The strip is off: rubbing on counts nothing and sounds nothing more.
  const uint64_t lit = sounds().mark();
  strike();
  strike();
  EXPECT_EQ(head()->matchBoxColliderCounter, 4);
  EXPECT_EQ(sounds().count("", lit), 0);
}

TEST_F(BirthdayCake, AnUnlitMatchWarmsNoCandle) {
  enterLevel(true);
  const float before = alpha(3);
  headTo(centre(candle(3)), 1.0);
  strike();  // one strike: sparks, no flame
  headTo(centre(candle(3)), 1.0);
  EXPECT_FLOAT_EQ(alpha(3), before);
  EXPECT_TRUE(candleCollider(3).enabled());
  EXPECT_EQ(head()->candlesCounter, 0);
}

TEST_F(BirthdayCake, ACandleLightsOnTheStepItsAlphaReachesOne) {
  // Steps of 0.05f from these starts land a hair above or below 1: each lights after exactly
  // ceil((1 − start) / 0.05) steps, never one more.
  struct Case {
    float start;
    int steps;
  };
  enterLevel(true);
  head()->hasBeenLitUp = true;  // as after four strikes
  int candleIndex = 0;
  for (const Case c : {Case{0.3f, 14}, {0.35f, 13}, {0.45f, 11}, {0.5f, 10}, {0.55f, 9}, {0.95f, 1}, {0.9999f, 1}}) {
    SCOPED_TRACE(c.start);
    ef::Collider& col = candleCollider(candleIndex);
    candle(candleIndex).getComponent<ef::Image>()->setColor({1, 1, 1, c.start});
    int steps = 0;
    while (col.enabled() && steps < 40) {
      head()->onTriggerStay(col);
      ++steps;
    }
    EXPECT_EQ(steps, c.steps);
    EXPECT_EQ(alpha(candleIndex), 1.0f);
    EXPECT_EQ(head()->candlesCounter, candleIndex + 1);
    ++candleIndex;
  }
}

TEST_F(BirthdayCake, HeldOnACandleTheBurningMatchLightsItInPhysicsSteps) {
  enterLevel(true);
  lightMatch();
  EXPECT_FLOAT_EQ(alpha(6), 0.5f) << "the template's start: 10 steps, 0.2 s";
  press(stick(), head()->object().position());
  dragTo(stick(), centre(candle(6)), 0.5);
  hold(stick(), 0.6);
  EXPECT_FALSE(candleCollider(6).enabled());
  EXPECT_EQ(alpha(6), 1.0f);
  EXPECT_FLOAT_EQ(candle(6).child(0)->localScale().x, 2.0f);
  EXPECT_EQ(head()->candlesCounter, 1);
  // Held on a lit candle, nothing more counts.
  hold(stick(), 0.5);
  EXPECT_EQ(head()->candlesCounter, 1);
  release(stick());
}

// A player brings the flame to the wick, where the picture shows it, and sweeps it along the row
// of wicks in one hold: every candle must light there, the ones standing lower on the cake too.
TEST_F(BirthdayCake, TheBurningMatchSweptAlongTheWicksLightsEveryCandle) {
  enterLevel(true);
  lightMatch();
  auto wick = [&](int i) {
    const ef::Rect r = candle(i).localRect();
    // The wick is the top 20 of the picture's 190 reference pixels.
    return candle(i).transformPoint({r.x + r.w / 2, r.y + r.h * (175.0f / 190.0f)});
  };
  press(stick(), head()->object().position());
  for (int i = 0; i < 7; ++i) {
    SCOPED_TRACE(i);
    dragTo(stick(), wick(i), 0.3);
    hold(stick(), 1.0);
    EXPECT_FALSE(candleCollider(i).enabled());
    EXPECT_EQ(alpha(i), 1.0f);
  }
  release(stick());
  EXPECT_EQ(head()->candlesCounter, 7);
}

TEST_F(BirthdayCake, TheSeventhCandleBurnsTheMatchOutAndThePartyEndsTheRunOnce) {
  enterLevel(true);
  lightMatch();
  for (int i = 0; i < 7; ++i) {
    candle(i).getComponent<ef::Image>()->setColor({1, 1, 1, 0.95f});
    head()->onTriggerStay(candleCollider(i));
  }
  EXPECT_EQ(head()->candlesCounter, 7);
  EXPECT_TRUE(head()->burntOut());
  EXPECT_FALSE(head()->hasBeenLitUp);
  EXPECT_FALSE(stick().is_dragable);
  EXPECT_EQ(stick().object().getComponent<ef::Image>()->sprite, head()->burntMatchStickSp);
  EXPECT_TRUE(lvl()->partyStarted());

  // An eighth candle, and the burnt match held on it: nothing warms, nothing more counts.
  ef::Scene& s = engine->scene();
  s.beginBatch();
  ef::Object* extra = s.createRect("Candle7", lvl()->object().find("Cake"), {54, 190});
  extra->setTag("candle");
  extra->addComponent<ef::Image>()->setColor({1, 1, 1, 0.95f});
  extra->addComponent<ef::BoxCollider>()->setSize({0, 0});
  s.createRect("Flame", extra, {30, 42})->setLocalScale({0, 0});
  s.endBatch();
  for (int i = 0; i < 40; ++i) head()->onTriggerStay(*extra->getComponent<ef::Collider>());
  lvl()->levelCleared();
  EXPECT_FLOAT_EQ(extra->getComponent<ef::Image>()->color().a, 0.95f);
  EXPECT_EQ(head()->candlesCounter, 7);

  // The party: the banner after half a second, the song a second in, the end 6 s in.
  seconds(0.45);
  EXPECT_FALSE(active("**/Level14/Banner"));
  seconds(0.1);
  EXPECT_TRUE(active("**/Level14/Banner"));
  seconds(0.5);
  EXPECT_EQ(sounds().count("birthday"), 1);
  EXPECT_EQ(sounds().count("firework"), 1);
  EXPECT_TRUE(lvl()->confetti->isPlaying(true));
  seconds(4.9);
  EXPECT_FALSE(lvl()->isLevelCleared);
  EXPECT_EQ(LevelOutcome::completions, 0);
  seconds(0.1);
  EXPECT_TRUE(lvl()->isLevelCleared);
  EXPECT_NEAR(lvl()->cakeParent->localScale().x, lvl()->cakeSettle, 1e-4f);
  seconds(1);
  EXPECT_EQ(LevelOutcome::completions, 1);
  EXPECT_EQ(sounds().count("birthday"), 1);
}

TEST_F(BirthdayCake, WithSoundsOffTheCakeIsSilentAndTheStrikeToggleStays) {
  ef::Prefs::setInt("sounds", 1);
  enterLevel(true);
  lightMatch();
  EXPECT_EQ(head()->matchSoundCounter, 0);
  for (int i = 0; i < 7; ++i) {
    candle(i).getComponent<ef::Image>()->setColor({1, 1, 1, 0.95f});
    head()->onTriggerStay(candleCollider(i));
  }
  seconds(6.2);
  EXPECT_TRUE(lvl()->isLevelCleared);
  for (const ef::PlayRecord& r : sounds().entries())
    EXPECT_EQ(r.source.find("Level14"), std::string::npos) << r.clip << " at " << r.source;
}

TEST_F(BirthdayCake, ScenarioPlayBringsTheNextCakeHalfASecondAfterTheParty) {
  ef::Prefs::deleteKey("Level14");
  enterLevel(false);
  EXPECT_EQ(lvl()->design(), 1);
  EXPECT_EQ(lvl()->cakeRend->sprite, lvl()->candles[1]);
  EXPECT_EQ(designs(designReport(1)), 1u);
  head()->hasBeenLitUp = true;
  for (int i = 0; i < 7; ++i) {
    candle(i).getComponent<ef::Image>()->setColor({1, 1, 1, 0.95f});
    head()->onTriggerStay(candleCollider(i));
  }
  seconds(6.05);
  EXPECT_EQ(LevelOutcome::completions, 1);
  seconds(0.6);
  ASSERT_NE(lvl(), nullptr);
  EXPECT_EQ(lvl()->design(), 2);
  EXPECT_EQ(lvl()->cakeRend->sprite, lvl()->candles[2]);
  EXPECT_FALSE(lvl()->partyStarted());
  EXPECT_EQ(head()->candlesCounter, 0);
}
