// The cow, played through the real template: the jar's exact single-precision fill and the moos
// it sets off, the pull let go while the jar is full that clears the level (once), a pull let go
// before the last milk has landed, the swing that stays within its angle both ways, the teats
// that only swing, short pulls, the looping buzz, and the cows and the jar's exit in scenario
// play.
#include <algorithm>
#include <cmath>
#include <string>

#include "core/pref_keys.h"
#include "engine/art.h"
#include "engine/physics.h"
#include "level_fixture.h"
#include "levels/Level68/Level68.h"
#include "levels/Level68/Level68Teat.h"
#include "presentation/vibration.h"

using namespace everyfix;
using everyfix::testing::LevelFixture;
using ef::Vec2;

namespace {

struct Cow : LevelFixture {
  Cow() { engine->addSystem(std::make_unique<ef::PhysicsSystem>()); }
  Level68* cow() { return dynamic_cast<Level68*>(level()); }
  Level68Teat& teat(int n) { return *find("**/Room/Teat" + std::to_string(n))->getComponent<Level68Teat>(); }
  float fill() { return find("**/Jar/Milk")->getComponent<ef::Image>()->fillAmount(); }
  /// Takes a teat where it hangs and draws the finger `down` world units straight down, then
  /// lets go; `settle`: seconds played after the release.
  void pull(Level68Teat& t, float down = 0.5f, double settle = 0.3) {
    const Vec2 at = t.gameObject()->position() + Vec2{0, -0.6f};
    press(t, at);
    dragTo(t, at + Vec2{0, -down}, 0.1);
    release(t);
    seconds(settle);
  }
  int moos() {
    auto& log = engine->system<ef::AudioSystem>()->playLog();
    return log.count("cow-moo-1", 0) + log.count("cow-moo-2", 0) + log.count("cow-moo-3", 0);
  }
  bool buzzing() { return MyVibrator::instance && MyVibrator::instance->isVibContinued; }
};

TEST_F(Cow, EachPullAddsAnExactTwentiethAndTheCowMoosAtATenthAFifthAndTheEnd) {
  ASSERT_NE(play<Level68>("Level68", Arrangement::simple), nullptr);
  struct Step {
    int pulls;        // pulls let go so far
    float fill;       // the jar, exactly
    int moos;         // moos so far
    bool exact;       // a tenth, a fifth and full are sums a float holds exactly
  };
  int done = 0;
  for (const Step s : {Step{2, 0.1f, 0, true}, {3, 0.15f, 1, false}, {4, 0.2f, 1, true}, {5, 0.25f, 2, false},
                       {19, 0.95f, 2, false}, {20, 1.0f, 2, true}}) {
    SCOPED_TRACE(s.pulls);
    for (; done < s.pulls; ++done) pull(teat(2));
    if (s.exact) {
      EXPECT_EQ(fill(), s.fill) << "compared exactly, as the pulls compare it";
    } else {
      EXPECT_FLOAT_EQ(fill(), s.fill);
    }
    EXPECT_EQ(moos(), s.moos);
  }
  EXPECT_FALSE(level()->isLevelCleared) << "full, but not yet let go full";
  pull(teat(2));
  EXPECT_TRUE(level()->isLevelCleared);
  EXPECT_EQ(moos(), 3);
  EXPECT_EQ(fill(), 1.0f) << "the image clamps the last twentieth";
  // Acting on after the end: the teat takes no more pulls and nothing ends again.
  pull(teat(2));
  seconds(4);
  EXPECT_EQ(LevelOutcome::completions, 1);
  EXPECT_EQ(moos(), 3);
}

// Let go before the twentieth milk has landed, a pull does not clear: it only adds its milk (the
// image holds the jar at 1), and the next one clears. Nothing is lost.
TEST_F(Cow, APullLetGoBeforeTheLastMilkHasLandedLeavesTheNextOneToClear) {
  ASSERT_NE(play<Level68>("Level68", Arrangement::simple), nullptr);
  for (int i = 0; i < 19; ++i) pull(teat(2));
  pull(teat(2), 0.5f, 0.05);
  ASSERT_LT(fill(), 1.0f);
  pull(teat(2), 0.5f, 0.3);
  EXPECT_FALSE(level()->isLevelCleared);
  EXPECT_EQ(fill(), 1.0f);
  pull(teat(2));
  EXPECT_TRUE(level()->isLevelCleared);
}

// The swing used to be clamped below by a quaternion component taken for degrees, so a teat
// swung one way only. It swings within its angle both ways, and back to rest when let go.
TEST_F(Cow, ATeatSwingsWithinItsAngleBothWaysAndBackToRestWhenLetGo) {
  ASSERT_NE(play<Level68>("Level68", Arrangement::simple), nullptr);
  struct Case {
    int teat;
    float fingerX, angle;
  };
  for (const Case c : {Case{1, -2.0f, 10}, {1, 2.0f, -10}, {3, 2.5f, -10}, {4, -1.0f, 10}}) {
    SCOPED_TRACE(c.teat);
    Level68Teat& t = teat(c.teat);
    ef::Object& o = *t.gameObject();
    press(t, o.position() + Vec2{0, -0.6f});
    pointer = {c.fingerX, o.position().y - 0.6f};
    hold(t, 0.1);
    EXPECT_GT(std::abs(o.localRotation()), 1.0f) << "it starts to swing";
    EXPECT_LT(std::abs(o.localRotation()), t.maxSwing);
    hold(t, 3);
    EXPECT_FLOAT_EQ(o.localRotation(), c.angle);
    release(t);
    seconds(t.swingBackTime + 0.05);
    EXPECT_FLOAT_EQ(o.localRotation(), t.initialRot);
  }
}

TEST_F(Cow, OnlyTheSecondTeatMilksAndOnlyAPullPastItsThreshold) {
  ASSERT_NE(play<Level68>("Level68", Arrangement::simple), nullptr);
  struct Case {
    int teat;
    float down;
    bool squirts;
  };
  for (const Case c : {Case{1, 0.5f, false}, {3, 0.5f, false}, {4, 0.5f, false}, {2, 0.06f, false}, {2, 0.5f, true}}) {
    SCOPED_TRACE(c.teat);
    Level68Teat& t = teat(c.teat);
    const Vec2 rest = t.gameObject()->position();
    const float before = fill();
    const Vec2 at = rest + Vec2{0, -0.6f};
    press(t, at);
    dragTo(t, at + Vec2{0, -c.down}, 0.1);
    EXPECT_EQ(t.is_draging, c.squirts);
    if (!c.squirts) {
      EXPECT_EQ(t.gameObject()->position(), rest) << "a teat that does not milk stays put";
    }
    if (c.squirts) {
      const float y = t.gameObject()->position().y;
      EXPECT_LT(y, rest.y - t.pullThreshold);
      EXPECT_GE(y, t.teatPoss->position().y) << "no lower than its limit";
    }
    release(t);
    EXPECT_EQ(t.gameObject()->position(), rest);
    seconds(0.3);
    EXPECT_EQ(fill(), c.squirts ? before + t.fillStep : before);
  }
}

TEST_F(Cow, TheBuzzLoopsWhileATeatIsHeldAndMoosFollowTheSoundSetting) {
  for (bool soundsOn : {true, false}) {
    SCOPED_TRACE(soundsOn);
    ef::Prefs::setInt(keys::kSounds, soundsOn ? 0 : 1);
    ASSERT_NE(play<Level68>("Level68", Arrangement::simple), nullptr);
    engine->system<ef::AudioSystem>()->playLog().clear();
    Level68Teat& t = teat(2);
    press(t, t.gameObject()->position());
    EXPECT_TRUE(buzzing());
    release(t);
    EXPECT_FALSE(buzzing());
    for (int i = 0; i < 4; ++i) pull(teat(2));
    EXPECT_EQ(moos(), soundsOn ? 1 : 0);
    EXPECT_EQ(engine->system<ef::AudioSystem>()->playLog().count("cow-milk-splash", 0), soundsOn ? 4 : 0);
  }
}

TEST_F(Cow, ScenarioPlayShowsTheNextCowAndSlidesTheFullJarAwayBeforeItRestarts) {
  struct Case {
    int counter, design;
    const char* cow;
  };
  for (const Case c : {Case{1, 1, "cow_gold"}, {2, 2, "cow_grey"}, {3, 0, "cow_spotted"}, {7, 0, "cow_spotted"}}) {
    SCOPED_TRACE(c.counter);
    ef::Prefs::setInt("Level68", c.counter);
    ASSERT_NE(play<Level68>("Level68", Arrangement::scenario), nullptr);
    EXPECT_EQ(cow()->design(), c.design);
    EXPECT_NE(cow()->cowRender->sprite->name.find(c.cow), std::string::npos);
  }
  pacingFlag(false);
  Level68& l = *cow();
  for (int i = 0; i < 21; ++i) pull(teat(2), 0.5f, 0.26);
  EXPECT_EQ(LevelOutcome::completions, 1);
  seconds(l.jarAwayTime);
  EXPECT_NEAR(find("**/Level68/Jar")->anchoredPosition().x, l.jarAwayX, 0.5f) << "out of view";
  EXPECT_TRUE(restartsBetween(l.resetPause - 0.35, 0.3));
  ASSERT_NE(cow(), nullptr);
  EXPECT_EQ(cow()->design(), 2);
  EXPECT_EQ(fill(), 0.0f);
}

// What the player sees of the jar: the milk is drawn filled from the bottom, so every pull must
// show more of it and the jar may only look full once it is. Milk art with empty rows at the top
// or bottom of its picture makes the jar look full several pulls early (the player stops, puzzled)
// and swallows the first pull's milk.
TEST_F(Cow, EveryPullShowsMoreMilkAndTheJarLooksFullOnlyWhenItIs) {
  ASSERT_NE(play<Level68>("Level68", Arrangement::simple), nullptr);
  const auto* milk = find("**/Jar/Milk")->getComponent<ef::Image>();
  ASSERT_TRUE(milk->sprite);
  // The picture itself at the size it is drawn (the fixture's own loader draws stand-ins).
  const ef::Rect at = milk->drawRect();
  ef::ArtLibraryDef def;
  def.assetRoot = EVERYFIX_ASSET_DIR;
  ef::ArtLibrary art(def);
  const ef::ArtHandle pic = art.load(milk->sprite->name, static_cast<int>(at.w), static_cast<int>(at.h));
  ASSERT_TRUE(pic && !pic->placeholder) << milk->sprite->name;
  const ef::PixelImage& px = pic->pixels;
  // Opaque milk pixels in the lowest `fill` share of the picture, as the vertical fill shows it.
  auto shown = [&](float fill) {
    int n = 0;
    for (int y = px.height - static_cast<int>(std::ceil(fill * px.height)); y < px.height; ++y)
      for (int x = 0; x < px.width; ++x) n += px.at(x, y)[3] > 8;
    return n;
  };
  const float step = teat(2).fillStep;
  const int pulls = static_cast<int>(std::ceil(1.0f / step - 1e-4f));
  const int all = shown(1.0f);
  ASSERT_GT(all, 0);
  int before = 0;
  for (int k = 1; k <= pulls; ++k) {
    SCOPED_TRACE(k);
    const int now = shown(std::min(1.0f, k * step));
    EXPECT_GT(now, before) << "this pull's milk does not show";
    before = now;
  }
  EXPECT_LT(shown((pulls - 1) * step), all) << "the jar looks full a pull early";
}

}  // namespace
