// Frog and flies, on the real level in a hand-stepped gameplay scene: the tongue's out-and-back
// cycle (down to a shot that comes back to exactly nothing), taps while it is out, one fly per
// shot, catches on the way back, the fifth fly in both arrangements, the flies' routes and pace,
// and the sounds behind the sound setting.
#include <algorithm>
#include <cmath>

#include "core/pref_keys.h"
#include "engine/input.h"
#include "engine/physics.h"
#include "level_fixture.h"
#include "levels/Level57/Level57.h"
#include "levels/Level57/Level57Bugs.h"
#include "levels/Level57/Level57FrogController.h"

using namespace everyfix;
using everyfix::testing::LevelFixture;

namespace {

struct FrogLevel : LevelFixture {
  Level57* frog = nullptr;
  Level57FrogController* ctl = nullptr;
  std::vector<ef::Object*> flies;

  // The tongue meets the flies through the physics world's trigger pass.
  FrogLevel() { engine->addSystem(std::make_unique<ef::PhysicsSystem>()); }

  void enterFrog(bool simple) {
    ASSERT_NE(play("Level57", simple), nullptr);
    frames(1);  // the level's own components start
    frog = dynamic_cast<Level57*>(level());
    ASSERT_NE(frog, nullptr);
    ctl = frog->object().find("World/Pond")->getComponent<Level57FrogController>();
    ASSERT_NE(ctl, nullptr);
    flies = frog->object().find("World/Flies")->children();
    ASSERT_EQ(flies.size(), 7u);
  }
  /// Stops every fly and parks it far off, out of the tongue's way.
  void parkFlies() {
    for (size_t i = 0; i < flies.size(); ++i) {
      ef::tween::killAll(flies[i]);
      flies[i]->setPosition({-40.0f - 3.0f * i, 40});
    }
  }
  ef::Vec2 mouth() const { return ctl->frogMouth->position(); }
  /// The world point `length` world units up the tongue's line for a tap at x.
  ef::Vec2 alongAim(float tapX, float length) const {
    const float rad = tapX * ctl->anglePerUnit * 3.14159265f / 180.0f;
    return mouth() + ef::Vec2{-std::sin(rad), std::cos(rad)} * length;
  }
  void tap(ef::Vec2 world) {
    ef::PointerEvent e;
    e.worldPosition = world;
    ctl->onPointerDown(e);
  }
  bool tapAreaOn() const { return ctl->object().getComponent<ef::BoxCollider>()->enabled(); }
  /// Frames until the tongue is home again (or `limit`), counting them.
  int framesUntilHome(int limit = 120) {
    for (int n = 1; n <= limit; ++n) {
      frames(1);
      if (ctl->ready()) return n;
    }
    return -1;
  }
  bool mouthOpen() const { return ctl->openMouth->activeInHierarchy(); }
  ef::PlayLog& plays() { return engine->system<ef::AudioSystem>()->playLog(); }
};

}  // namespace

TEST_F(FrogLevel, EveryShotGoesOutPastItsReachAndComesHomeWithTheTapAreaBack) {
  // Steps are 1.08 tongue units a frame; the tongue stops growing once past 2.05 × the distance.
  struct Case {
    const char* what;
    float distance;  // world units from the mouth, straight up
    int stepsOut;
  };
  const Case cases[] = {
      {"a tap on the mouth itself: one step out, one back to exactly 0", 0.0f, 1},
      {"a tap just beside it", 0.1f, 1},
      {"one step is not past the reach, two are", 0.6f, 2},
      {"a fly high up", 5.5f, 11},
  };
  enterFrog(true);
  parkFlies();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(ctl->ready());
    tap(mouth() + ef::Vec2{0, c.distance});
    EXPECT_FALSE(tapAreaOn()) << "no new shot while the tongue is out";
    EXPECT_TRUE(mouthOpen());
    int out = 0;
    while (ctl->isTap && out < 100) {
      frames(1);
      ++out;
    }
    EXPECT_EQ(out, c.stepsOut);
    EXPECT_GT(ctl->tongueHeight(), ctl->reach * c.distance);
    EXPECT_NEAR(ctl->tongueHeight(), c.stepsOut * ctl->tongueStep, 1e-4);
    const int back = framesUntilHome();
    EXPECT_GE(back, c.stepsOut) << "home only after coming all the way back";
    EXPECT_LE(back, c.stepsOut + 1);
    EXPECT_EQ(ctl->tongueHeight(), 0.0f);
    EXPECT_TRUE(tapAreaOn());
    EXPECT_FALSE(mouthOpen());
    EXPECT_TRUE(ctl->frogMouth->getComponent<ef::SpriteRenderer>()->enabled()) << "the closed mouth is back";
  }
}

TEST_F(FrogLevel, TapsWhileTheTongueIsOutAreIgnored) {
  enterFrog(true);
  parkFlies();
  const ef::Vec2 first = mouth() + ef::Vec2{0.5f, 4};
  tap(first);
  frames(3);
  tap({-1.5f, 1});  // a second tap, mid-shot
  EXPECT_EQ(ctl->offset, first);
  EXPECT_FLOAT_EQ(ctl->tongue->rotation(), first.x * -10.0f) << "the aim is the first tap's";
  EXPECT_EQ(VibrationLog::count(VibrationType::rigid), 1);
  framesUntilHome();
  tap({-1.5f, 1});
  EXPECT_EQ(VibrationLog::count(VibrationType::rigid), 2) << "once home, a tap shoots again";
  EXPECT_FLOAT_EQ(ctl->tongue->rotation(), 15.0f);
}

TEST_F(FrogLevel, OneFlyPerShotTheOneTheTongueTouchesFirst) {
  enterFrog(true);
  parkFlies();
  const float x = 0.8f;
  ef::Object* near = flies[3];
  ef::Object* far = flies[1];
  near->setPosition(alongAim(x, 3.0f));
  far->setPosition(alongAim(x, 4.2f));
  tap(alongAim(x, 4.4f));
  framesUntilHome();
  EXPECT_FALSE(near->activeSelf());
  EXPECT_TRUE(far->activeSelf()) << "the second fly on the line keeps flying";
  EXPECT_EQ(frog->flyCounter, 1);
  EXPECT_EQ(frog->col, 0) << "the count of touches starts again once the tongue is home";
  // The next shot may eat again.
  tap(alongAim(x, 4.4f));
  framesUntilHome();
  EXPECT_FALSE(far->activeSelf());
  EXPECT_EQ(frog->flyCounter, 2);
}

TEST_F(FrogLevel, AFlyMetOnTheWayBackIsEatenWhenTheShotCaughtNothingYet) {
  enterFrog(true);
  parkFlies();
  tap(mouth() + ef::Vec2{0, 3});
  while (ctl->isTap) frames(1);
  frames(2);  // coming back now
  const float tipWorld = ctl->tongueHeight() * ctl->tongue->lossyScale().y;
  flies[0]->setPosition(alongAim(0, tipWorld - 0.6f));  // just ahead of the tip on its way home
  framesUntilHome();
  EXPECT_FALSE(flies[0]->activeSelf());
  EXPECT_EQ(frog->flyCounter, 1);
}

TEST_F(FrogLevel, EatenFliesMoveBehindTheOnesStillFlying) {
  enterFrog(true);
  ef::Object* flies0 = flies[0];
  frog->catchFly(flies0);
  frog->col = 0;
  const auto& now = frog->object().find("World/Flies")->children();
  EXPECT_EQ(now.back(), flies0);
  EXPECT_TRUE(frog->object().find("World/Flies/Fly")->activeSelf()) << "the first fly is always a live one";
}

TEST_F(FrogLevel, TheFifthFlyEndsTheLevelInEitherArrangement) {
  struct Case {
    bool simple;
    double endsAt;  // seconds from the fifth fly to the success being reported
  };
  for (const Case& c : {Case{true, 0.5}, Case{false, 0.0}}) {
    SCOPED_TRACE(c.simple ? "simple" : "scenario");
    LevelOutcome::reset();
    enterFrog(c.simple);
    frames(2);
    ASSERT_TRUE(frog->FliesSound->isPlaying());
    for (int i = 0; i < 4; ++i) {
      frog->catchFly(flies[i]);
      frog->col = 0;
    }
    EXPECT_TRUE(frog->FliesSound->isPlaying());
    EXPECT_EQ(VibrationLog::count(VibrationType::success), 0);
    frog->catchFly(flies[4]);
    EXPECT_FALSE(frog->FliesSound->isPlaying()) << "the buzzing stops with the fifth fly";
    EXPECT_EQ(VibrationLog::count(VibrationType::success), 1);
    if (c.endsAt > 0) {
      seconds(c.endsAt - 0.1);
      EXPECT_EQ(LevelOutcome::completions, 0);
      seconds(0.2);
    }
    EXPECT_EQ(LevelOutcome::completions, 1);
    EXPECT_TRUE(frog->isLevelCleared);
    EXPECT_EQ(lm()->levelCompleteCalled, c.simple) << "only the main sequence runs the completion";
    if (!c.simple) {
      ef::Ref<Level> before(level());
      seconds(1.1);
      ASSERT_NE(level(), nullptr);
      EXPECT_TRUE(before.expired()) << "scenario play restarts the level a second after the win";
      EXPECT_EQ(dynamic_cast<Level57*>(level())->flyCounter, 0);
      EXPECT_EQ(designs(designReport(1)), 2u) << "one design, reported at every start";
    }
  }
}

TEST_F(FrogLevel, FliesTakeARouteFromTheirWayPointsAtAPaceOfTheirOwn) {
  // Point i comes from way point i up to the last.
  const std::vector<ef::Vec2> way = {{0, 0}, {1, 0}, {2, 0}, {3, 0}};
  std::vector<std::pair<int, int>> asked;
  auto lowest = Level57Bugs::route(way, [&](int lo, int hi) {
    asked.emplace_back(lo, hi);
    return lo;
  });
  EXPECT_EQ(lowest, way);
  EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{0, 3}, {1, 3}, {2, 3}, {3, 3}}));
  auto highest = Level57Bugs::route(way, [](int, int hi) { return hi; });
  EXPECT_EQ(highest, std::vector<ef::Vec2>(4, way[3]));

  enterFrog(true);
  for (ef::Object* fly : flies) {
    auto* bug = fly->getComponent<Level57Bugs>();
    SCOPED_TRACE(fly->path());
    EXPECT_GE(bug->speed, 0.7f);
    EXPECT_LE(bug->speed, 1.5f);
    ASSERT_EQ(bug->arr.size(), bug->paths.size());
    for (size_t i = 0; i < bug->arr.size(); ++i) {
      auto from = bug->paths.begin() + static_cast<long>(i);
      EXPECT_TRUE(std::any_of(from, bug->paths.end(), [&](ef::Object* p) { return p->position() == bug->arr[i]; }))
          << "point " << i << " is one of the way points from " << i << " on";
    }
    EXPECT_TRUE(bug->flyTween.isPlaying());
  }
  // Constant speed: the ground covered in half a second is the fly's speed × 0.5, wherever it is
  // on its curve.
  ef::Object* fly = flies[2];
  const float speed = fly->getComponent<Level57Bugs>()->speed;
  float covered = 0;
  ef::Vec2 last = fly->position();
  for (int i = 0; i < 32; ++i) {
    frames(1);
    covered += (fly->position() - last).length();
    last = fly->position();
  }
  EXPECT_NEAR(covered, speed * 0.5f, speed * 0.5f * 0.05f);
}

TEST_F(FrogLevel, EverySoundWaitsForTheSoundSetting) {
  for (bool soundsOn : {true, false}) {
    SCOPED_TRACE(soundsOn ? "sounds on" : "sounds off");
    ef::Prefs::setInt(keys::kSounds, soundsOn ? 0 : 1);
    enterFrog(true);
    parkFlies();
    const uint64_t since = plays().mark();
    flies[0]->setPosition(alongAim(0, 2.0f));
    tap(mouth() + ef::Vec2{0, 2.5f});
    framesUntilHome();
    seconds(0.4);  // the gulp comes a quarter second after the catch
    EXPECT_EQ(frog->flyCounter, 1) << "the level plays the same silent";
    const int n = soundsOn ? 1 : 0;
    // The tongue and the slurp replay whenever they have ended while the tongue still moves.
    EXPECT_EQ(plays().count("tongue", since) > 0, soundsOn);
    EXPECT_EQ(plays().count("fly-digest", since) > 0, soundsOn);
    EXPECT_EQ(plays().count("fly-hit", since), n);
    EXPECT_EQ(plays().count("gulp-1", since) + plays().count("gulp-2", since), n);
    EXPECT_EQ(frog->FliesSound->isPlaying(), soundsOn);
  }
}

TEST_F(FrogLevel, TheFrogBreathesAndGlancesWhileIdle) {
  enterFrog(true);
  float highest = 1, lowest = 2;
  float eyeMin = 99, eyeMax = -99;
  for (int i = 0; i < 2 * 64; ++i) {
    frames(1);
    highest = std::max(highest, ctl->frogBody->localScale().y);
    lowest = std::min(lowest, ctl->frogBody->localScale().y);
    eyeMin = std::min(eyeMin, ctl->frogEye1->position().x);
    eyeMax = std::max(eyeMax, ctl->frogEye1->position().x);
  }
  EXPECT_NEAR(highest, ctl->breathScaleY, 0.01f);
  EXPECT_LT(lowest, 1.01f) << "and back";
  EXPECT_NEAR(eyeMax, ctl->eyePos->position().x, 0.01f);
  EXPECT_LT(eyeMin, ctl->eyePos->position().x - 0.1f);
}

// The tongue leaves the mouth and passes under the eyes: drawn above the open mouth (its root is
// inside it) and below the eyeballs and the pupils, whichever way it is aimed.
TEST_F(FrogLevel, TheTongueComesOutOfTheMouthUnderTheEyes) {
  enterFrog(true);
  auto order = [&](const char* path) {
    ef::Object* o = frog->object().find(path);
    EXPECT_NE(o, nullptr) << path;
    auto* r = o ? o->getComponent<ef::SpriteRenderer>() : nullptr;
    return r ? r->sortingOrder : -1000;
  };
  const int strip = order("World/Pond/Frog/Mouth/Tongue/Strip");
  EXPECT_EQ(order("World/Pond/Frog/Mouth/Tongue/Tip"), strip);
  EXPECT_GT(strip, order("World/Pond/Frog/Body"));
  EXPECT_GT(strip, order("World/Pond/Frog/Mouth/Open"));
  for (const char* eye : {"World/Pond/Frog/Body/EyeBall1", "World/Pond/Frog/Body/EyeBall2", "World/Pond/Frog/Eye1",
                          "World/Pond/Frog/Eye2"})
    EXPECT_LT(strip, order(eye)) << eye;
  // Each pupil sits on its eyeball wherever its glance takes it.
  for (auto [pupil, ball] : {std::pair{ctl->frogEye1, "World/Pond/Frog/Body/EyeBall1"},
                             std::pair{ctl->frogEye2, "World/Pond/Frog/Body/EyeBall2"}}) {
    const ef::Object* b = frog->object().find(ball);
    ASSERT_NE(b, nullptr);
    EXPECT_LT(std::fabs(pupil->position().x - b->position().x), 0.1f) << ball;
    EXPECT_LT(std::fabs(pupil->position().y - b->position().y), 0.1f) << ball;
  }
}
