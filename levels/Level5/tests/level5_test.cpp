// The biscuit pieces, tapped with a real finger in the gameplay scene: presses land on the piece
// whose real (concave) outline holds the point, a wrong piece ends the attempt without the fail
// dialogue in either arrangement, the 24th right piece clears once and nothing after it counts,
// and the crunches honour the sound setting.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/pref_keys.h"
#include "engine/camera.h"
#include "engine/physics.h"
#include "engine/physics/decompose.h"
#include "interface_level_fixture.h"
#include "random_taps.h"
#include "levels/Level5/Level5.h"
#include "levels/Level5/Level5Piece.h"

using namespace everyfix;
using ef::Vec2;

namespace {

struct Biscuit : everyfix::testing::InterfaceLevelFixture {
  Level5* enter(bool simple) {
    auto* l = enterLevel<Level5>("Level5", simple);
    if (!l) return nullptr;
    pacingFlag(false);
    frames(2);
    for (ef::Object* o : l->allPieces)
      if (!spots.count(o->name())) spots[o->name()] = imagePoint(inside(*o->getComponent<Level5Piece>()));
    return l;
  }
  Level5* lvl() { return dynamic_cast<Level5*>(level()); }
  Level5Piece& piece(const std::string& name) {
    return *lvl()->object().find("Room/Biscuit/" + name)->getComponent<Level5Piece>();
  }
  std::vector<Level5Piece*> pieces(bool right) {
    std::vector<Level5Piece*> out;
    for (ef::Object* o : lvl()->allPieces)
      if (auto* p = o->getComponent<Level5Piece>(); p->isCorrect == right) out.push_back(p);
    return out;
  }
  static Vec2 imagePoint(Vec2 world) { return ef::screenToImage(ef::Camera::main()->worldToScreen(world)); }
  /// A point well inside the piece's outline (0.08 units clear of its edges in every direction).
  static Vec2 inside(const Level5Piece& p) {
    auto* poly = p.object().getComponent<ef::PolygonCollider>();
    std::vector<Vec2> world;
    for (Vec2 q : poly->points()) world.push_back(p.object().transformPoint(q));
    const ef::Rect box = poly->bounds();
    for (float y = box.y; y <= box.y + box.h; y += 0.02f)
      for (float x = box.x; x <= box.x + box.w; x += 0.02f) {
        bool clear = true;
        for (Vec2 d : {Vec2{0, 0}, Vec2{0.08f, 0}, Vec2{-0.08f, 0}, Vec2{0, 0.08f}, Vec2{0, -0.08f}})
          clear = clear && ef::geom::pointInPolygon(world, Vec2{x, y} + d);
        if (clear) return {x, y};
      }
    ADD_FAILURE() << p.object().name() << " has no inside";
    return {};
  }
  /// Taps the piece where it was found on entering (a dead piece has no collider to look at).
  void tapPiece(const Level5Piece& p) { tapAt(spots.at(p.object().name())); }
  std::map<std::string, Vec2> spots;  // image points well inside each piece
  bool broken(const Level5Piece& p) { return !p.picture->activeSelf(); }
  int collidersOn() {
    int n = 0;
    for (ef::Object* o : lvl()->allPieces) n += o->getComponent<ef::PolygonCollider>()->enabled() ? 1 : 0;
    return n;
  }
};

}  // namespace

TEST_F(Biscuit, TheSceneHasAtLeast24RightPiecesEachWithItsOwnOutline) {
  ASSERT_NE(enter(true), nullptr);
  EXPECT_GE(pieces(true).size(), static_cast<size_t>(lvl()->rightPiecesToClear));
  EXPECT_EQ(lvl()->rightPiecesToClear, 24);
  EXPECT_FALSE(pieces(false).empty());
  for (ef::Object* o : lvl()->allPieces) {
    SCOPED_TRACE(o->name());
    auto* p = o->getComponent<Level5Piece>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->_script, lvl());
    EXPECT_NE(p->picture, nullptr);
    EXPECT_GE(o->getComponent<ef::PolygonCollider>()->points().size(), 5u);
  }
}

TEST_F(Biscuit, APressBreaksThePieceWhoseOutlineHoldsItEvenInsideTheStarsBox) {
  ASSERT_NE(enter(true), nullptr);
  // The star's box covers the notches between its tips: those points are the biscuit's.
  const ef::Object& star = piece("Star").object();
  const Vec2 c = star.position();
  const struct {
    const char* what;
    Vec2 offset;  // from the star's centre, world units
    const char* broken;  // null: nothing under the finger
  } cases[] = {
      {"the star's middle", {0, 0}, "Star"},
      {"a tip of the star", {0, 0.8f}, "Star"},
      {"the notch left of the top tip", {-0.4f, 0.44f}, "Piece03"},
      {"the notch right of the top tip", {0.4f, 0.44f}, "Piece23"},
      {"the notch under the star", {0, -0.95f}, "Piece13"},
      {"past the rim, on the plate", {2.6f, -0.5f}, nullptr},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    ASSERT_NE(enter(true), nullptr);
    if (k.broken) {
      const ef::Rect box = piece("Star").object().getComponent<ef::PolygonCollider>()->bounds();
      if (std::string(k.broken) != "Star") {
        ASSERT_TRUE(box.contains(c + k.offset)) << "the point lies in the star's box";
      }
    }
    tapAt(imagePoint(c + k.offset));
    int n = 0;
    for (ef::Object* o : lvl()->allPieces) {
      Level5Piece& p = *o->getComponent<Level5Piece>();
      if (broken(p)) {
        ++n;
        EXPECT_STREQ(o->name().c_str(), k.broken);
      }
    }
    EXPECT_EQ(n, k.broken ? 1 : 0);
    if (k.broken && std::string(k.broken) != "Star") {
      EXPECT_EQ(lvl()->counter, 1);
    }
  }
}

TEST_F(Biscuit, AWrongPieceKillsEveryPieceAndRestartsASecondLaterWithoutTheFailDialogue) {
  for (bool simple : {true, false}) {
    SCOPED_TRACE(simple ? "main sequence" : "scenario play");
    ASSERT_NE(enter(simple), nullptr);
    const auto right = pieces(true);
    for (int i = 0; i < 23; ++i) tapPiece(*right[static_cast<size_t>(i)]);  // one short of the win
    ASSERT_EQ(lvl()->counter, 23);
    const uint64_t mark = sounds().mark();
    tapPiece(piece("Star"));
    EXPECT_EQ(sounds().count("star-crack", mark), 1);
    EXPECT_EQ(collidersOn(), 0) << "every piece is dead";
    // The last right piece is dead too.
    tapPiece(*right[23]);
    EXPECT_FALSE(broken(*right[23]));
    EXPECT_EQ(lvl()->counter, 23);
    EXPECT_FALSE(lvl()->isLevelCleared);
    EXPECT_TRUE(restartsBetween(0.85, 0.3));
    EXPECT_EQ(LevelOutcome::failures, 0) << "no failure sequence";
    EXPECT_EQ(LevelOutcome::completions, 0);
    ASSERT_NE(ui(), nullptr);
    EXPECT_FALSE(ui()->levelFailDialogue->activeSelf());
    ASSERT_NE(lvl(), nullptr);
    EXPECT_EQ(lvl()->counter, 0);
    EXPECT_FALSE(broken(piece("Star")));
  }
}

TEST_F(Biscuit, The24thRightPieceClearsOnceAndNothingAfterItCounts) {
  for (bool simple : {true, false}) {
    SCOPED_TRACE(simple ? "main sequence" : "scenario play");
    LevelOutcome::reset();
    ASSERT_NE(enter(simple), nullptr);
    const auto right = pieces(true);
    for (int i = 0; i < 24; ++i) {
      EXPECT_FALSE(lvl()->isLevelCleared) << i;
      tapPiece(*right[static_cast<size_t>(i)]);
      tapPiece(*right[static_cast<size_t>(i)]);  // a second tap on a broken piece counts nothing
    }
    EXPECT_EQ(lvl()->counter, 24);
    EXPECT_TRUE(lvl()->isLevelCleared);
    EXPECT_EQ(LevelOutcome::completions, 1);
    EXPECT_EQ(collidersOn(), 0);
    // The star after the win: nothing breaks, nothing restarts early, nothing ends twice.
    const uint64_t mark = sounds().mark();
    tapPiece(piece("Star"));
    EXPECT_FALSE(broken(piece("Star")));
    EXPECT_EQ(sounds().count("star-crack", mark), 0);
    if (simple) {
      seconds(3.5);
      EXPECT_EQ(LevelOutcome::completions, 1);
      EXPECT_EQ(LevelOutcome::failures, 0);
    } else {
      EXPECT_TRUE(restartsBetween(0.85, 0.3));
      EXPECT_EQ(LevelOutcome::completions, 1);
    }
  }
}

TEST_F(Biscuit, EveryRightPieceCrunchesOnceAndSoundsOffIsSilent) {
  for (bool soundsOn : {true, false}) {
    SCOPED_TRACE(soundsOn ? "sounds on" : "sounds off");
    ef::Prefs::setInt(keys::kSounds, soundsOn ? 0 : 1);
    ASSERT_NE(enter(false), nullptr);
    const uint64_t mark = sounds().mark();
    const auto right = pieces(true);
    for (int i = 0; i < 24; ++i) tapPiece(*right[static_cast<size_t>(i)]);
    EXPECT_EQ(sounds().count("crunch-1", mark) + sounds().count("crunch-2", mark), soundsOn ? 24 : 0);
    seconds(1.5);
    ASSERT_NE(enter(false), nullptr);
    const uint64_t wrong = sounds().mark();
    tapPiece(piece("Star"));
    EXPECT_EQ(sounds().count("star-crack", wrong), soundsOn ? 1 : 0);
  }
}

TEST_F(Biscuit, ScenarioPlayReportsItsOneDesignEachVisit) {
  ef::Prefs::deleteKey("Level5");
  ASSERT_NE(enter(false), nullptr);
  EXPECT_EQ(designs(designReport(1)), 1u);
  tapPiece(piece("Star"));
  seconds(1.3);
  EXPECT_EQ(designs(designReport(1)), 2u);
  ASSERT_NE(enter(true), nullptr);
  EXPECT_EQ(designs(designReport(1)), 2u) << "the main sequence reports no design";
}

TEST_F(Biscuit, FiveMinutesOfRandomTapsLeaveNoGrowingPileOfObjects) {
  // Wrong pieces restart the biscuit, right ones crumble; neither leaves things behind.
  ASSERT_NE(enter(false), nullptr);
  const everyfix::testing::ObjectCountRun run = everyfix::testing::tapAtRandom(*this, 300, 5);
  EXPECT_LE(run.laterFloor, run.earlierPeak) << run.describe();
}
