// Small effects driven by time and place: the camera shake, the pop pulse, the tilt and the
// screen-shape match. Frames are 1/64 s so moments add up exactly in binary.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/tween.h"
#include "presentation/effects/camera_shake.h"
#include "presentation/effects/multi_rez.h"
#include "presentation/effects/pop_effect.h"
#include "presentation/effects/rotate_based_on_position.h"

using namespace everyfix;
using ef::Vec2;

namespace {

constexpr double kDt = 1.0 / 64;

struct Effects : ::testing::Test {
  ef::Engine engine;
  ef::Object* cam = nullptr;
  Effects() {
    cam = engine.scene().create("Main Camera");
    cam->setTag("MainCamera");
    cam->addComponent<ef::Camera>();
    cam->setLocalPosition({0.5f, -1.0f});
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.frame(kDt);
  }
  double now() { return engine.clock().time(); }
  void runTo(double t) {
    while (now() + 1e-9 < t) engine.frame(kDt);
  }
  CameraShake* makeShake() {
    auto* s = engine.scene().create("Shake")->addComponent<CameraShake>();
    frames(1);  // start: takes the main camera and its rest position
    return s;
  }
  // Frames until the camera is back at rest, checking every shaken frame stays on the disc.
  int shakenFrames(const CameraShake& s, float* farthest = nullptr, int* leftOfRest = nullptr) {
    int n = 0;
    for (; n < 1000; ++n) {
      frames(1);
      Vec2 off = cam->localPosition() - s.initialPosition;
      if (off.x == 0 && off.y == 0) break;
      const float d = std::sqrt(off.x * off.x + off.y * off.y);
      EXPECT_LE(d, s.shakeMagnitude * 1.0001f) << "frame " << n;
      if (farthest && d > *farthest) *farthest = d;
      if (leftOfRest && off.x < 0) ++*leftOfRest;
    }
    return n;
  }
};

}  // namespace

TEST_F(Effects, ShakeLastsItsDurationOverTheDampingAndEndsExactlyAtRest) {
  CameraShake* s = makeShake();
  EXPECT_EQ(s->cameraTransform.get(), cam);
  EXPECT_EQ(s->initialPosition, (Vec2{0.5f, -1.0f}));
  struct Case { float damping; int frames; };
  for (Case c : {Case{1, 32}, Case{2, 16}, Case{4, 8}, Case{0.5f, 64}}) {
    s->dampingSpeed = c.damping;
    s->TriggerShake();
    float farthest = 0;
    int left = 0;
    EXPECT_EQ(shakenFrames(*s, &farthest, &left), c.frames) << "damping " << c.damping;
    EXPECT_EQ(cam->localPosition(), (Vec2{0.5f, -1.0f}));
    EXPECT_EQ(s->shakeElapsedTime, 0);
    EXPECT_FALSE(s->isShaking());
    if (c.frames >= 16) {
      // The kicks spread over the whole disc, on both sides of the rest position.
      EXPECT_GT(farthest, 0.5f * s->shakeMagnitude);
      EXPECT_GT(left, 0);
      EXPECT_LT(left, c.frames);
    }
  }
}

TEST_F(Effects, ShakeDuringAShakeRestartsTheFullDuration) {
  CameraShake* s = makeShake();
  s->TriggerShake();
  frames(20);
  EXPECT_TRUE(s->isShaking());
  s->TriggerShake();
  EXPECT_EQ(shakenFrames(*s), 32);  // the full 0.5 s again, not the 12 frames left
  EXPECT_EQ(cam->localPosition(), (Vec2{0.5f, -1.0f}));
}

TEST_F(Effects, ShakeIsOnePerSceneAndLeavesTheCameraAtRestWhenCutShort) {
  CameraShake* s = makeShake();
  ef::Object* other = engine.scene().create("Other");
  auto* copy = other->addComponent<CameraShake>();
  copy->TriggerShake();  // a duplicate never moves the camera
  frames(2);
  EXPECT_EQ(CameraShake::instance, s);
  EXPECT_EQ(other->getComponent<CameraShake>(), nullptr);
  EXPECT_FALSE(other->destroying());  // only the component went
  EXPECT_EQ(cam->localPosition(), (Vec2{0.5f, -1.0f}));

  s->TriggerShake();
  frames(3);
  s->setEnabled(false);
  EXPECT_EQ(cam->localPosition(), (Vec2{0.5f, -1.0f}));
  s->object().scene().destroy(&s->object());
  frames(1);
  EXPECT_EQ(CameraShake::instance, nullptr);
}

TEST_F(Effects, PopOnItsOwnScalePausesBeforeEverySecondPulse) {
  ef::Object* o = engine.scene().create("Button");
  o->setLocalScale({2, 2});
  auto* pop = o->addComponent<PopEffect>();
  pop->consider_own_scale = true;
  pop->autoAnimate = true;
  pop->time = 0.25f;
  frames(1);
  const double t0 = now();  // the pulse started here
  EXPECT_FLOAT_EQ(pop->org_scale_value, 2);
  // Scale after every frame up to 3 s after the start.
  std::vector<std::pair<double, float>> trace;
  while (now() + 1e-9 < t0 + 3.0) {
    frames(1);
    trace.emplace_back(now() - t0, o->localScale().x);
    EXPECT_FLOAT_EQ(o->localScale().x, o->localScale().y);
  }
  auto at = [&](double t) {
    for (auto& [time, s] : trace)
      if (std::abs(time - t) < 1e-9) return s;
    ADD_FAILURE() << "no frame at " << t;
    return 0.0f;
  };
  // Grow 0.25 s, shrink 0.25 s; a 0.5 s pause before the second and the fourth pulse.
  struct Mark { double at; float scale; };
  for (Mark m : {Mark{0.25, 2.2f}, Mark{0.5, 2}, Mark{1.25, 2.2f}, Mark{1.5, 2}, Mark{1.75, 2.2f},
                 Mark{2.0, 2}, Mark{2.75, 2.2f}, Mark{3.0, 2}})
    EXPECT_NEAR(at(m.at), m.scale, 1e-5) << "at " << m.at;
  float lo = 10, hi = 0;
  for (auto& [time, s] : trace) {
    lo = std::min(lo, s);
    hi = std::max(hi, s);
    const bool paused = (time >= 0.5 && time <= 1.0) || (time >= 2.0 && time <= 2.5);
    if (paused) {
      EXPECT_NEAR(s, 2, 1e-6) << "pause at " << time;
    } else if (std::fmod(time, 0.5) != 0) {
      EXPECT_GT(s, 2.0f + 1e-5f) << "pulsing at " << time;
    }
  }
  EXPECT_NEAR(lo, 2, 1e-5);
  EXPECT_NEAR(hi, 2.2, 1e-5);
}

TEST_F(Effects, PopWithoutOwnScalePulsesBetweenOneAndOnePointOneWithoutPause) {
  ef::Object* o = engine.scene().create("Icon");
  o->setLocalScale({3, 3});  // ignored: this pulse always runs 1 → 1.1 → 1
  auto* pop = o->addComponent<PopEffect>();
  pop->time = 0.25f;
  frames(1);
  EXPECT_FALSE(pop->isAnimating());  // autoAnimate off
  pop->Start_Animation();
  const double t0 = now();
  for (double at : {0.25, 0.75, 1.25}) {
    runTo(t0 + at);
    EXPECT_NEAR(o->localScale().x, 1.1, 1e-5) << at;
    runTo(t0 + at + 0.25);
    EXPECT_NEAR(o->localScale().x, 1.0, 1e-5) << at;
  }
}

TEST_F(Effects, PopStopRestoresScaleOneOnlyOnceAndStartNeverStacksPulses) {
  ef::Object* o = engine.scene().create("Badge");
  o->setLocalScale({2, 2});
  auto* pop = o->addComponent<PopEffect>();
  pop->consider_own_scale = true;
  pop->autoAnimate = true;
  pop->time = 0.25f;
  frames(1);
  pop->Start_Animation();  // again, while running: still one pulse driving the scale
  EXPECT_EQ(ef::tween::countOf(o), 1);
  frames(8);
  pop->Stop_Animation();
  EXPECT_EQ(o->localScale(), (Vec2{1, 1}));
  EXPECT_TRUE(pop->hasRestoredSize);
  EXPECT_EQ(ef::tween::countOf(o), 0);
  frames(64);
  EXPECT_EQ(o->localScale(), (Vec2{1, 1}));  // nothing pulses on

  o->setLocalScale({3, 3});
  pop->Start_Animation();
  frames(5);
  const Vec2 mid = o->localScale();
  pop->Stop_Animation();  // the second stop leaves the scale where it is
  EXPECT_EQ(o->localScale(), mid);
  EXPECT_GT(mid.x, 3.0f);
}

TEST_F(Effects, PopOfNoLengthDoesNotPulseRatherThanHangingTheFrame) {
  for (bool own : {false, true}) {
    ef::Object* o = engine.scene().create("Flat");
    o->setLocalScale({2, 2});
    auto* pop = o->addComponent<PopEffect>();
    pop->consider_own_scale = own;
    pop->autoAnimate = true;
    pop->time = 0;
    frames(3);
    EXPECT_FALSE(pop->isAnimating());
    EXPECT_EQ(ef::tween::countOf(o), 0);
    EXPECT_EQ(o->localScale(), (Vec2{2, 2}));
  }
}

TEST_F(Effects, TiltFollowsWorldXHeldBetweenZeroAndOneHundredTwenty) {
  ef::Object* parent = engine.scene().create("Shelf");
  parent->setLocalRotation(30);
  parent->setLocalPosition({-0.5f, 1});
  ef::Object* o = engine.scene().create("Bottle", parent);
  o->addComponent<RotateBasedOnPosition>();
  struct Case { float worldX, degrees; };
  for (Case c : {Case{0.5f, 60}, Case{-1, 0}, Case{0, 0}, Case{0.25f, 30}, Case{1, 120}, Case{2.5f, 120}}) {
    o->setPosition({c.worldX, 3});
    frames(1);
    // World rotation, whatever the parent's own turn.
    EXPECT_NEAR(o->rotation(), c.degrees, 1e-3) << "x " << c.worldX;
    EXPECT_NEAR(o->position().x, c.worldX, 1e-5);
  }
}

TEST(ScreenShape, MatchValueFromTheRoundedAspectRatio) {
  struct Case { int h, w; double ratio; float match; };
  const Case cases[] = {
      {439, 1000, 0.439, 1.0f},        // follows the height fully
      {750, 1000, 0.75, 0.0f},         // follows the width fully
      {1920, 1080, 1.778, 3.30547f},   // the reference portrait screen, far past 1
      {879, 2000, 0.44, 0.996785f},    // 0.4395: a half, up to the even 0.440
      {877, 2000, 0.438, 1.003215f},   // 0.4385: a half, down to the even 0.438
      {3, 2000, 0.002, 2.405145f},     // 0.0015 → 0.002
      {5, 2000, 0.002, 2.405145f},     // 0.0025 → 0.002
      {4391, 10000, 0.439, 1.0f},      // not a half: nearest
      {900, 0, 0.0, 2.411576f},        // no width: no ratio, no crash
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(MultiRez::AspectRatio(c.h, c.w), c.ratio) << c.h << "/" << c.w;
    EXPECT_NEAR(MultiRez::MatchFor(c.h, c.w), c.match, 1e-5) << c.h << "/" << c.w;
  }
}

TEST(ScreenShape, ComponentKeepsTheValueForTheReferenceScreen) {
  ef::Engine engine;
  auto* rez = engine.scene().create("Canvas")->addComponent<MultiRez>();
  EXPECT_NEAR(rez->matchWidthOrHeight, 3.30547f, 1e-5);
  EXPECT_FLOAT_EQ(rez->effectiveMatch(), 1.0f);
  rez->Apply(600, 1000);
  EXPECT_NEAR(rez->matchWidthOrHeight, 0.482315f, 1e-5);
  EXPECT_NEAR(rez->effectiveMatch(), 0.482315f, 1e-5);
}
