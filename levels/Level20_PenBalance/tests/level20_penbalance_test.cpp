// Pen balancing: the lean growing by itself and under the finger, the fall through the physics
// world and the in-place reset, the clock and its win, the hand's band, and everything an ending
// must switch off (warning buzz, ticking).
#include "level_fixture.h"

#include <cmath>

#include "core/pref_keys.h"
#include "engine/input.h"
#include "engine/physics.h"
#include "engine/screen.h"
#include "engine/store.h"
#include "levels/Level20_PenBalance/Level20HandDrag.h"
#include "levels/Level20_PenBalance/Level20_Hand.h"
#include "levels/Level20_PenBalance/Level20_PenBalance.h"

using namespace everyfix;
using everyfix::testing::LevelFixture;
using ef::PlatformEvent;
using ef::Vec2;

namespace {

struct PenLevel : LevelFixture {
  ef::InputSystem* input = nullptr;

  PenLevel() {
    engine->addSystem(std::make_unique<ef::PhysicsSystem>());
    input = engine->addSystem(std::make_unique<ef::InputSystem>());
    input->setInterfacePicker([](Vec2, std::vector<ef::Object*>&) {});
    // The hand is the only thing in this level that takes a press.
    input->setColliderPicker([this](Vec2 w, std::vector<ef::Object*>& out) {
      if (!lvl()) return;
      auto* c = hand()->object().getComponent<ef::Collider>();
      ef::Rect b = c->bounds();
      if (c->enabled() && w.x >= b.x && w.x <= b.x + b.w && w.y >= b.y && w.y <= b.y + b.h)
        out.push_back(&hand()->object());
    });
  }

  void enterLevel(bool simple) {
    ASSERT_NE(play("Level20_PenBalance", simple), nullptr);
  }
  Level20_PenBalance* lvl() { return dynamic_cast<Level20_PenBalance*>(level()); }
  Level20_Hand* hand() { return lvl()->_hand; }
  ef::Object* pen() { return lvl()->_pen; }
  float lean() { return hand()->penRotationValue; }

  // The finger, in reference pixels from the top-left of the screen as a player sees it.
  void push(PlatformEvent::Type t, Vec2 px) { input->push({t, px}); }
  Vec2 handPx() {
    Vec2 w = hand()->object().position();
    return {w.x * ef::kPixelsPerUnit + ef::kRefWidth / 2.0f, ef::kRefHeight / 2.0f - w.y * ef::kPixelsPerUnit};
  }
  void pressHand() {
    finger_ = handPx();
    push(PlatformEvent::Type::PointerDown, finger_);
    frames(1);
  }
  /// Slides the held finger by `pxPerFrame` (x, reference pixels) each frame for `n` frames.
  void slide(float pxPerFrame, int n) {
    for (int i = 0; i < n; ++i) {
      finger_.x += pxPerFrame;
      push(PlatformEvent::Type::PointerMove, finger_);
      frames(1);
    }
  }
  void releaseFinger() {
    push(PlatformEvent::Type::PointerUp, finger_);
    frames(1);
  }
  /// Plays frames until the pen falls (or `limit` seconds pass); returns the seconds played.
  double untilFall(double limit) {
    int n = 0;
    while (!lvl()->isDeath && n < limit * 64) {
      frames(1);
      ++n;
    }
    return n * kFrame;
  }
  ef::PlayLog& sounds() { return engine->system<ef::AudioSystem>()->playLog(); }
  bool buzzing() { return MyVibrator::instance && MyVibrator::instance->isVibContinued; }

  Vec2 finger_{};
};

}  // namespace

TEST_F(PenLevel, UntouchedPenFallsClockwiseBeforeTheClockAndNothingWinsAfter) {
  enterLevel(true);
  EXPECT_FALSE(lvl()->ClockObj->activeInHierarchy()) << "the clock waits for the first touch";
  frames(30);
  EXPECT_EQ(lean(), 0) << "no lean before the first press";

  pressHand();
  EXPECT_TRUE(lvl()->ClockObj->activeInHierarchy());
  releaseFinger();  // the lean goes on with no finger on the screen
  const double fell = untilFall(4);
  ASSERT_TRUE(lvl()->isDeath);
  EXPECT_NEAR(fell, 35.0 / 15.0, 0.1) << "upright counts as leaning clockwise, at 15°/s";
  EXPECT_FLOAT_EQ(lean(), -35);
  EXPECT_FALSE(lvl()->ClockObj->activeInHierarchy());
  EXPECT_EQ(VibrationLog::count(VibrationType::failure), 1);

  seconds(3);  // past where the clock would have completed
  EXPECT_FALSE(lvl()->isWin);
  EXPECT_EQ(LevelOutcome::completions, 0);
  EXPECT_EQ(LevelOutcome::failures, 0) << "a fall opens no fail dialogue";
}

TEST_F(PenLevel, FallingPenDropsAndTurnsThroughItsBodyThenTheResetPutsEverythingBack) {
  enterLevel(true);
  const Vec2 handStart = hand()->object().position(), penStart = pen()->position();
  pressHand();
  slide(-6, 20);  // the hand goes left on its way, so the reset has something to undo
  releaseFinger();
  untilFall(4);
  ASSERT_TRUE(lvl()->isDeath);
  auto* rb = lvl()->_penRb2D;
  EXPECT_EQ(rb->bodyType(), ef::BodyType::Dynamic);
  const float rotAtFall = pen()->rotation();
  const float yAtFall = pen()->position().y;
  EXPECT_FALSE(hand()->object().getComponent<ef::Collider>()->enabled());

  seconds(1.0);
  EXPECT_LT(pen()->position().y, yAtFall - 2) << "gravity pulls the pen down";
  EXPECT_NEAR(pen()->rotation() - rotAtFall, -150, 12) << "a further 150° the way it leaned, in 1 s";

  seconds(0.6);  // 1.5 s after the fall
  EXPECT_FALSE(lvl()->isDeath);
  EXPECT_EQ(rb->bodyType(), ef::BodyType::Kinematic);
  EXPECT_EQ(rb->velocity().x, 0);
  EXPECT_EQ(rb->velocity().y, 0);
  EXPECT_EQ(rb->angularVelocity(), 0);
  frames(5);
  EXPECT_NEAR(pen()->position().x, penStart.x, 1e-3);
  EXPECT_NEAR(pen()->position().y, penStart.y, 1e-3);
  EXPECT_NEAR(pen()->rotation(), 0, 1e-3) << "no fall turn left running after the reset";
  EXPECT_NEAR(hand()->object().position().x, handStart.x, 1e-4);
  EXPECT_TRUE(hand()->object().getComponent<ef::Collider>()->enabled());
  EXPECT_FALSE(hand()->startTiltig);
  EXPECT_FALSE(lvl()->isClockStart);
  EXPECT_FALSE(lvl()->ClockObj->activeInHierarchy());
  EXPECT_EQ(lvl()->fillImageClock->fillAmount(), 0);
  EXPECT_EQ(lvl()->needle->localRotation(), 0);

  // The next try starts from scratch: the clock needs its full time again.
  pressHand();
  EXPECT_TRUE(lvl()->isClockStart);
  EXPECT_LT(lvl()->fillImageClock->fillAmount(), 0.05f);
}

TEST_F(PenLevel, FingerMovesTipThePenAtAFifthOfADegreePerReferencePixel) {
  enterLevel(true);
  pressHand();
  const float before = lean();
  slide(-10, 4);  // 40 px to the left over four frames: further clockwise, plus the growth
  const float growth = -15.0f * 4 * static_cast<float>(kFrame);
  EXPECT_NEAR(lean() - before, -40 * 0.2f + growth, 0.01f);
  releaseFinger();
  const float afterRelease = lean();
  // Moves without a drag on the hand do nothing: press beside the hand and slide.
  finger_ = handPx() + Vec2{-400, 0};
  push(PlatformEvent::Type::PointerDown, finger_);
  frames(1);
  slide(10, 4);
  EXPECT_NEAR(lean(), afterRelease + 15.0f * 5 * static_cast<float>(kFrame) * (afterRelease > 0 ? 1 : -1), 0.3f);
}

TEST_F(PenLevel, TheHandStaysInsideItsBand) {
  enterLevel(true);
  const float left = hand()->left->position().x, right = hand()->right->position().x;
  const Vec2 start = hand()->object().position();
  struct Case {
    float pointerX;  // world x of the finger, the press having been on the hand's centre
    float expectX;
  };
  for (const Case& c : {Case{-9, left}, Case{9, right}, Case{0.5f, start.x + 0.5f}}) {
    SCOPED_TRACE(c.pointerX);
    ef::PointerEvent e;
    e.target = &hand()->object();
    e.worldPosition = start;
    hand()->onPointerDown(e);
    e.worldPosition = {c.pointerX, start.y + 3};  // the finger wanders up too: only x counts
    hand()->onPointerDrag(e);
    EXPECT_NEAR(hand()->object().position().x, c.expectX, 1e-4);
    EXPECT_NEAR(hand()->object().position().y, start.y, 1e-5);
    hand()->onPointerUp(e);
    hand()->object().setPosition(start);
  }
}

TEST_F(PenLevel, WinLeaningPastTheWarningStopsTheBuzzAndTheTickingAndFreezesTheLean) {
  ef::Prefs::setInt(keys::kSounds, 0);
  ASSERT_TRUE(GameManager::Instance().CanPlaySounds());
  enterLevel(true);
  pressHand();
  EXPECT_TRUE(lvl()->timerAudio->isPlaying()) << "the clock ticks while it runs";
  // Hold the pen at −20°, past the warning angle, for the whole clock.
  while (!lvl()->isWin && !lvl()->isDeath && lvl()->isClockStart) {
    hand()->penRotationValue = -20;
    frames(1);
    if (lvl()->isWin) break;
    ASSERT_TRUE(buzzing());
  }
  ASSERT_TRUE(lvl()->isWin);
  EXPECT_FALSE(buzzing()) << "the warning buzz ends with the win";
  EXPECT_FALSE(lvl()->timerAudio->isPlaying()) << "the ticking ends with the win";
  EXPECT_EQ(sounds().count("time-complete"), 1);
  const float frozen = lean();
  seconds(1);
  EXPECT_EQ(lean(), frozen) << "after a win the lean no longer grows";
  EXPECT_EQ(LevelOutcome::completions, 1);
}

TEST_F(PenLevel, TheSoundSettingSilencesTheTickingAndEveryFallStopsIt) {
  for (bool soundsOn : {true, false}) {
    SCOPED_TRACE(soundsOn);
    ef::Prefs::setInt(keys::kSounds, soundsOn ? 0 : 1);
    ASSERT_EQ(GameManager::Instance().CanPlaySounds(), soundsOn);
    enterLevel(true);
    EXPECT_FALSE(lvl()->timerAudio->isPlaying()) << "no ticking before the clock runs";
    const uint64_t mark = sounds().mark();
    pressHand();
    EXPECT_EQ(lvl()->timerAudio->isPlaying(), soundsOn);
    releaseFinger();
    untilFall(4);
    EXPECT_FALSE(lvl()->timerAudio->isPlaying());
    EXPECT_EQ(sounds().count("pen-drop", mark), soundsOn ? 1 : 0);
    EXPECT_EQ(sounds().count("tick", mark), soundsOn ? 1 : 0);
  }
}

TEST_F(PenLevel, WithThePacingFlagUpTheResetGoesThroughTheRestartInsteadOfInPlace) {
  enterLevel(false);
  pacingFlag(true);
  pressHand();
  releaseFinger();
  untilFall(4);
  ASSERT_TRUE(lvl()->isDeath);
  seconds(1.6);
  EXPECT_FALSE(AdsTimer::instance && AdsTimer::instance->canShowAd) << "the restart took the flag";
}

TEST_F(PenLevel, ScenarioWinRestartsTheLevelAfterTwoSeconds) {
  enterLevel(false);
  Level20_PenBalance* first = lvl();
  pressHand();
  while (!first->isWin && first->isClockStart) {
    hand()->penRotationValue = -5;
    frames(1);
  }
  ASSERT_TRUE(first->isWin);
  EXPECT_EQ(LevelOutcome::completions, 1);
  seconds(1.9);
  EXPECT_TRUE(lvl()->isLevelCleared) << "still the won run";
  seconds(0.3);
  ASSERT_NE(lvl(), nullptr);
  // An in-place reset would keep the run latched; the reload gives a fresh run that counts.
  EXPECT_FALSE(lvl()->isLevelCleared);
  EXPECT_FALSE(lvl()->isWin);
  EXPECT_FALSE(lvl()->isClockStart);
}

// The simpler hand: it eases towards the finger and tips the pen by the gap it trails.
TEST(PenHandDrag, PenTipsByTheTrailingGapAndTheHandGoesBackOnRelease) {
  ef::Engine engine;
  ef::Object* hand = engine.scene().create("Hand");
  ef::Object* pen = engine.scene().create("Pen", hand);
  auto* drag = hand->addComponent<Level20HandDrag>();
  drag->pen = pen;
  drag->rotSpeed = 2;
  engine.frame(1.0 / 64);  // the frame time the drag steps read
  const float dt = 1.0f / 64;

  struct Case {
    float fingerX;  // world, the press having been on the hand at x 0
    float rotation;  // after one drag step
    float handX;
  };
  for (const Case& c : {Case{1, dt * 1 * 2, 0.1f}, Case{-2, -dt * 2 * 2, -0.2f}, Case{0, 0, 0}}) {
    SCOPED_TRACE(c.fingerX);
    pen->setLocalRotation(0);
    ef::PointerEvent e;
    e.target = hand;
    e.worldPosition = {0, 0};
    drag->onPointerDown(e);
    e.worldPosition = {c.fingerX, 5};
    drag->onPointerDrag(e);
    EXPECT_NEAR(pen->localRotation(), c.rotation, 1e-5);
    EXPECT_NEAR(hand->position().x, c.handX, 1e-5);
    EXPECT_NEAR(hand->position().y, 0, 1e-6) << "x only";
    drag->onPointerUp(e);
    EXPECT_NEAR(hand->position().x, 0, 1e-6) << "back where the press found it";
  }
}
