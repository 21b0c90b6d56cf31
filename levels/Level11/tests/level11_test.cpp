// Tissue box: the vertical pull and its floor, a tissue coming out (once, without a duplicate
// snapping back), the counter's digits, the idle hand and what hides it, the sound setting on
// every sound, and the boxes of scenario play.
#include "level_fixture.h"

#include "core/pref_keys.h"

#include "engine/input.h"
#include "engine/physics.h"
#include "engine/render.h"
#include "engine/store.h"
#include "levels/Level11/Level11.h"
#include "levels/Level11/Level11TissueDrag.h"
#include "levels/Level11/Level11TissueRotate.h"

using namespace everyfix;
using everyfix::testing::LevelFixture;
using ef::PlatformEvent;
using ef::Vec2;

namespace {

// Screen points (reference pixels, y down) from world points: the camera's half-height is 5.
Vec2 screenOf(Vec2 world) { return {540 + world.x * 192, 960 - world.y * 192}; }

struct TissueBox : LevelFixture {
  ef::InputSystem* input = nullptr;
  Vec2 pointer{};

  TissueBox() {
    engine->addSystem(std::make_unique<ef::PhysicsSystem>());
    input = engine->addSystem(std::make_unique<ef::InputSystem>());
    input->setInterfacePicker([](Vec2, std::vector<ef::Object*>&) {});
    input->setColliderPicker([this](Vec2 world, std::vector<ef::Object*>& out) {
      if (auto* physics = engine->system<ef::PhysicsSystem>())
        for (ef::Collider* c : physics->collidersAtPoint(world)) out.push_back(c->gameObject());
    });
  }

  void enterLevel(bool simple) {
    ef::Prefs::setInt(keys::kSounds, 0);  // on
    ASSERT_NE(play("Level11", simple), nullptr);
    ASSERT_NE(tissue(), nullptr);
  }
  Level11* lvl() { return dynamic_cast<Level11*>(level()); }
  Level11TissueDrag* tissue() {
    return lvl()->currentTissue ? lvl()->currentTissue->getComponent<Level11TissueDrag>() : nullptr;
  }
  ef::Object* hand() { return lvl()->handIndicator; }
  std::string counterText() { return lvl()->counterTxt->text; }
  ef::PlayLog& sounds() { return engine->system<ef::AudioSystem>()->playLog(); }

  void push(PlatformEvent::Type t) { input->push({t, pointer}); }
  void pressAt(Vec2 world) { pointer = screenOf(world); push(PlatformEvent::Type::PointerDown); frames(1); }
  void pressTissue() { pressAt(tissue()->object().position()); }
  /// Holds the finger at `world` for `n` frames (one drag step each).
  void holdAt(Vec2 world, int n) {
    pointer = screenOf(world);
    for (int i = 0; i < n; ++i) { push(PlatformEvent::Type::PointerMove); frames(1); }
  }
  void release() { push(PlatformEvent::Type::PointerUp); frames(1); }
  /// One whole pull: press on the tissue, up well past the top, let go.
  void pull() {
    pressTissue();
    holdAt(tissue()->object().position() + Vec2{0, 3}, 30);
    release();
  }
};

}  // namespace

TEST_F(TissueBox, TheTissueFollowsTheFingerUpOnlyWhileTheTargetStaysAboveTheFloor) {
  enterLevel(true);
  struct Case {
    float targetY;  // world y the finger asks for (the press was on the tissue's centre)
    float dx;       // sideways finger movement: never followed
    bool moves;
  };
  const Case cases[] = {{0.2f, 0, false}, {0.3f, 0.4f, false}, {0.35f, 0.4f, true}, {1.5f, -0.6f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.targetY);
    Level11TissueDrag* t = tissue();
    const Vec2 start = t->object().position();
    pressTissue();
    holdAt({start.x + c.dx, c.targetY}, 1);
    const Vec2 now = t->object().position();
    EXPECT_FLOAT_EQ(now.x, start.x);
    if (c.moves)
      EXPECT_NEAR(now.y, start.y + (c.targetY - start.y) * t->DragSpeed, 1e-4f);
    else
      EXPECT_FLOAT_EQ(now.y, start.y);
    release();
    EXPECT_NEAR(t->object().position().y, start.y, 1e-5f) << "a tissue not out goes back on release";
  }
}

TEST_F(TissueBox, APulledTissueFliesAwayOnceAndNeverSnapsBackAsADuplicate) {
  enterLevel(true);
  Level11TissueDrag* first = tissue();
  ef::Object* firstObj = first->gameObject();
  const Vec2 slot = firstObj->position();
  pressTissue();
  holdAt(slot + Vec2{0, 3}, 30);
  ASSERT_TRUE(first->isOut);
  EXPECT_FALSE(first->is_dragable);
  EXPECT_FALSE(firstObj->getComponent<ef::BoxCollider>()->enabled());
  EXPECT_EQ(VibrationLog::count(VibrationType::success), 1);
  EXPECT_EQ(lvl()->counter, 1);
  EXPECT_EQ(counterText(), "19");
  // The next tissue waits in the slot, where its template sits, upright.
  ASSERT_NE(tissue(), nullptr);
  EXPECT_NE(tissue(), first);
  const ef::Object* tmpl = lvl()->tissuePrefeb[static_cast<size_t>(lvl()->rnd)];
  EXPECT_NEAR(tissue()->object().position().y, tmpl->position().y, 1e-5f);
  EXPECT_FLOAT_EQ(tissue()->object().rotation(), 0);
  EXPECT_TRUE(tissue()->object().activeInHierarchy());

  // The finger stays down until the fly-away has ended, then lets go: the used tissue stays up
  // there instead of dropping back into the slot beside the new one.
  ef::Ref<ef::Object> used(firstObj);
  for (int i = 0; i < 120 && used.get() && used->position().y < lvl()->flyAwayY - 1e-3f; ++i) holdAt(slot, 1);
  ASSERT_NE(used.get(), nullptr);
  release();
  ASSERT_NE(used.get(), nullptr);
  EXPECT_GT(used->position().y, 6.0f) << "still above the screen's top edge after the release";
  EXPECT_EQ(lvl()->counter, 1) << "out once, whatever the finger does next";
  EXPECT_EQ(VibrationLog::count(VibrationType::success), 1);
  seconds(0.5);
  EXPECT_EQ(used.get(), nullptr) << "a flown tissue is cleared away";
}

TEST_F(TissueBox, TwentyPullsClearTheBoxAndTheCounterCountsDownInTwoDigits) {
  enterLevel(true);
  for (int i = 1; i <= 20; ++i) {
    pull();
    if (i == 11) {
      EXPECT_EQ(counterText(), "09");
    }
    if (i == 15) {
      EXPECT_EQ(counterText(), "05");
    }
    if (i < 20) {
      EXPECT_FALSE(lvl()->isLevelCleared) << "after pull " << i;
    }
  }
  EXPECT_EQ(counterText(), "00");
  EXPECT_TRUE(lvl()->isLevelCleared);
  EXPECT_FALSE(lvl()->isIndicatorActive);
  // The next level comes 3 s after the success; until then the hand stays away.
  ef::Object* h = hand();
  seconds(2.0);  // more than the idle time, less than the 3 s to the next level (the pull's tail counts)
  EXPECT_FALSE(h->activeSelf()) << "no hint once the box is empty";

  // The text follows the scene's starting count, not the pull limit.
  struct Case { int n; const char* text; };
  for (const Case& c : {Case{20, "20"}, Case{9, "09"}, Case{0, "00"}, Case{-1, "-01"}, Case{123, "123"}})
    EXPECT_EQ(Level11::twoDigits(c.n), c.text);
}

TEST_F(TissueBox, TheHandShowsWhenIdleAndATouchHidesItOnlyAfterTheFirstPull) {
  enterLevel(true);
  EXPECT_FALSE(hand()->activeSelf());
  seconds(2.6);
  ASSERT_TRUE(hand()->activeSelf());
  // Before any tissue is out a touch leaves the hand where it is.
  pressAt({-2.0f, -3.5f});
  frames(3);
  release();
  EXPECT_TRUE(hand()->activeSelf());

  pull();
  EXPECT_FALSE(hand()->activeSelf()) << "a pull hides it";
  seconds(2.6);
  ASSERT_TRUE(hand()->activeSelf()) << "and the count starts again from the pull";
  pressAt({-2.0f, -3.5f});
  EXPECT_FALSE(hand()->activeSelf()) << "now any touch hides it";
  release();
}

TEST_F(TissueBox, EverySoundHonoursTheSoundSetting) {
  for (int on : {1, 0}) {
    SCOPED_TRACE(on);
    enterLevel(true);
    ef::Prefs::setInt(keys::kSounds, on ? 0 : 1);
    const uint64_t mark = sounds().mark();
    pull();
    const int pops = sounds().count("tissue-pop-1", mark) + sounds().count("tissue-pop-2", mark);
    EXPECT_EQ(pops, on);
    EXPECT_EQ(sounds().count("tissue-rustle", mark) > 0, on == 1);
  }
}

TEST_F(TissueBox, TheRustleStopsAQuarterSecondAfterTheTissueHoldsStill) {
  enterLevel(true);
  Level11TissueDrag* t = tissue();
  const Vec2 start = t->object().position();
  pressTissue();
  holdAt(start + Vec2{0, 0.5f}, 4);
  ASSERT_TRUE(t->noiseSound->isPlaying());
  // Smoothing leaves ever smaller steps; once they are below the epsilon the tissue counts as
  // still, and the rustle stops 0.25 s later while the finger stays down.
  holdAt(start + Vec2{0, 0.5f}, 200);
  EXPECT_FALSE(t->isMoving);
  EXPECT_FALSE(t->noiseSound->isPlaying());
  release();
}

TEST_F(TissueBox, EachScenarioShowsItsBoxAndItsTissues) {
  struct Case {
    int scenario;
    const char* box;
    const char* tissue;
  };
  const Case cases[] = {{1, "box_orange", "TissuePink"}, {2, "box_tomato", "TissueBlue"}, {3, "box_gold", "TissueGreen"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scenario);
    ef::Prefs::setInt("Level11Scenario" + std::to_string(c.scenario), 1);
    ef::Prefs::setInt("Level11Scenario", c.scenario);
    enterLevel(false);
    EXPECT_EQ(lvl()->curScenarioNumber, c.scenario);
    EXPECT_NE(lvl()->topLayer->sprite->name.find(std::string(c.box) + "_front"), std::string::npos);
    EXPECT_NE(lvl()->bottomLayer->sprite->name.find(std::string(c.box) + "_back"), std::string::npos);
    ASSERT_FALSE(lvl()->tissuePrefeb.empty());
    EXPECT_EQ(lvl()->tissuePrefeb[0]->name(), c.tissue);
    EXPECT_FALSE(lvl()->rewBtnsGroup->child(c.scenario)->child(1)->activeSelf()) << "its lock is gone";
  }
  // A stored choice that is not open falls back to scenario 0 and its design cycle.
  ef::Prefs::setInt("Level11Scenario3", 0);
  ef::Prefs::setInt("Level11Scenario", 3);
  enterLevel(false);
  EXPECT_EQ(lvl()->curScenarioNumber, 0);
  EXPECT_EQ(lvl()->tissuePrefeb, lvl()->tissuePrefabs);
}

TEST_F(TissueBox, TheTurningHelperTurnsClockwiseForARightwardFingerAndStandsUpOnRelease) {
  enterLevel(true);
  ef::Object* o = engine->scene().create("Turner");
  auto* turn = o->addComponent<Level11TissueRotate>();
  turn->rotationSpeed = 2.0f;
  pointer = {540, 960};
  push(PlatformEvent::Type::PointerDown);
  frames(1);
  ef::PointerEvent e;
  e.screenPosition = ef::Input::pointerPosition();
  turn->onPointerDown(e);
  // 64 px to the right in one frame of 1/64 s at 2 degrees per pixel-second: 2 degrees clockwise.
  pointer.x += 64;
  push(PlatformEvent::Type::PointerMove);
  frames(1);
  EXPECT_NEAR(o->localRotation(), -2.0f, 1e-3f);
  frames(2);
  EXPECT_NEAR(o->localRotation(), -2.0f, 1e-3f) << "a still finger turns nothing";
  pointer.x -= 128;
  push(PlatformEvent::Type::PointerMove);
  frames(1);
  EXPECT_NEAR(o->localRotation(), 2.0f, 1e-3f);
  turn->onPointerUp(e);
  EXPECT_FLOAT_EQ(o->localRotation(), 0);
  EXPECT_FALSE(turn->isRotating);
}
