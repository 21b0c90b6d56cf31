// The nail cutter, played by hand through its template: which nails a hand of any size switches
// on, drops away from a nail or on one not yet cuttable, the cut itself and what it locks, a cut
// nail that no release can cut again, a release the moment the jaws arrive, the ending once, and
// the design cycle.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/pref_keys.h"
#include "engine/physics.h"
#include "engine/screen.h"
#include "level_fixture.h"
#include "levels/Level23/Level23.h"
#include "levels/Level23/Level23NailCutterDrag.h"

using namespace everyfix;
using Clipper = Level23NailCutterDrag;
using ef::Vec2;

namespace {

struct NailCutterLevel : everyfix::testing::LevelFixture {
  NailCutterLevel() { engine->addSystem(std::make_unique<ef::PhysicsSystem>()); }

  void enterLevel(bool simple) {
    ASSERT_NE(play<Level23>("Level23", simple ? Arrangement::simple : Arrangement::scenario), nullptr);
    frames(2);
  }
  Level23* lvl() { return dynamic_cast<Level23*>(level()); }
  Clipper& clipper() { return *lvl()->object().find("Clipper")->getComponent<Clipper>(); }
  ef::Object& nail(int i) { return *lvl()->nails.at(i); }
  bool cuttable(int i) { return nail(i).getComponent<ef::BoxCollider>()->enabled(); }
  /// The jaws' centre, world units.
  Vec2 jaws() { return clipper().object().transformPoint(clipper().object().getComponent<ef::BoxCollider>()->offset()); }
  ef::PlayLog& sounds() { return engine->system<ef::AudioSystem>()->playLog(); }

  // The clipper is an interface drag: it follows the finger's screen travel, so events carry both.
  static ef::PointerEvent event(Vec2 world) {
    return ef::PointerEvent{{ef::kRefWidth / 2.0f + world.x * ef::kPixelsPerUnit, ef::kRefHeight / 2.0f + world.y * ef::kPixelsPerUnit},
                            world, {}, nullptr};
  }
  /// Takes the clipper by its jaws and lets go with them at `world` (0.4 s of moving, 0.2 still).
  void dropAt(Vec2 world) {
    Vec2 finger = jaws();
    clipper().onPointerDown(event(finger));
    frames(1);
    const Vec2 from = finger;
    for (int i = 1; i <= 26; ++i) {
      finger = from + (world - from) * (i / 26.0f);
      clipper().onPointerDrag(event(finger));
      frames(1);
    }
    for (int i = 0; i < 13; ++i) {
      clipper().onPointerDrag(event(finger));
      frames(1);
    }
    clipper().onPointerUp(event(finger));
    frames(1);
  }
};

}  // namespace

TEST(NailCutterSwitches, EachCutSwitchesOnTheNextNailThatExistsAndNoFurther) {
  // Hands of zero to four nails, cut up to four times: never a read past the list, and cuts past
  // the third nail switch nothing more on.
  const struct { int nails, cuts; std::vector<bool> on; } cases[] = {
      {0, 3, {}},
      {1, 3, {false}},
      {2, 1, {false, true}},
      {2, 3, {false, true}},
      {3, 2, {false, true, true}},
      {4, 4, {false, true, true, false}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.nails << " nails, " << c.cuts << " cuts");
    ef::Engine engine;
    ef::Scene& s = engine.scene();
    auto* level = s.create("Level23")->addComponent<Level23>();
    for (int i = 0; i < c.nails; ++i) {
      auto* box = s.create("Nail" + std::to_string(i))->addComponent<ef::BoxCollider>();
      box->setEnabled(false);
      level->nails.push_back(&box->object());
    }
    for (int k = 0; k < c.cuts; ++k) level->NailRemoveCallBack();
    EXPECT_EQ(level->index, c.cuts);
    for (int i = 0; i < c.nails; ++i)
      EXPECT_EQ(level->nails[i]->getComponent<ef::BoxCollider>()->enabled(), c.on[i]) << "nail " << i;
  }
}

TEST_F(NailCutterLevel, LetGoAwayFromACuttableNailTheClipperJumpsBackAndCutsNothing) {
  enterLevel(true);
  const Vec2 home = clipper().object().localPosition();
  const struct { const char* where; Vec2 at; } cases[] = {
      {"the empty wall", {0, 2.5f}},
      {"the second nail, not yet cuttable", nail(1).position()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    dropAt(c.at);
    EXPECT_FALSE(clipper().cutting());
    EXPECT_NEAR((clipper().object().localPosition() - home).length(), 0, 1e-3f);
    seconds(1.0);
    EXPECT_EQ(clipper().counter, 0);
    EXPECT_EQ(lvl()->index, 0);
  }
}

TEST_F(NailCutterLevel, ACutHoldsTheClipperOnTheNailThenSnipsAndSpringsBack) {
  enterLevel(true);
  const uint64_t mark = sounds().mark();
  const Vec2 home = clipper().object().localPosition();
  const Vec2 dish = lvl()->object().find("Dish/Drop1")->position();
  dropAt(nail(0).position());
  const Vec2 onNail = clipper().object().localPosition();
  EXPECT_TRUE(clipper().cutting());
  EXPECT_GT((onNail - home).length(), 100.0f) << "it stays where it was let go";
  EXPECT_FALSE(clipper().is_dragable);
  EXPECT_TRUE(clipper().nailUpperPart2->activeSelf()) << "the lever is still up";
  // A grab while it cuts is refused.
  clipper().onPointerDown(event(jaws()));
  EXPECT_FALSE(clipper().isDragging());
  clipper().onPointerUp(event(jaws()));

  seconds(0.3);  // past the 0.25 s: snip
  EXPECT_TRUE(clipper().nailUpperPart1->activeSelf());
  EXPECT_FALSE(clipper().nailUpperPart2->activeSelf());
  EXPECT_FALSE(cuttable(0));
  EXPECT_EQ(clipper().targetObj, nullptr) << "the cut nail's collider went off and raised its exit";
  EXPECT_EQ(sounds().count("nail-cut-1", mark) + sounds().count("nail-cut-2", mark), 1);

  seconds(0.5);  // 0.8 s: the tip is in the dish, the clipper back, the next nail ready
  EXPECT_NEAR((nail(0).position() - dish).length(), 0, 1e-3f);
  EXPECT_FALSE(clipper().cutting());
  EXPECT_TRUE(clipper().nailUpperPart2->activeSelf());
  EXPECT_NEAR((clipper().object().localPosition() - home).length(), 0, 1e-3f);
  EXPECT_TRUE(clipper().is_dragable);
  EXPECT_TRUE(clipper().is_allowed_to_return);
  EXPECT_EQ(clipper().counter, 1);
  EXPECT_EQ(lvl()->index, 1);
  EXPECT_TRUE(cuttable(1));
}

TEST_F(NailCutterLevel, ACutNailIsNeverCutAgainWhereverTheClipperIsLetGo) {
  enterLevel(true);
  dropAt(nail(0).position());
  seconds(0.8);
  ASSERT_EQ(clipper().counter, 1);
  // Let go on the cut nail's old place, on the cut tip in the dish, and on the empty wall: the
  // first nail's exit was raised when its collider went off, so nothing is remembered.
  for (Vec2 at : {Vec2{-1.17f, 0.3f}, lvl()->object().find("Dish/Drop1")->position(), Vec2{0, 2.5f}}) {
    dropAt(at);
    seconds(1.0);
    EXPECT_EQ(clipper().counter, 1);
    EXPECT_FALSE(lvl()->isLevelCleared);
  }
}

TEST_F(NailCutterLevel, LetGoTheMomentTheJawsReachTheNailItStillCuts) {
  enterLevel(true);
  clipper().onPointerDown(event(jaws()));
  // Onto the nail in this very frame, released before any physics step could report it.
  const Vec2 by = nail(0).position() - jaws();
  clipper().object().setAnchoredPosition(clipper().object().anchoredPosition() + by * ef::kPixelsPerUnit);
  ASSERT_EQ(clipper().targetObj, nullptr);
  clipper().onPointerUp(event(nail(0).position()));
  EXPECT_TRUE(clipper().cutting());
  seconds(0.8);
  EXPECT_EQ(clipper().counter, 1);
}

TEST_F(NailCutterLevel, TheSecondCutClearsOnceAndTheClipperStaysPutAfterwards) {
  enterLevel(true);
  const Vec2 home = clipper().object().localPosition();
  dropAt(nail(0).position());
  seconds(0.8);
  dropAt(nail(1).position());
  seconds(0.8);
  EXPECT_EQ(clipper().counter, 2);
  EXPECT_TRUE(lvl()->isLevelCleared);
  EXPECT_EQ(LevelOutcome::completions, 1);
  EXPECT_NEAR((clipper().object().localPosition() - home).length(), 0, 1e-3f) << "back where it was picked up";
  EXPECT_FALSE(clipper().is_dragable);
  const uint64_t mark = sounds().mark();
  dropAt({0, 2.5f});
  seconds(1.0);
  EXPECT_NEAR((clipper().object().localPosition() - home).length(), 0, 1e-3f);
  EXPECT_EQ(sounds().count("nail-cut-1", mark) + sounds().count("nail-cut-2", mark), 0);
  EXPECT_EQ(LevelOutcome::completions, 1);
}

TEST_F(NailCutterLevel, WithSoundsOffTheSnipIsSilent) {
  ef::Prefs::setInt(keys::kSounds, 1);
  enterLevel(true);
  const uint64_t mark = sounds().mark();
  dropAt(nail(0).position());
  seconds(0.8);
  EXPECT_EQ(clipper().counter, 1);
  EXPECT_EQ(sounds().count("nail-cut-1", mark) + sounds().count("nail-cut-2", mark), 0);
}

TEST_F(NailCutterLevel, ScenarioPlayShowsTheNextHandAndRestartsAfterTheClear) {
  enterLevel(false);
  const std::string design1 = designReport(1);
  EXPECT_EQ(designs(design1), 1u);
  EXPECT_EQ(lvl()->design(), 1);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(lvl()->fingers[i]->activeSelf(), i == 1) << "hand " << i;
  dropAt(nail(0).position());
  seconds(0.8);
  dropAt(nail(1).position());
  seconds(0.75);  // the second cut ends 0.75 s after its release
  ASSERT_EQ(LevelOutcome::completions, 1);
  ASSERT_TRUE(restartsBetween(0.9, 0.2));
  ASSERT_NE(lvl(), nullptr);
  EXPECT_EQ(lvl()->design(), 2);
  EXPECT_TRUE(lvl()->fingers[2]->activeSelf());
  EXPECT_TRUE(cuttable(0));
  EXPECT_FALSE(cuttable(1));
}
