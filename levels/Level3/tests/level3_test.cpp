// Nail hammering: hit forces and what each does, drops through the physics world, a nail going
// fully in (once), the shake once per drop, the hand hint, and the nail designs of scenario play.
#include "level_fixture.h"

#include <cmath>
#include <optional>

#include "engine/physics.h"
#include "engine/render.h"
#include "levels/Level3/Level3.h"
#include "levels/Level3/Level3Hammer.h"
#include "presentation/effects/camera_shake.h"

using namespace everyfix;
using everyfix::testing::LevelFixture;
using ef::Vec2;

namespace {

struct NailLevel : LevelFixture {
  NailLevel() { engine->addSystem(std::make_unique<ef::PhysicsSystem>()); }

  void enterLevel(bool simple) {
    ASSERT_NE(play("Level3", simple), nullptr);
    ASSERT_NE(hammer(), nullptr);
  }
  Level3* lvl() { return dynamic_cast<Level3*>(level()); }
  ef::Object* at(const std::string& path) { return lvl()->object().find(path); }
  Level3Hammer* hammer() { return at("Stage/Room/Hammer")->getComponent<Level3Hammer>(); }
  ef::Object* nail(int i) { return lvl()->allNails[i]->gameObject(); }
  /// Local y of a nail: reference pixels in this template.
  float nailY(int i) { return nail(i)->localPosition().y; }
  float downY() { return hammer()->nailDownPos->localPosition().y; }
  bool nailInPlay(int i) { return nail(i)->getComponent<ef::Collider>()->enabled(); }

  ef::PlayLog& sounds() { return engine->system<ef::AudioSystem>()->playLog(); }

  // The player's finger, straight into the hammer's handlers (world units).
  ef::PointerEvent pointer(Vec2 world) {
    ef::PointerEvent e;
    e.worldPosition = world;
    e.target = &hammer()->object();
    return e;
  }
  void press() { hammer()->onPointerDown(pointer(hammer()->object().position())); }
  /// Holds the pointer at `world` for `s` seconds, one drag step a frame.
  void holdAt(Vec2 world, double s) {
    for (int i = 0; i < static_cast<int>(s * 64); ++i) {
      hammer()->onPointerDrag(pointer(world));
      frames(1);
    }
  }
  void release() { hammer()->onPointerUp(pointer(hammer()->object().position())); }
  /// Lifts the hammer so its striking face hangs `height` world units above nail `i`'s head, and
  /// lets go. The press is on the hammer's origin, so the origin follows the pointer.
  void dropOnNail(int i, float height) {
    const float faceBelowOrigin = 0.4323f, headLeftOfOrigin = 0.6458f;
    ef::Collider* c = nail(i)->getComponent<ef::Collider>();
    const float top = c->bounds().y + c->bounds().h;
    press();
    holdAt({nail(i)->position().x + headLeftOfOrigin, top + height + faceBelowOrigin}, 2.0);
    release();
  }
  ef::Collision hitOn(ef::Object* o, Vec2 relativeVelocity) {
    ef::Collision c;
    c.other = o->getComponent<ef::Collider>();
    c.relativeVelocity = relativeVelocity;
    return c;
  }
};

}  // namespace

TEST_F(NailLevel, ForceDecidesTheDriveTheSoundTheSparksAndTheVibration) {
  struct Case {
    float force;
    float drivenPx;  // 5 × force, or nothing below 4
    int low, high;   // strike sounds
    bool hard;       // sparks and the success vibration
  };
  const Case cases[] = {
      {3.99f, 0, 0, 0, false}, {4, 20, 1, 0, false}, {6.99f, 34.95f, 1, 0, false},
      {7, 35, 0, 1, true},     {12, 60, 0, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.force);
    enterLevel(true);
    const uint64_t mark = sounds().mark();
    VibrationLog::clear();
    const float y0 = nailY(1);
    hammer()->PushNail(nail(1), c.force);
    frames(1);
    EXPECT_EQ(hammer()->splash->isPlaying(), c.hard);
    seconds(0.2);
    EXPECT_NEAR(y0 - nailY(1), c.drivenPx, 1e-3);
    EXPECT_EQ(sounds().count("strike-low", mark), c.low);
    EXPECT_EQ(sounds().count("strike-high", mark), c.high);
    EXPECT_EQ(VibrationLog::count(VibrationType::success), c.hard ? 1 : 0);
    EXPECT_NEAR(nailY(0), y0, 1e-4) << "the other nail stays";
  }
}

TEST_F(NailLevel, SoundsStaySilentWhenSwitchedOff) {
  ef::Prefs::setInt("sounds", 1);
  enterLevel(true);
  const uint64_t mark = sounds().mark();
  const float y0 = nailY(0);
  hammer()->PushNail(nail(0), 5);
  hammer()->PushNail(nail(1), 9);
  seconds(0.2);
  EXPECT_EQ(sounds().count("", mark), 0);
  EXPECT_NEAR(y0 - nailY(0), 25, 1e-3) << "the hits still drive the nails";
  EXPECT_NEAR(y0 - nailY(1), 45, 1e-3);
}

TEST_F(NailLevel, HeldHammerHangsStillAndFallsFromRestWhenLetGo) {
  enterLevel(true);
  seconds(0.5);  // settled on the bench
  ef::Rigidbody* rb = hammer()->rb;
  rb->setVelocity({0, -6});  // whatever it was doing, the press takes it from rest
  press();
  const Vec2 held = hammer()->object().position();
  holdAt(held, 1.0);
  EXPECT_NEAR(hammer()->object().position().y, held.y, 1e-4);
  EXPECT_NEAR(rb->velocity().length(), 0, 1e-4);
  EXPECT_FALSE(hammer()->canShakeCamera);

  holdAt(held + Vec2{-1, 2}, 2.0);  // carried up and left: no momentum comes along
  const Vec2 lifted = hammer()->object().position();
  EXPECT_NEAR(lifted.x, held.x - 1, 0.01);
  EXPECT_NEAR(lifted.y, held.y + 2, 0.01);
  release();
  EXPECT_NEAR(hammer()->object().position().x, lifted.x, 1e-4) << "no jump back on release";
  frames(8);
  EXPECT_LT(hammer()->object().position().y, lifted.y);
  EXPECT_NEAR(hammer()->object().position().x, lifted.x, 1e-3) << "it falls straight down";

  // Caught in mid-fall: it stops dead where the finger took it, before any drag step.
  ASSERT_LT(rb->velocity().y, -0.5f);
  press();
  const float caught = hammer()->object().position().y;
  frames(4);
  EXPECT_NEAR(hammer()->object().position().y, caught, 1e-4);
}

TEST_F(NailLevel, DropsHitWithTwoAndAHalfTimesTheImpactSpeed) {
  enterLevel(true);
  // A short drop: about 1 unit/s at impact, force 2.5, below the threshold.
  uint64_t mark = sounds().mark();
  float y0 = nailY(0);
  dropOnNail(0, 0.05f);
  seconds(1.0);
  EXPECT_NEAR(nailY(0), y0, 1e-4);
  EXPECT_EQ(sounds().count("", mark), 0);

  // One unit of fall: √(2·9.81) ≈ 4.43 units/s, force ≈ 11.1, a 55 px drive on the first blow.
  // Measured as soon as that blow's move ends, before the hammer follows the nail down.
  mark = sounds().mark();
  y0 = nailY(0);
  dropOnNail(0, 1.0f);
  for (int i = 0; i < 64 && sounds().count("strike-high", mark) == 0; ++i) frames(1);
  ASSERT_EQ(sounds().count("strike-high", mark), 1);
  seconds(0.125);
  EXPECT_NEAR(y0 - nailY(0), 5 * 2.5f * std::sqrt(2 * 9.81f), 4.0f);
  EXPECT_TRUE(nailInPlay(0));
}

TEST_F(NailLevel, NailJustAboveTheMarkStaysInPlayAndTheNextHitFinishesIt) {
  enterLevel(true);
  const float toGo = nailY(0) - downY();
  hammer()->PushNail(nail(0), (toGo - 1) / 5);  // ends 1 px above
  seconds(0.2);
  EXPECT_NEAR(nailY(0) - downY(), 1, 1e-3);
  EXPECT_TRUE(nailInPlay(0));
  EXPECT_EQ(hammer()->nailCounter, 0);
  EXPECT_FALSE(lvl()->isLevelCleared);

  hammer()->PushNail(nail(0), 4);  // 20 px more: well past the mark
  seconds(0.2);
  EXPECT_FALSE(nailInPlay(0));
  EXPECT_NEAR(nail(0)->position().y, hammer()->nailDownPos->position().y, 1e-5) << "flush, not past";
  EXPECT_FALSE(lvl()->allNails[0]->enabled());
  EXPECT_TRUE(lvl()->allNailCaps[0]->gameObject()->activeInHierarchy());
  EXPECT_EQ(hammer()->nailCounter, 1);
  EXPECT_TRUE(lvl()->isLevelCleared);
  EXPECT_FALSE(hammer()->is_dragable) << "the hammer is put down for good";
  EXPECT_TRUE(nailInPlay(1));
}

TEST_F(NailLevel, HammerHeldWhenTheNailGoesInStillFallsWhenLetGo) {
  enterLevel(true);
  press();
  holdAt(hammer()->object().position() + Vec2{0, 1}, 1.0);
  hammer()->PushNail(nail(1), 40);  // the last blow's move ends while the player holds the hammer
  seconds(0.2);
  ASSERT_TRUE(lvl()->isLevelCleared);
  const float y = hammer()->object().position().y;
  holdAt(hammer()->object().position() + Vec2{0, 1}, 0.5);
  EXPECT_NEAR(hammer()->object().position().y, y, 1e-4) << "no more carrying";
  release();
  seconds(0.3);
  EXPECT_LT(hammer()->object().position().y, y - 0.1f) << "not left hanging in the air";
}

TEST_F(NailLevel, OverlappingBlowsAndBothNailsEndTheRunOnce) {
  enterLevel(false);
  const int lastNail = ef::Prefs::getInt(Level3::kLastNailKey);
  const float y1 = nailY(1);
  // Two blows on one nail inside one 0.1 s move, and the other nail driven in on the same frame.
  hammer()->PushNail(nail(0), 30);
  hammer()->PushNail(nail(0), 30);
  hammer()->PushNail(nail(1), 20);
  frames(2);
  hammer()->PushNail(nail(1), 20);
  EXPECT_NEAR(y1 - nailY(1), 100, 1e-3) << "the first move was finished before the second began";
  seconds(0.3);
  EXPECT_EQ(hammer()->nailCounter, 2);
  EXPECT_EQ(LevelOutcome::completions, 1);
  EXPECT_NEAR(nail(0)->position().y, hammer()->nailDownPos->position().y, 1e-5);

  // Scenario play: the stage slides out over 2 s, then one restart on the next designs.
  EXPECT_TRUE(hammer()->is_dragable) << "still a toy until the restart";
  ef::Object* stage = at("Stage");
  seconds(1.0);
  EXPECT_LT(stage->anchoredPosition().x, -540);
  ef::Ref<Level3> before(lvl());
  seconds(1.2);
  ASSERT_NE(lvl(), nullptr);
  EXPECT_TRUE(before.expired()) << "restarted";
  EXPECT_EQ(ef::Prefs::getInt(Level3::kLastNailKey), (lastNail + 1) % 3) << "one restart, one step";
  EXPECT_EQ(LevelOutcome::completions, 1);
}

TEST_F(NailLevel, TableShakesOncePerDropAndNeverAfterANailHit) {
  enterLevel(true);
  ASSERT_NE(CameraShake::instance, nullptr);
  ef::Object* bench = at("Stage/Room/Bench");
  seconds(0.5);
  EXPECT_FALSE(CameraShake::instance->isShaking()) << "lying on the bench at the start is no drop";

  // Lift it over the bench and let it fall there.
  press();
  holdAt(hammer()->object().position() + Vec2{0, 1.5f}, 1.5);
  release();
  bool shook = false;
  for (int i = 0; i < 64 && !shook; ++i) {
    frames(1);
    shook = CameraShake::instance->isShaking();
  }
  EXPECT_TRUE(shook);
  seconds(1.0);
  ASSERT_FALSE(CameraShake::instance->isShaking());
  hammer()->onCollisionEnter(hitOn(bench, {0, -2}));  // a second landing of the same drop
  EXPECT_FALSE(CameraShake::instance->isShaking());

  // A new drop that first meets a nail: the bench after it does not shake.
  press();
  release();
  hammer()->onCollisionEnter(hitOn(nail(1), {0, -1}));
  hammer()->onCollisionEnter(hitOn(bench, {0, -2}));
  EXPECT_FALSE(CameraShake::instance->isShaking());

  // And a new drop straight on the bench shakes again.
  press();
  release();
  hammer()->onCollisionEnter(hitOn(bench, {0, -2}));
  EXPECT_TRUE(CameraShake::instance->isShaking());
}

TEST_F(NailLevel, HandHintStaysForHitsInTheFirstSecondAndAHalf) {
  enterLevel(true);
  ef::Object* hand = hammer()->handInd;
  hammer()->PushNail(nail(1), 8);
  seconds(1.0);
  EXPECT_TRUE(hand->activeInHierarchy()) << "too early to hide";
  seconds(0.6);
  hammer()->PushNail(nail(1), 3);
  frames(1);
  EXPECT_TRUE(hand->activeInHierarchy()) << "a soft hit is no hit";
  hammer()->PushNail(nail(1), 4);
  frames(1);
  EXPECT_FALSE(hand->activeInHierarchy());
}

TEST_F(NailLevel, ScenarioVisitsMoveTheNailDesignsOnByOne) {
  const char* names[] = {"steel", "teal", "plum"};
  struct Case {
    std::optional<int> stored;  // "lastNail" before the visit
    int left, right;            // designs shown on nail 0 and nail 1
    int storedAfter;
  };
  const Case cases[] = {
      {std::nullopt, 0, 1, 1}, {1, 1, 2, 2}, {2, 2, 0, 0},
      {7, 0, 1, 1},  // from an older store with more designs: the cycle starts again
      {-3, 0, 1, 1},
  };
  auto shows = [&](ef::SpriteRenderer* s, int design) {
    return s->sprite && s->sprite->name.find(std::string("_") + names[design] + ".svg") != std::string::npos;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored.value_or(-100));
    if (c.stored) ef::Prefs::setInt(Level3::kLastNailKey, *c.stored);
    else ef::Prefs::deleteKey(Level3::kLastNailKey);
    rec().clear();
    enterLevel(false);
    EXPECT_TRUE(shows(lvl()->allNails[0], c.left));
    EXPECT_TRUE(shows(lvl()->allNailCaps[0], c.left));
    EXPECT_TRUE(shows(lvl()->allNails[1], c.right));
    EXPECT_TRUE(shows(lvl()->allNailCaps[1], c.right));
    EXPECT_EQ(ef::Prefs::getInt(Level3::kLastNailKey), c.storedAfter);
    EXPECT_EQ(designs(designReport(c.left)), 1u) << "the left nail's design is reported";
  }
}

TEST_F(NailLevel, MainSequenceKeepsTheTemplateDesigns) {
  ef::Prefs::setInt(Level3::kLastNailKey, 2);
  enterLevel(true);
  EXPECT_NE(lvl()->allNails[0]->sprite->name.find("nail_steel"), std::string::npos);
  EXPECT_NE(lvl()->allNails[1]->sprite->name.find("nail_teal"), std::string::npos);
  EXPECT_EQ(ef::Prefs::getInt(Level3::kLastNailKey), 2);
}
