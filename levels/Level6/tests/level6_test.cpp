// The zipped jacket, played through the real template: the slider's progress (0 zipped, 1 at the
// end), its band and the freeze outside it, the end inside the band, the teeth stops that buzz,
// the slide back up at its speed, the end that runs once, the in-place reset of scenario play,
// entering scenario play with the restart-pacing flag up, the hand's woosh and the designs.
#include <memory>
#include <string>

#include "core/ads_timer.h"
#include "core/pref_keys.h"
#include "engine/animator.h"
#include "engine/physics.h"
#include "level_fixture.h"
#include "levels/Level6/Level6.h"
#include "levels/Level6/Level6Zip.h"
#include "presentation/vibration_log.h"

using namespace everyfix;
using everyfix::testing::LevelFixture;
using ef::Vec2;

namespace {

constexpr float kRest = 1.65f;  // the slider's rest and the top of its progress, world y

struct Zip : LevelFixture {
  Zip() {
    engine->addSystem(std::make_unique<ef::PhysicsSystem>());
    engine->addSystem(std::make_unique<ef::AnimatorSystem>());
  }
  Level6* level6() { return dynamic_cast<Level6*>(level()); }
  Level6Zip& zip() { return *find("**/Room/Slider")->getComponent<Level6Zip>(); }
  float y() { return zip().gameObject()->position().y; }
  float markerY(const char* name) { return find(std::string("**/Room/Track/") + name)->position().y; }
  /// The finger, having taken the slider by its middle, stays at height `fingerY` for `secs`.
  void holdAt(float fingerY, double secs) {
    pointer = {0, fingerY};
    hold(zip(), secs);
  }
  void grab() { press(zip(), {0, y()}); }
  /// Takes the slider and draws it down to the end (the finger just above the band's bottom).
  void unzip() {
    grab();
    for (int i = 0; i < 320 && !level6()->roundEnded(); ++i) holdAt(markerY("Bottom") + 0.05f, 1.0 / 64);
    release(zip());
  }
  int plays(const std::string& clip) { return engine->system<ef::AudioSystem>()->playLog().count(clip, 0); }
};

TEST_F(Zip, ProgressRunsFromZeroZippedToOneAtTheEnd) {
  ASSERT_NE(play<Level6>("Level6", Arrangement::simple), nullptr);
  const float down = markerY("Down");
  struct Case {
    float y, progress;
  };
  for (const Case c : {Case{kRest, 0}, {kRest + 0.5f, 0}, {(kRest + down) / 2, 0.5f}, {down, 1}, {down - 0.7f, 1}}) {
    SCOPED_TRACE(c.y);
    EXPECT_NEAR(zip().progressAt(c.y), c.progress, 1e-5f);
  }
  EXPECT_FLOAT_EQ(zip().progressValue, 0) << "the zipped jacket starts at 0";
  grab();
  holdAt((kRest + down) / 2, 2);
  EXPECT_NEAR(zip().progressValue, 0.5f, 1e-3f);
  EXPECT_NEAR(find("**/Room/Jacket")->getComponent<ef::Animator>()->getFloat("animSpeed"), 0.5f, 1e-3f);
  EXPECT_NEAR(find("**/Jacket/HandHolder")->getComponent<ef::Animator>()->getFloat("animSpeed"), 0.5f, 1e-3f);
  EXPECT_GT(find("**/Jacket/LeftHinge")->localRotation(), 2.5f) << "the halves part as it goes down";
  release(zip());
}

TEST_F(Zip, OutsideTheBandTheSliderStaysWhereItIsUntilTheFingerComesBack) {
  ASSERT_NE(play<Level6>("Level6", Arrangement::simple), nullptr);
  grab();
  holdAt(0.5f, 1.5);
  const float held = y();
  ASSERT_NEAR(held, 0.5f, 1e-3f);
  for (float outside : {markerY("Top") + 0.3f, markerY("Bottom"), markerY("Bottom") - 1.5f}) {
    SCOPED_TRACE(outside);
    holdAt(outside, 0.5);
    EXPECT_FLOAT_EQ(y(), held);
  }
  holdAt(0.0f, 1.5);
  EXPECT_NEAR(y(), 0.0f, 1e-3f) << "back inside, it follows again";
  release(zip());
}

// "end" lies strictly inside the band: a finger held anywhere low in the band takes the slider
// there. Every stop on the way buzzes, not only the end.
TEST_F(Zip, EveryStopOnTheWayBuzzesAndTheEndIsReachedInsideTheBand) {
  ASSERT_NE(play<Level6>("Level6", Arrangement::simple), nullptr);
  grab();
  float metAt = 0;
  for (int i = 0; i < 320 && !level6()->roundEnded(); ++i) {
    metAt = y();
    holdAt(markerY("Bottom") + 0.02f, 1.0 / 64);
  }
  ASSERT_TRUE(level6()->roundEnded());
  EXPECT_GT(metAt, markerY("Bottom"));
  EXPECT_LT(metAt, markerY("Top"));
  EXPECT_EQ(plays("zip"), 4) << "three teeth stops and the end";
  EXPECT_EQ(VibrationLog::count(VibrationType::rigid), 4);
  release(zip());
}

TEST_F(Zip, LetGoItSlidesBackUpAtItsSpeedAndAPressStopsTheSlide) {
  ASSERT_NE(play<Level6>("Level6", Arrangement::simple), nullptr);
  grab();
  holdAt(0.15f, 2);
  ASSERT_NEAR(y(), 0.15f, 1e-3f);
  release(zip());
  const float travel = kRest - 0.15f;
  const double slide = travel / zip().returnSpeed;  // 0.1 s
  EXPECT_LT(y(), kRest - 0.2f) << "not a jump";
  seconds(slide + 2.0 / 64);
  EXPECT_NEAR(y(), kRest, 1e-4f);
  // Caught on its way up, it stays under the finger.
  grab();
  holdAt(0.15f, 2);
  release(zip());
  const float caught = y();
  grab();
  hold(zip(), 0.5);
  EXPECT_NEAR(y(), caught, 1e-3f);
  release(zip());
}

TEST_F(Zip, TheEndOpensTheJacketOnceAndTheSliderDropsToItsLowestPoint) {
  ASSERT_NE(play<Level6>("Level6", Arrangement::simple), nullptr);
  unzip();
  Level6& l = *level6();
  for (ef::Object* half : l.jacket) EXPECT_FALSE(half->activeSelf());
  EXPECT_FALSE(l.zipLines->activeSelf());
  EXPECT_TRUE(l.monkey->activeSelf());
  EXPECT_FALSE(zip().is_dragable);
  EXPECT_TRUE(l.isLevelCleared);
  seconds(l.dropTime + 0.05);
  EXPECT_NEAR(y(), l.zipObjDownPos->position().y, 1e-4f);
  EXPECT_FLOAT_EQ(zip().progressValue, 1);
  // Acting on after the end changes nothing.
  grab();
  holdAt(0.5f, 1);
  release(zip());
  EXPECT_NEAR(y(), l.zipObjDownPos->position().y, 1e-4f);
  seconds(2);
  EXPECT_EQ(LevelOutcome::completions, 1);
  EXPECT_EQ(plays("zip"), 4);
}

TEST_F(Zip, ScenarioPlayResetsInPlaceWithTheNextJacketWhileThePacingFlagIsDown) {
  ef::Prefs::deleteKey("Level6");
  ASSERT_NE(play<Level6>("Level6", Arrangement::scenario), nullptr);
  ef::Ref<LevelManager> first(lm());
  pacingFlag(false);
  for (int expected : {1, 2, 0}) {
    SCOPED_TRACE(expected);
    Level6& l = *level6();
    EXPECT_EQ(l.design(), expected);
    EXPECT_EQ(designs(designReport(expected)), 1u);
    EXPECT_FALSE(l.monkey->activeSelf());
    EXPECT_NEAR(y(), kRest, 1e-4f);
    unzip();
    EXPECT_TRUE(l.monkey->activeSelf());
    seconds(l.resetDelay + 0.05);
    EXPECT_TRUE(first && first.get() == lm()) << "in place: no reload";
    for (ef::Object* half : l.jacket) EXPECT_TRUE(half->activeSelf());
    EXPECT_TRUE(l.zipLines->activeSelf());
    EXPECT_TRUE(zip().is_dragable);
    EXPECT_FLOAT_EQ(zip().progressValue, 0);
  }
  // With the flag up the next reset is a restart through the loading panel.
  unzip();
  pacingFlag(true);
  seconds(level6()->resetDelay + 0.05);
  seconds(3.1);
  EXPECT_FALSE(first) << "reloaded";
  ASSERT_NE(level6(), nullptr);
  EXPECT_EQ(level6()->design(), 2);
}

// Entering scenario play used to run the reset at once, so with the pacing flag up every entry
// went through the loading panel and reloaded. Entering only sets up the next design in place.
TEST_F(Zip, EnteringScenarioPlayWithThePacingFlagUpDoesNotReload) {
  ef::Prefs::deleteKey("Level6");
  ASSERT_NE(play<Level6>("Level6", Arrangement::scenario), nullptr);
  pacingFlag(true);
  ASSERT_NE(play<Level6>("Level6", Arrangement::scenario), nullptr);
  ef::Ref<LevelManager> entered(lm());
  EXPECT_EQ(level6()->design(), 2);
  seconds(4);
  EXPECT_TRUE(entered && entered.get() == lm()) << "no reload";
  EXPECT_TRUE(AdsTimer::CanShowAd()) << "no loading panel took the flag down";
  EXPECT_EQ(level6()->design(), 2);
  EXPECT_EQ(designs(designReport(2)), 1u);
  EXPECT_NEAR(y(), kRest, 1e-4f);
  EXPECT_TRUE(zip().is_dragable);
}

TEST_F(Zip, TheHandWooshesAsItPopsOutBothWaysAndHonoursTheSoundSetting) {
  for (bool soundsOn : {true, false}) {
    SCOPED_TRACE(soundsOn);
    ef::Prefs::setInt(keys::kSounds, soundsOn ? 0 : 1);
    ASSERT_NE(play<Level6>("Level6", Arrangement::simple), nullptr);
    engine->system<ef::AudioSystem>()->playLog().clear();
    grab();
    holdAt(-1.3f, 2);  // past the pop-out point, short of the end
    EXPECT_GT(zip().progressValue, 0.85f);
    EXPECT_EQ(plays("hand-woosh"), soundsOn ? 1 : 0);
    holdAt(1.0f, 2);
    EXPECT_EQ(plays("hand-woosh"), soundsOn ? 2 : 0) << "and again on the way back";
    release(zip());
    EXPECT_EQ(plays("zip"), soundsOn ? 6 : 0) << "three stops down and three back up";
  }
}

TEST_F(Zip, EachDesignDressesEveryPart) {
  struct Case {
    int design;
    const char *teeth, *jacket, *tab, *tshirt, *pocket;
  };
  for (const Case c : {Case{1, "teeth_gold", "jacket_plum", "tab_tomato", "tshirt_green", "pocket_gold"},
                       Case{2, "teeth_grey", "jacket_tomato", "tab_teal", "tshirt_teal", "pocket_cream"}}) {
    SCOPED_TRACE(c.design);
    ef::Prefs::setInt("Level6", c.design);
    ASSERT_NE(play<Level6>("Level6", Arrangement::scenario), nullptr);
    Level6& l = *level6();
    ASSERT_EQ(l.design(), c.design);
    auto named = [](const ef::SpriteHandle& s, const char* n) { return s && s->name.find(n) != std::string::npos; };
    for (ef::SpriteRenderer* z : l.zips) EXPECT_TRUE(named(z->sprite, c.teeth));
    for (ef::SpriteRenderer* h : l.shirts) EXPECT_TRUE(named(h->sprite, c.jacket));
    EXPECT_TRUE(named(l.zipHook->sprite, c.tab));
    EXPECT_TRUE(named(l.tShirt->sprite, c.tshirt));
    EXPECT_TRUE(named(l.tShirtPocket->sprite, c.pocket));
    for (int s = 0; s < 3; ++s) EXPECT_EQ(l.stickers[s]->activeSelf(), s == c.design);
  }
}

}  // namespace
