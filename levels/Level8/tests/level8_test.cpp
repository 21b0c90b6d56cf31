// The TV antenna level, played through the real template in a hand-stepped gameplay scene: the
// noise curve, turning by sideways slides, the intro lock, letting go in and out of the clear
// band, the beep, the sound setting, the designs and the scenario restart.
#include <cmath>
#include <memory>
#include <string>

#include "core/pref_keys.h"
#include "engine/animator.h"
#include "engine/input.h"
#include "engine/physics.h"
#include "engine/screen.h"
#include "level_fixture.h"
#include "levels/Level8/Level8.h"
#include "levels/Level8/Level8Antena.h"

using namespace everyfix;
using everyfix::testing::LevelFixture;
using ef::PlatformEvent;
using ef::Vec2;

namespace {

const Vec2 kHub{570, 858};               // the rods' hub on screen (image points): always on the antenna

struct Antenna : LevelFixture {
  ef::InputSystem* input = nullptr;
  Vec2 pointer = kHub;

  Antenna() {
    engine->addSystem(std::make_unique<ef::PhysicsSystem>());
    engine->addSystem(std::make_unique<ef::AnimatorSystem>());
    input = engine->addSystem(std::make_unique<ef::InputSystem>());
    input->setInterfacePicker([](Vec2, std::vector<ef::Object*>&) {});
    input->setColliderPicker([this](Vec2 world, std::vector<ef::Object*>& out) {
      if (auto* physics = engine->system<ef::PhysicsSystem>())
        for (ef::Collider* c : physics->collidersAtPoint(world)) out.push_back(c->gameObject());
    });
  }

  void enterLevel(bool simple) {
    ASSERT_NE(play("Level8", simple), nullptr);
  }
  void pastIntro() { seconds(0.85); }
  Level8* level8() { return dynamic_cast<Level8*>(level()); }
  Level8Antena* antenna() {
    ef::Object* o = find("**/Level8/Antenna");
    return o ? o->getComponent<Level8Antena>() : nullptr;
  }
  void setAngle(float deg) { antenna()->gameObject()->setLocalRotation(deg); }
  float angle() { return antenna()->angle(); }
  ef::Image* staticImage() { return antenna()->noSignalScreen; }

  void push(PlatformEvent::Type t) { input->push({t, pointer}); }
  void press() { pointer = kHub; push(PlatformEvent::Type::PointerDown); frames(1); }
  /// Slides `dx` image points sideways in `n` equal steps, one a frame of `dt` seconds.
  void slide(float dx, int n = 1, double dt = kFrame) {
    for (int i = 0; i < n; ++i) {
      pointer.x += dx / n;
      push(PlatformEvent::Type::PointerMove);
      engine->frame(dt);
    }
  }
  void release() { push(PlatformEvent::Type::PointerUp); frames(1); }
  /// Turns the antenna to `deg` and lets go there (the pointer does not move).
  void letGoAt(float deg) {
    press();
    setAngle(deg);
    frames(1);
    release();
  }
  /// Plays frames until `done` holds (a restart may pass through the loading panel), at most 5 s.
  template <class F>
  void until(F done) {
    for (int i = 0; i < 320 && !done(); ++i) frames(1);
  }
  int plays(const std::string& clip) {
    return engine->system<ef::AudioSystem>()->playLog().count(clip, mark);
  }
  uint64_t mark = 0;
  void markSounds() { mark = engine->system<ef::AudioSystem>()->playLog().mark(); }
};

TEST(Level8Noise, AlphaFollowsTheAngleInsideTheBandOnly) {
  struct Case {
    float z, alpha;
  };
  for (const Case c : {Case{0, 1}, {19.9f, 1}, {20, 1}, {20.5f, 34.5f / 35}, {45, 10.0f / 35}, {49.75f, 0.15f},
                       {50, 5.0f / 35}, {54.9f, 0.1f / 35}, {55, 1}, {180, 1}, {359.9f, 1}}) {
    SCOPED_TRACE(c.z);
    EXPECT_NEAR(Level8Antena::noiseFor(c.z), c.alpha, 1e-5f);
  }
  EXPECT_LE(Level8Antena::noiseFor(49.75f), Level8Antena::kClearAlpha) << "the band's lower edge counts as clear";
  EXPECT_GT(Level8Antena::noiseFor(49.7f), Level8Antena::kClearAlpha);
}

TEST_F(Antenna, SlidingRightTurnsClockwiseAndTheAngleWraps) {
  enterLevel(true);
  pastIntro();
  const float speed = antenna()->rotationSpeed;
  struct Case {
    float start, dx, expected;
  };
  // One-frame slides of dx image points: the turn is −dx × speed.
  for (const Case c : {Case{350, -100, 350 + 100 * speed - 360}, {10, 100, 10 - 100 * speed + 360},
                       {200, -32, 200 + 32 * speed}, {100, 0, 100}}) {
    SCOPED_TRACE(c.start);
    press();
    setAngle(c.start);
    slide(c.dx);
    EXPECT_NEAR(angle(), c.expected, 1e-3f);
    EXPECT_GE(antenna()->gameObject()->localRotation(), 0.0f);
    EXPECT_LT(antenna()->gameObject()->localRotation(), 360.0f);
    release();
  }
  // Held still, it stays where it is; let go, pointer moves no longer turn it.
  press();
  const float held = angle();
  frames(10);
  EXPECT_FLOAT_EQ(angle(), held);
  release();
  slide(-200, 5);
  EXPECT_FLOAT_EQ(angle(), held);
}

// The turn follows the finger alone: one slide, cut into frames of 30, 60 or 120 a second (and
// uneven ones), ends at one angle; and the way from the start to the clear band is a slide of
// less than the screen's width, with a band a fingertip wide.
TEST_F(Antenna, TheSameSlideTurnsAsFarAtAnyFrameRate) {
  enterLevel(true);
  pastIntro();
  const float speed = antenna()->rotationSpeed;
  struct Case {
    int frames;
    double dt;
  };
  for (const Case c : {Case{15, 1.0 / 30}, {30, 1.0 / 60}, {60, 1.0 / 120}, {7, 1.0 / 24}}) {
    SCOPED_TRACE(c.frames);
    press();
    setAngle(330);
    slide(-300, c.frames, c.dt);
    EXPECT_NEAR(angle(), 330 + 300 * speed - 360, 1e-2f);
    release();
  }
  const float toBand = (360 + Level8Antena::kRangeHigh - 2.5f - 330) / speed;  // pixels to mid-band
  EXPECT_LT(toBand, 1080 * 0.75f) << "the band is within one slide of the start";
  EXPECT_GE((Level8Antena::kRangeHigh - 49.75f) / speed, 30.0f) << "the clear band is at least 30 pixels of slide";
}

TEST_F(Antenna, CannotBeTakenDuringTheIntroMove) {
  enterLevel(true);
  const float start = angle();
  EXPECT_NEAR(start, 330, 1e-3f) << "the template's starting angle";
  press();
  slide(-200, 10);
  EXPECT_FALSE(antenna()->isRotating);
  EXPECT_FLOAT_EQ(angle(), start);
  release();
  seconds(0.8);
  EXPECT_EQ(antenna()->gameObject()->localScale().y, 1.0f) << "the intro move ends at rest";
  press();
  EXPECT_TRUE(antenna()->isRotating);
  slide(-300, 10);
  EXPECT_GT(angle(), 0.0f);
  EXPECT_LT(angle(), start) << "turned on past 360";
  release();
}

TEST_F(Antenna, LettingGoInTheClearBandFixesThePicture) {
  enterLevel(true);
  pastIntro();
  markSounds();
  ef::Object* cat = find("**/Designs/Design0/Cat");
  const float catY = cat->anchoredPosition().y;
  letGoAt(50);
  EXPECT_TRUE(antenna()->fixed());
  EXPECT_FALSE(staticImage()->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(staticImage()->color().a, 0);
  EXPECT_FALSE(antenna()->gameObject()->getComponent<ef::Collider>()->enabled());
  EXPECT_TRUE(level8()->isLevelCleared);
  EXPECT_EQ(LevelOutcome::completions, 1);
  EXPECT_FALSE(level8()->tvNoise->isPlaying());
  EXPECT_EQ(plays("meow-1"), 1);
  EXPECT_EQ(plays("morning"), 1);
  seconds(0.16);
  EXPECT_GT(cat->anchoredPosition().y, catY + 50) << "the cat hops for its show";
  seconds(0.6);
  EXPECT_NEAR(cat->anchoredPosition().y, catY, 0.01f) << "and lands where it sat";
  // The antenna is done: a further press reaches nothing and changes nothing.
  letGoAt(52);
  EXPECT_FLOAT_EQ(angle(), 52) << "set by hand; nothing else moved it";
  EXPECT_EQ(LevelOutcome::completions, 1);
  EXPECT_EQ(plays("meow-1"), 1);
}

TEST_F(Antenna, LettingGoOutsideTheBandLeavesNoiseAndTheAntennaFree) {
  enterLevel(true);
  pastIntro();
  for (float z : {45.0f, 49.7f, 55.0f, 20.0f, 300.0f}) {
    SCOPED_TRACE(z);
    letGoAt(z);
    EXPECT_FALSE(antenna()->fixed());
    EXPECT_NEAR(staticImage()->color().a, Level8Antena::noiseFor(z), 1e-5f);
    EXPECT_TRUE(staticImage()->gameObject()->activeSelf());
    EXPECT_FALSE(antenna()->isRotating);
  }
  EXPECT_FALSE(level8()->isLevelCleared);
  // Through the clear band and out again before letting go: the last in-range alpha is still
  // 0.14, but the picture is noisy again, and the picture decides.
  press();
  setAngle(51);
  frames(1);
  setAngle(56);
  frames(1);
  release();
  EXPECT_NEAR(antenna()->alpha, 4.0f / 35, 1e-5f);
  EXPECT_FALSE(antenna()->fixed());
  // And the antenna can still be turned into the band and fixed.
  letGoAt(50.5f);
  EXPECT_TRUE(antenna()->fixed());
}

TEST_F(Antenna, TheBeepStartsOnceInTheClearBandAndNeverOutside) {
  enterLevel(true);
  pastIntro();
  markSounds();
  press();
  setAngle(45);
  frames(30);
  EXPECT_EQ(plays("beep"), 0) << "noisy still: no beep";
  setAngle(52);
  frames(20);  // about 0.3 s: less than the beep lasts
  EXPECT_EQ(plays("beep"), 1) << "one beep however many frames it stays";
  EXPECT_TRUE(antenna()->pointSmoothBeepSound->isPlaying());
  setAngle(60);
  frames(90);
  setAngle(51);
  frames(1);
  EXPECT_EQ(plays("beep"), 2) << "back in the band once the last beep ended";
  EXPECT_EQ(plays("antenna-creak"), 1);
  release();
  EXPECT_FALSE(antenna()->noiseSound->isPlaying()) << "the creak stops with the release";
}

TEST_F(Antenna, TheSoundSettingSilencesEveryLevelSound) {
  ef::Prefs::setInt(keys::kSounds, 1);
  ASSERT_FALSE(GameManager::Instance().CanPlaySounds());
  markSounds();
  enterLevel(true);
  pastIntro();
  press();
  setAngle(52);
  frames(5);
  release();
  ASSERT_TRUE(antenna()->fixed());
  for (const char* clip : {"tv-static", "antenna-creak", "beep", "meow-1", "morning"}) EXPECT_EQ(plays(clip), 0) << clip;
}

// The hiss loops until the picture is fixed: switching sounds off in the settings must end it
// then and there, with the other sounds of the level.
TEST_F(Antenna, SwitchingSoundsOffStopsTheLoopingHissAtOnce) {
  enterLevel(true);
  pastIntro();
  press();
  frames(2);
  ASSERT_TRUE(level8()->tvNoise->isPlaying());
  ASSERT_TRUE(level8()->tvNoise->loop());
  ASSERT_TRUE(antenna()->noiseSound->isPlaying()) << "the creak while held";
  ASSERT_NE(ui(), nullptr);
  ui()->OnClickSoundOnOff();
  EXPECT_FALSE(level8()->tvNoise->isPlaying());
  EXPECT_FALSE(antenna()->noiseSound->isPlaying());
  seconds(2);
  EXPECT_FALSE(level8()->tvNoise->isPlaying()) << "and it stays silent";
  release();
}

TEST_F(Antenna, AComfortableSlideTurnsItWithoutJumpingTheBandAtAnyFrameRate) {
  enterLevel(true);
  pastIntro();
  // 300 image points a second, for a second, at 30, 60 and 120 frames a second.
  for (int fps : {30, 60, 120}) {
    SCOPED_TRACE(fps);
    press();
    setAngle(300);
    float before = angle(), biggestStep = 0;
    for (int i = 0; i < fps; ++i) {
      slide(-300.0f / fps, 1, 1.0 / fps);
      biggestStep = std::max(biggestStep, angle() - before);
      before = angle();
    }
    release();
    const float turned = angle() - 300 + (angle() < 300 ? 360 : 0);
    EXPECT_GT(turned, 20.0f) << "a slide across a third of the screen visibly turns it";
    EXPECT_LT(turned, 180.0f);
    EXPECT_LT(biggestStep, 55 - 49.75f) << "no single frame steps over the clear band";
  }
}

TEST_F(Antenna, ScenarioPlayCyclesTheCatsAndRestartsAfterTheEnding) {
  ef::Prefs::deleteKey("Level8");
  enterLevel(false);
  for (int expected : {1, 2, 0}) {
    SCOPED_TRACE(expected);
    ASSERT_NE(level8(), nullptr);
    EXPECT_EQ(level8()->design(), expected);
    for (int d = 0; d < 3; ++d)
      EXPECT_EQ(level8()->allLevels[d]->activeSelf(), d == expected) << "design " << d;
    EXPECT_EQ(level8()->meowSound->clip()->name, "meow-" + std::to_string(expected + 1));
    EXPECT_EQ(designs(designReport(expected)), 1u) << "reported once per visit";
    pastIntro();
    // A weak handle: a reloaded manager may take the freed one's address.
    ef::Ref<LevelManager> before = lm();
    letGoAt(52);
    EXPECT_TRUE(level8()->isLevelCleared);
    seconds(5.2);
    EXPECT_TRUE(before && before.get() == lm()) << "the cat and the tune get their 5.25 s";
    seconds(0.1);
    EXPECT_FALSE(before) << "then the level restarts";
    until([&] { return level8() != nullptr; });
  }
}

TEST_F(Antenna, ASavedDesignCounterPastTheListShowsTheFirstDesign) {
  ef::Prefs::setInt("Level8", 7);
  enterLevel(false);
  EXPECT_EQ(level8()->design(), 0);
  EXPECT_TRUE(level8()->allLevels[0]->activeSelf());
  EXPECT_FALSE(level8()->allLevels[1]->activeSelf());
}

}  // namespace
