// The fishing level's moving parts: the hook's drag, tilt and return, its sounds and vibration,
// the stream of fish, the small rod's cast and the scrolling sea.
#include <cmath>

#include "engine/store.h"
#include "level56_fixture.h"
#include "levels/Level56/Level56FishingRod.h"

using namespace everyfix;
using everyfix::testing::Fishing;
using ef::Vec2;

namespace {

// The press is taken 2 units right of the hook, so the drag must not pull it sideways.
TEST_F(Fishing, TheHookFollowsThePointerUpAndDownOnlyWithinItsBounds) {
  build({});
  struct Case {
    float pointerY, hookY;
  };
  for (Case c : {Case{0.3f, 0.3f}, Case{2.0f, 0.5f}, Case{-5.0f, -3.0f}, Case{-1.25f, -1.25f}}) {
    SCOPED_TRACE(c.pointerY);
    hook->onPointerDown(pointer({2, 0.2f}));  // offset (2, 0.2)
    hook->onPointerDrag(pointer({2, c.pointerY + 0.2f}));
    EXPECT_FLOAT_EQ(hook->gameObject()->position().y, c.hookY);
    EXPECT_FLOAT_EQ(hook->gameObject()->position().x, 0.0f);
    hook->gameObject()->setPosition({0, 0});
    hook->gameObject()->setLocalRotation(0);
  }
}

TEST_F(Fishing, TheHookTiltsOnlyAwayFromRestByFrameTimeTimesPointerX) {
  build({});
  ef::Object* h = hook->gameObject();
  hook->onPointerDown(pointer({2, 0}));
  hook->onPointerDrag(pointer({2, -0.1f}));  // 0.1 from rest: no tilt yet
  EXPECT_FLOAT_EQ(h->localRotation(), 0.0f);
  hook->onPointerDrag(pointer({2, -1.0f}));
  EXPECT_NEAR(h->localRotation(), kFrame * 2 * 15, 1e-4);
  hook->onPointerDrag(pointer({-2, -1.0f}));  // the pointer's x, not the hook's, sets the way
  EXPECT_NEAR(h->localRotation(), 0.0f, 1e-4);
  h->setLocalRotation(179.9f);
  hook->onPointerDrag(pointer({2, -1.0f}));
  EXPECT_NEAR(h->localRotation(), 179.9f + kFrame * 30 - 360, 1e-3) << "past 180 it reads as negative";
}

TEST_F(Fishing, ReleasedTheHookEasesBackToRestAFractionPerFrame) {
  build({});
  ef::Object* h = hook->gameObject();
  hook->onPointerDown(pointer({1, 0}));
  for (int i = 0; i < 30; ++i) {
    hook->onPointerDrag(pointer({1, -2}));
    frames(1);
  }
  ASSERT_FLOAT_EQ(h->position().y, -2.0f);
  const float tilt = h->localRotation();
  ASSERT_GT(tilt, 5.0f);
  hook->onPointerUp(pointer({1, -2}));
  EXPECT_TRUE(hook->returning());
  EXPECT_NEAR(h->position().y, -2.0f * (1 - 5 * kFrame), 1e-4) << "the first step runs at the release";
  frames(1);
  EXPECT_NEAR(h->position().y, -2.0f * std::pow(1 - 5 * kFrame, 2), 1e-4);
  EXPECT_LT(h->localRotation(), tilt);
  seconds(2);
  EXPECT_FALSE(hook->returning());
  EXPECT_LE(h->position().length(), Level56Hook::kRestDistance);
  EXPECT_FALSE(hook->hookBackSound->isPlaying());
}

TEST_F(Fishing, APressDuringTheReturnHoldsTheHookWhereTheFingerHasIt) {
  build({});
  ef::Object* h = hook->gameObject();
  hook->onPointerDown(pointer({0, 0}));
  hook->onPointerDrag(pointer({0, -2}));
  hook->onPointerUp(pointer({0, -2}));
  frames(5);
  hook->onPointerDown(pointer({0, h->position().y}));
  const float held = h->position().y;
  frames(10);
  EXPECT_FALSE(hook->returning());
  EXPECT_FLOAT_EQ(h->position().y, held);
}

// Sounds follow the player's setting; vibrations are asked for either way (the vibrator checks
// its own setting).
struct SoundSetting : Fishing, ::testing::WithParamInterface<bool> {};

TEST_P(SoundSetting, SoundsPlayOnlyWhenSwitchedOnAndTheHookVibratesWhileHeld) {
  const bool on = GetParam();
  ef::Prefs::setInt("sounds", on ? 0 : 1);
  build({2});
  VibrationLog::clear();
  hook->onPointerDown(pointer({0, 0}));
  EXPECT_EQ(VibrationLog::count(VibrationType::rigid), 1);
  EXPECT_TRUE(MyVibrator::instance->isVibContinued) << "looping while held";
  hook->onPointerDrag(pointer({0, -0.5f}));
  EXPECT_EQ(hook->hookSound->isPlaying(), on);
  swimToHook(fish[0]);
  EXPECT_EQ(splashes(), on ? 1 : 0);
  EXPECT_FALSE(hook->hookSound->isPlaying()) << "the catch stops the clicking";
  EXPECT_EQ(VibrationLog::count(VibrationType::rigid), 2) << "one more for the bite";
  hook->onPointerUp(pointer({0, -0.5f}));
  EXPECT_FALSE(MyVibrator::instance->isVibContinued);
  EXPECT_EQ(hook->hookBackSound->isPlaying(), on);
}

INSTANTIATE_TEST_SUITE_P(OnAndOff, SoundSetting, ::testing::Bool());

// One attempt a second, fish swimming five: the pool (three fish, the first never allowed out)
// runs dry and the attempts in between send nothing, until a fish is parked again. The fish that
// may not spawn is passed over rather than taking every attempt for itself.
TEST_F(Fishing, TheSpawnLoopSendsTheFirstFreeFishAndSkipsWhenNoneIsFree) {
  build({2, 2, 2}, /*keepSpawning=*/true, [&] {
    fish[0]->isFreeToEndSpawn = false;  // never sent
    for (Level56Fishes* f : fish) f->minTravelTime = f->maxTravelTime = 5.0f;
    fish[1]->minYPos = engine.scene().find("Level56/HookMinY");  // a band, y −3..0
    spawner->minSpawnTime = spawner->maxSpawnTime = 1.0f;
    hook->gameObject()->setPosition({0, 10});  // out of the way
  });
  auto swimming = [&](int i) { return fish[i]->gameObject()->activeSelf(); };
  seconds(1.5);
  EXPECT_FALSE(swimming(0));
  EXPECT_TRUE(swimming(1));
  const float y = fish[1]->gameObject()->position().y;
  EXPECT_GE(y, -3.0f);
  EXPECT_LE(y, 0.0f);
  EXPECT_NEAR(fish[1]->gameObject()->position().x, 1.5f - 3.0f * 0.5f / 5, 0.02f) << "linear swim";
  seconds(1.0);
  EXPECT_TRUE(swimming(2));
  seconds(3.0);  // attempts at 3 s and 4 s and 5 s find nothing free
  EXPECT_TRUE(swimming(1));
  EXPECT_TRUE(swimming(2));
  EXPECT_FALSE(swimming(0));
  seconds(1.0);  // fish 1 parked at 6 s; the attempt at 7 s sends it again
  EXPECT_FALSE(swimming(1));
  EXPECT_TRUE(fish[1]->isFreeToSpawn);
  seconds(1.0);
  EXPECT_TRUE(swimming(1));
}

// A tap at distance d casts the line out to 2.05·d in 0.1 steps a frame, then it reels back in
// 0.05 steps to 2.8. The lure's collider and picture stay at the tip all the way.
TEST(FishingLine, CastsOutToTwiceTheTapDistanceAndReelsBackToRest) {
  for (float d : {1.0f, 2.0f, 3.0f}) {
    SCOPED_TRACE(d);
    ef::Engine engine;
    engine.addSystem(std::make_unique<ef::PhysicsSystem>());
    ef::Scene& s = engine.scene();
    s.beginBatch();
    ef::Object* o = s.create("CastLine");
    o->setPosition({-1, 2});
    auto* box = o->addComponent<ef::BoxCollider>();
    auto* rod = o->addComponent<Level56FishingRod>();
    rod->FishingRod = o;
    rod->lineSprite = s.create("Line", o)->addComponent<ef::SpriteRenderer>();
    rod->lineSprite->size = {0.05f, 2.8f};
    rod->tip = s.create("Lure", o);
    s.endBatch();
    engine.frame(1.0 / 60);
    rod->onPointerDown(ef::PointerEvent{{}, {-1 + d * 0.6f, 2 - d * 0.8f}, {}, o});
    EXPECT_NEAR(o->localRotation(), (-1 + d * 0.6f) * 10, 1e-4);
    const float target = 2.05f * d;
    engine.frame(1.0 / 60);
    EXPECT_NEAR(rod->length(), target > 2.8f ? 2.9f : 2.8f, 1e-4) << "0.1 a frame out";
    float peak = rod->length();
    int frames = 0;
    for (; frames < 2000 && (rod->istap || rod->length() > 2.8f); ++frames) {
      engine.frame(1.0 / 60);
      peak = std::max(peak, rod->length());
      ASSERT_FLOAT_EQ(box->offset().y, -rod->length());
      ASSERT_FLOAT_EQ(rod->tip->localPosition().y, -rod->length());
    }
    EXPECT_LT(frames, 2000) << "the cast ends";
    EXPECT_GE(peak, std::min(target, 2.8f) - 1e-4f);
    EXPECT_LT(peak, std::max(target, 2.8f) + 0.1f + 1e-4f);
    EXPECT_FLOAT_EQ(rod->length(), 2.8f);
  }
}

// The sea strips grow 5 and 7.5 units a second; whole pairs of tiles fold back so they never
// reach the renderer's tile limit, and the crests keep their place.
TEST_F(Fishing, TheSeaStripsWidenEveryFrameWithoutEverGrowingPastTwoTiles) {
  build({});
  ef::PixelImage img{240, 48, std::vector<uint8_t>(240 * 48 * 4, 255)};
  auto tile = ef::makeSprite(std::move(img), "waves");  // 1.25 units wide
  auto* waves = engine.scene().create("waves")->addComponent<ef::SpriteRenderer>();
  auto* sea = engine.scene().create("Seawaves")->addComponent<ef::SpriteRenderer>();
  for (auto* sr : {waves, sea}) {
    sr->sprite = tile;
    sr->drawMode = ef::SpriteDrawMode::Tiled;
    sr->size = {7, 0.25f};
  }
  level->waves = waves;
  level->Seawaves = sea;
  level->awake();  // takes the rest widths
  const int n = 64 * 40;
  frames(n);
  const double t = n * kFrame;
  for (auto [sr, rate] : {std::pair{waves, 5.0}, std::pair{sea, 7.5}}) {
    const double grown = sr->size.x - 7.0;
    EXPECT_GE(grown, 0);
    EXPECT_LE(grown, 2.5 + 1e-3);
    EXPECT_NEAR(std::fmod(grown, 2.5), std::fmod(rate * t, 2.5), 1e-2) << "same crest positions";
  }
}

// Every sound of the level renders from its recipe: no placeholder silence, a real length, and
// the two reel sounds loop seamlessly while the hook moves.
TEST(FishingSounds, EveryRecipeRendersAndTheReelSoundsLoop) {
  ef::ClipLibrary clips(EVERYFIX_ASSET_DIR);
  EXPECT_EQ(clips.loadFolder("levels/Level56"), 5);
  EXPECT_TRUE(clips.errors().empty()) << clips.errors().front();
  for (const char* name : {"fish-splash-1", "fish-splash-2", "fish-splash-3", "reel-click", "reel-whirr"}) {
    SCOPED_TRACE(name);
    ef::ClipRef c = clips.find(name);
    ASSERT_NE(c, nullptr);
    EXPECT_FALSE(c->placeholder);
    EXPECT_GT(c->length(), 0.05);
    EXPECT_GT(c->peak(), 0.05f);
  }
  EXPECT_TRUE(clips.find("reel-click")->loopable);
  EXPECT_TRUE(clips.find("reel-whirr")->loopable);
}

}  // namespace
