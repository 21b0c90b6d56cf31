// The pencil sharpener level, played by hand in the gameplay scene: pencils pushed into the mouth
// tip first, pinned at the blade for the sharpening, drawn back out only outwards; presses while a
// pencil is in the mouth; the groove triggers and the win test; the restart in scenario play.
#include <gtest/gtest.h>

#include <vector>

#include "core/pref_keys.h"
#include "engine/input.h"
#include "engine/physics.h"
#include "level_fixture.h"
#include "levels/Level35_PencilSharpener/Level35_Pencil.h"
#include "levels/Level35_PencilSharpener/Level35_PencilDetector.h"
#include "levels/Level35_PencilSharpener/Level35_PencilSharpener.h"
#include "presentation/vibration.h"
#include "presentation/vibration_log.h"

using namespace everyfix;
using Pencil = Level35_Pencil;
using Sharpener = Level35_PencilSharpener;

namespace {

constexpr float kPx = 1.0f / 192;  // world units per reference pixel

struct PencilLevel : everyfix::testing::LevelFixture {
  double clockAtStart = 0;

  PencilLevel() {
    engine->addSystem(std::make_unique<ef::PhysicsSystem>());
    ef::Object* vib = engine->scene().create("Vibrator");
    vib->setPersistent(true);
    vib->addComponent<MyVibrator>();
    VibrationLog::clear();
  }
  void enterLevel(bool simple) {
    ASSERT_NE(play("Level35_PencilSharpener", simple), nullptr);
    frames(2);  // pencils start; the physics world has seen them once
  }
  Sharpener* lvl() { return level() ? dynamic_cast<Sharpener*>(level()) : nullptr; }
  Pencil& pencil(int i) { return *lvl()->Pencils.at(i); }
  double now() { return engine->clock().now(); }
  ef::Vec2 mouth() { return lvl()->detector->object().position(); }
  ef::Vec2 blade() { return lvl()->sharpPosition->position(); }
  float length(Pencil& p) { return p.object().rectSize().x * kPx; }
  ef::Vec2 middle(Pencil& p) { return p.position() + ef::Vec2{length(p) / 2, 0}; }

  // Gripped by the middle and brought level with the mouth, well to its right.
  void toLane(Pencil& p) {
    press(p, middle(p));
    dragTo(p, {mouth().x + 1.5f + length(p) / 2, mouth().y});
  }
  // ... then pushed in tip first.
  void pushIn(Pencil& p, float tipX) {
    toLane(p);
    dragTo(p, {tipX + length(p) / 2, mouth().y});
  }
  // Grips the pencil just outside the sharpener and pulls it out to `to`.
  void pullOut(Pencil& p, ef::Vec2 to) {
    press(p, {mouth().x + 0.4f, mouth().y});
    dragTo(p, {mouth().x + 2.0f, mouth().y});
    dragTo(p, to);
    release(p);
  }
  void sharpen(Pencil& p) {
    pushIn(p, blade().x - 0.5f);
    release(p);
    seconds(3.2);
    pullOut(p, middle(p) + ef::Vec2{0.5f, -0.8f});
  }
  int shavingsShown(Pencil& p) {
    int n = 0;
    for (ef::Object* a : p.ashes) n += a->activeSelf();
    return n;
  }
  /// Sharp at once, for the sorting tests.
  void makeAllSharp() {
    for (Pencil* p : lvl()->Pencils) p->HeadObj->setActive(true);
    lvl()->CheckConditionForAvailableToSort();
  }
  ef::Object* groove(int g) { return lvl()->Triggers.at(g); }
  void dropInto(Pencil& p, ef::Vec2 world) {
    press(p, middle(p));
    dragTo(p, world, 0.25);
    release(p);
  }
};

}  // namespace

TEST_F(PencilLevel, APencilPushedInTipFirstIsPinnedAtTheBladeAndSharpIn3_1Seconds) {
  enterLevel(true);
  Pencil& p = pencil(0);
  EXPECT_EQ(p.sortingOrder(), Sharpener::kRestOrder);
  toLane(p);
  EXPECT_EQ(p.sortingOrder(), Sharpener::kHeldOrder);
  EXPECT_FALSE(p.shadowObj->activeSelf());
  EXPECT_FALSE(p.isLockX) << "the tip is still outside the mouth";

  // Pushed in slowly, frame by frame, so the moment the blade takes it is known to a frame.
  double pinnedAt = -1;
  for (int i = 0; i < 400 && pinnedAt < 0; ++i) {
    const bool wasIn = p.isLockX;  // taken in during the last physics step
    pointer.x -= 0.02f;
    p.onPointerDrag(at(pointer + ef::Vec2{0, 0.3f}));  // the finger drifts upwards: y stays held
    frames(1);
    if (wasIn) {
      EXPECT_FLOAT_EQ(p.position().y, mouth().y);
      EXPECT_EQ(p.sortingOrder(), Sharpener::kMouthOrder);
    }
    if (p.lockPosition) pinnedAt = now();
  }
  ASSERT_GT(pinnedAt, 0);
  EXPECT_TRUE(lvl()->isPencilSharpening);
  EXPECT_EQ(lvl()->detector->curPencil, &p);
  EXPECT_EQ(lvl()->detector->curPencilHead, p.HeadObjCol) << "the tip, never the body";
  EXPECT_TRUE(lvl()->sharpenerAnimation->isPlaying());
  EXPECT_FLOAT_EQ(lvl()->pencilSharpeningAudio->volume(), 1);
  EXPECT_TRUE(MyVibrator::instance->isVibContinued);
  EXPECT_EQ(VibrationLog::count(VibrationType::rigid), 1);

  // Shavings at 0.1, 1.1 and 2.1 s; the tip at 3.1 s (within a frame of when the blade took it).
  const double frame = 1.0 / 64;
  const struct { double at; int shavings; bool sharp; } timeline[] = {
      {0.1 - frame, 0, false}, {0.1 + frame, 1, false}, {1.1 + frame, 2, false},
      {2.1 + frame, 3, false}, {3.1 - frame, 3, false}, {3.1 + frame, 3, true},
  };
  for (const auto& row : timeline) {
    while (now() < pinnedAt + row.at) hold(p, frame);
    SCOPED_TRACE(row.at);
    EXPECT_EQ(shavingsShown(p), row.shavings);
    EXPECT_EQ(p.isSharp(), row.sharp);
  }
  EXPECT_FALSE(p.lockPosition);
  EXPECT_TRUE(lvl()->detector->BackWard);
  EXPECT_FALSE(lvl()->sharpenerAnimation->isPlaying());
  EXPECT_FLOAT_EQ(lvl()->pencilSharpeningAudio->volume(), 0);
  EXPECT_FALSE(MyVibrator::instance->isVibContinued);
}

TEST_F(PencilLevel, ThePinnedPencilCannotMoveAndAfterwardsOnlyComesOut) {
  enterLevel(true);
  Pencil& p = pencil(1);
  pushIn(p, blade().x - 0.5f);
  ASSERT_TRUE(p.lockPosition);
  release(p);

  // Gripped again while it is sharpened: taken, but every pull goes nowhere.
  press(p, {mouth().x + 0.4f, mouth().y});
  for (ef::Vec2 d : {ef::Vec2{1.5f, 0}, ef::Vec2{-1, 0}, ef::Vec2{0, 1.5f}, ef::Vec2{2, -2}}) {
    dragTo(p, pointer + d, 0.2);
    EXPECT_NEAR(p.position().x, blade().x, 1e-4);
    EXPECT_NEAR(p.position().y, blade().y, 1e-4);
  }
  release(p);
  seconds(3.2);
  ASSERT_TRUE(p.isSharp());

  // Sharp: pushing further in does nothing, pulling out works, y stays at the mouth.
  const ef::Vec2 grip{mouth().x + 0.4f, mouth().y};
  press(p, grip);
  dragTo(p, grip + ef::Vec2{-1, 0.5f}, 0.2);
  EXPECT_NEAR(p.position().x, blade().x, 1e-4);
  dragTo(p, grip + ef::Vec2{0.3f, 0}, 0.2);
  EXPECT_GT(p.position().x, blade().x + 0.1f);
  EXPECT_FLOAT_EQ(p.position().y, mouth().y);
  const float halfway = p.position().x;
  dragTo(p, pointer + ef::Vec2{-0.3f, 0}, 0.2);
  EXPECT_FLOAT_EQ(p.position().x, halfway) << "never back in";

  // Out past the mouth: let go, free, its tip collider off; the sharpener is free again.
  dragTo(p, {mouth().x + 3.0f, mouth().y - 1.5f}, 0.5);
  EXPECT_FALSE(p.isLockX);
  EXPECT_FALSE(lvl()->isPencilSharpening);
  EXPECT_FALSE(lvl()->isPencilSharpeningAnimation);
  EXPECT_EQ(lvl()->detector->curPencil, nullptr);
  EXPECT_FALSE(p.HeadObjCol->activeSelf());
  EXPECT_EQ(p.sortingOrder(), Sharpener::kHeldOrder);
  EXPECT_LT(p.position().y, mouth().y - 1.0f) << "follows the finger freely again";
  release(p);
  EXPECT_EQ(p.sortingOrder(), Sharpener::kRestOrder);

  // The sharp pencil pushed at the mouth again is ignored.
  pushIn(p, blade().x - 0.5f);
  EXPECT_FALSE(p.isLockX);
  EXPECT_FALSE(lvl()->isPencilSharpening);
  EXPECT_EQ(p.sortingOrder(), Sharpener::kHeldOrder);
}

TEST_F(PencilLevel, WhileAPencilIsInTheMouthOnlyThatPencilTakesPresses) {
  enterLevel(true);
  Pencil& in = pencil(0);
  Pencil& other = pencil(2);
  // Into the mouth, but let go before it reaches the blade.
  pushIn(in, mouth().x - 0.1f);
  release(in);
  ASSERT_TRUE(in.isLockX);
  ASSERT_FALSE(in.lockPosition);
  EXPECT_EQ(in.sortingOrder(), Sharpener::kMouthOrder) << "still drawn behind the sharpener";

  auto& log = engine->system<ef::AudioSystem>()->playLog();
  const uint64_t mark = log.mark();
  const ef::Vec2 otherAt = other.position();
  press(other, middle(other));
  dragTo(other, middle(other) + ef::Vec2{1, 1}, 0.3);
  EXPECT_EQ(other.position(), otherAt) << "a refused press moves nothing";
  EXPECT_EQ(other.sortingOrder(), Sharpener::kRestOrder);
  EXPECT_TRUE(other.shadowObj->activeSelf());
  release(other);
  EXPECT_EQ(other.position(), otherAt);
  EXPECT_EQ(log.count("pencil-pick", mark), 0);
  EXPECT_EQ(log.count("pencil-drop", mark), 0);

  // The pencil in the mouth is gripped afresh and pushed on to the blade.
  press(in, {mouth().x + 0.4f, mouth().y});
  EXPECT_EQ(log.count("pencil-pick", mark), 1);
  EXPECT_EQ(in.sortingOrder(), Sharpener::kMouthOrder);
  dragTo(in, pointer + ef::Vec2{-1.0f, 0}, 0.4);
  EXPECT_TRUE(in.lockPosition);
  EXPECT_TRUE(lvl()->isPencilSharpeningAnimation);
}

TEST_F(PencilLevel, OnlyTheTipLeadsAPencilIn) {
  enterLevel(true);
  Pencil& p = pencil(3);
  // Swept up across the mouth with its middle: the body brushes the mouth, the tip never does.
  press(p, middle(p));
  dragTo(p, {mouth().x + 0.3f, mouth().y - 1.5f}, 0.3);
  dragTo(p, {mouth().x + 0.3f, mouth().y + 1.5f}, 0.5);
  EXPECT_FALSE(p.isLockX);
  EXPECT_FALSE(lvl()->isPencilSharpening);
  release(p);
}

TEST_F(PencilLevel, SortingStartsOnlyWhenEveryPencilIsSharpAndTheGroovesWakeOnlyWhileHeld) {
  enterLevel(true);
  for (int i = 0; i < 3; ++i) pencil(i).HeadObj->setActive(true);
  lvl()->CheckConditionForAvailableToSort();
  EXPECT_FALSE(lvl()->isAvailableToSort);
  // The fourth is sharpened the real way: the sorting phase begins as it leaves the mouth.
  sharpen(pencil(3));
  EXPECT_TRUE(lvl()->isAvailableToSort);
  EXPECT_FALSE(pencil(3).isPlaced) << "the grooves were asleep when it was gripped";

  Pencil& p = pencil(0);
  press(p, middle(p));
  for (int g = 0; g < 4; ++g) EXPECT_TRUE(groove(g)->activeSelf());
  const ef::Vec2 nowhere{-1.8f, -1.0f};
  dragTo(p, nowhere, 0.25);
  release(p);
  for (int g = 0; g < 4; ++g) EXPECT_FALSE(groove(g)->activeSelf());
  EXPECT_FALSE(p.isPlaced);
  EXPECT_NEAR(middle(p).x, nowhere.x, 1e-3) << "left where it was dropped";
  EXPECT_NEAR(middle(p).y, nowhere.y, 1e-3);

  // Over a groove: laid in at its start x and the groove's height.
  dropInto(p, groove(2)->position() + ef::Vec2{0.4f, 0.2f});
  EXPECT_TRUE(p.isPlaced);
  EXPECT_FLOAT_EQ(p.position().x, p.startPos.x);
  EXPECT_FLOAT_EQ(p.position().y, groove(2)->position().y);
}

TEST_F(PencilLevel, ThePencilsMustLieOneToAGrooveInOrderOfLength) {
  const struct { std::vector<int> grooves; bool cleared; } cases[] = {
      {{0, 1, 2, 3}, true},   // shortest at the top
      {{3, 2, 1, 0}, true},   // shortest at the bottom
      {{1, 0, 2, 3}, false},
      {{0, 2, 1, 3}, false},
      {{0, 0, 2, 3}, false},  // two in one groove
      {{3, 3, 3, 3}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.grooves));
    LevelOutcome::reset();
    enterLevel(true);
    makeAllSharp();
    for (int i = 0; i < 4; ++i) dropInto(pencil(i), groove(c.grooves[i])->position());
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(pencil(i).isPlaced);
    frames(2);
    EXPECT_EQ(lvl()->isWin, c.cleared);
    EXPECT_EQ(lvl()->isLevelCleared, c.cleared);
    if (c.cleared) {
      // Won: the pencils take no more input.
      const ef::Vec2 at = pencil(0).position();
      press(pencil(0), middle(pencil(0)));
      dragTo(pencil(0), at + ef::Vec2{1, 1}, 0.2);
      release(pencil(0));
      EXPECT_EQ(pencil(0).position(), at);
    }
  }
}

TEST_F(PencilLevel, SortedValuesAndDuplicates) {
  const struct { std::vector<int> v; bool up, down, dup; } cases[] = {
      {{}, true, true, false},
      {{7}, true, true, false},
      {{-400, -540, -680, -820}, false, true, false},
      {{-820, -680, -540, -400}, true, false, false},
      {{1, 1, 2}, true, false, true},
      {{3, 1, 2}, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.v));
    EXPECT_EQ(Sharpener::IsSorted(&c.v, SortOrder::Ascending), c.up);
    EXPECT_EQ(Sharpener::IsSorted(&c.v, SortOrder::Descending), c.down);
    EXPECT_EQ(Sharpener::HasDuplicate(c.v), c.dup);
  }
  EXPECT_TRUE(Sharpener::IsSorted(nullptr, SortOrder::Descending));
}

TEST_F(PencilLevel, ScenarioPlayRestartsOneAndAHalfSecondsAfterTheWin) {
  enterLevel(false);
  const std::string design = designReport(1);
  EXPECT_EQ(designs(design), 1u) << "its one design";
  makeAllSharp();
  for (int i = 0; i < 4; ++i) dropInto(pencil(i), groove(i)->position());
  frames(1);
  ASSERT_TRUE(lvl()->isWin);
  EXPECT_EQ(LevelOutcome::completions, 1);
  const uint64_t won = level()->object().id();
  seconds(1.4);
  EXPECT_EQ(level()->object().id(), won);
  seconds(0.2);
  ASSERT_NE(lvl(), nullptr);
  EXPECT_NE(level()->object().id(), won) << "a fresh level";
  EXPECT_FALSE(lvl()->isWin);
  EXPECT_FALSE(pencil(0).isSharp());
  EXPECT_EQ(designs(design), 2u);
}

TEST_F(PencilLevel, WithSoundsOffNothingIsHeard) {
  ef::Prefs::setInt(keys::kSounds, 1);
  enterLevel(true);
  auto& log = engine->system<ef::AudioSystem>()->playLog();
  const uint64_t mark = log.mark();
  sharpen(pencil(0));
  EXPECT_TRUE(pencil(0).isSharp());
  EXPECT_EQ(log.count("", mark), 0);
  EXPECT_FALSE(lvl()->pencilSharpeningAudio->isPlaying());
  EXPECT_FLOAT_EQ(lvl()->pencilSharpeningAudio->volume(), 0);
}

TEST_F(PencilLevel, APauseHoldsTheSharpeningAndSilencesItsGrinding) {
  enterLevel(true);
  Pencil& p = pencil(2);
  pushIn(p, blade().x - 0.5f);
  release(p);
  ASSERT_TRUE(p.lockPosition);
  seconds(1.0);
  EXPECT_FLOAT_EQ(lvl()->pencilSharpeningAudio->volume(), 1);

  engine->clock().setTimeScale(0);
  seconds(5.0);
  EXPECT_FLOAT_EQ(lvl()->pencilSharpeningAudio->volume(), 0);
  EXPECT_FALSE(p.isSharp()) << "paused time does not sharpen";
  EXPECT_EQ(shavingsShown(p), 1);

  engine->clock().setTimeScale(1);
  frames(1);
  EXPECT_FLOAT_EQ(lvl()->pencilSharpeningAudio->volume(), 1);
  seconds(2.2);
  EXPECT_TRUE(p.isSharp());
  EXPECT_FLOAT_EQ(lvl()->pencilSharpeningAudio->volume(), 0);
}
