// The key sorting level, played by hand in the gameplay scene: keys lifted, carried and let go;
// hooks that find them by their ring bars and tell right from wrong either way round; the hang
// chime once per arrival; the win test; input after the win; the restart in scenario play.
#include <gtest/gtest.h>

#include <vector>

#include "core/pref_keys.h"
#include "engine/input.h"
#include "engine/physics.h"
#include "level_fixture.h"
#include "levels/Level45_KeySort/Level45_Key.h"
#include "levels/Level45_KeySort/Level45_KeyHanger.h"
#include "levels/Level45_KeySort/Level45_KeySort.h"
#include "presentation/vibration.h"
#include "presentation/vibration_log.h"

using namespace everyfix;
using Key = Level45_Key;
using Hook = Level45_KeyHanger;

namespace {

struct KeyLevel : everyfix::testing::LevelFixture {

  KeyLevel() {
    engine->addSystem(std::make_unique<ef::PhysicsSystem>());
    ef::Object* vib = engine->scene().create("Vibrator");
    vib->setPersistent(true);
    vib->addComponent<MyVibrator>();
    VibrationLog::clear();
  }
  void enterLevel(bool simple) {
    ASSERT_NE(play("Level45_KeySort", simple), nullptr);
    seconds(0.5);  // the keys settle in the tray
  }
  Level45_KeySort* lvl() { return level() ? dynamic_cast<Level45_KeySort*>(level()) : nullptr; }
  // Keys A..D in the tray, hooks 1..4 on the board; A's hook is 3, B's 4, C's 1, D's 2.
  Key& key(int i) { return *lvl()->keys.at(i); }
  Hook& hook(int i) { return *lvl()->keysHanger.at(i); }
  ef::Vec2 peg(int h) { return hook(h).object().position(); }
  ef::PlayLog& sounds() { return engine->system<ef::AudioSystem>()->playLog(); }

  /// Gripped by its ring, let go a little above the peg, and given time to sink onto it.
  void hang(Key& k, int h) {
    press(k, k.position());
    dragTo(k, peg(h) + ef::Vec2{0, 0.3f});
    release(k);
    seconds(1.2);
  }
  /// Off wherever it hangs and let go in the open middle of the wall (no hook there).
  void takeOff(Key& k) {
    press(k, k.position());
    dragTo(k, {0, -1.5f});
    release(k);
  }
  void solve() {
    hang(key(0), 2);
    hang(key(1), 3);
    hang(key(2), 0);
    hang(key(3), 1);
  }
};

}  // namespace

TEST(KeySortPairs, APairFitsEitherWayRoundAndNothingElse) {
  const struct { std::vector<int> key, hook; bool fits; } cases[] = {
      {{3, 5}, {3, 5}, true},
      {{5, 3}, {3, 5}, true},
      {{3, 3}, {3, 3}, true},
      {{3, 3}, {3, 5}, false},  // one number shared is not enough
      {{5, 5}, {3, 5}, false},
      {{3, 6}, {3, 5}, false},
      {{3}, {3, 5}, false},     // a pair missing in the scene fits nothing
      {{3, 5}, {}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.key) + " on " + ::testing::PrintToString(c.hook));
    EXPECT_EQ(Hook::Matches(c.key, c.hook), c.fits);
  }
}

TEST_F(KeyLevel, AHeldKeyFollowsTheFingerWeightlessAndSinksSlowlyOnceLetGo) {
  enterLevel(true);
  Key& k = key(1);
  EXPECT_EQ(k.sortingOrders(), (std::array<int, 3>{11, 14, 13}));
  EXPECT_FALSE(k.subColliderObj->activeSelf()) << "the ring bar is off until the first release";
  const uint64_t mark = sounds().mark();
  ef::Object& shadow = k.keyCanvas->object();
  const ef::Vec2 shadowAtRest = shadow.anchoredPosition();

  // Gripped below its ring: the grip is kept all the way.
  const ef::Vec2 grip{0, -0.5f};
  press(k, k.position() + grip);
  EXPECT_EQ(k.sortingOrders(), (std::array<int, 3>{16, 19, 18})) << "drawn above the other keys";
  EXPECT_FLOAT_EQ(k.rigidbody2D->gravityScale(), 0);
  EXPECT_TRUE(k.isDrag);
  EXPECT_EQ(shadow.anchoredPosition(), shadowAtRest + k.liftedShadowShift) << "lifted off the wall";
  EXPECT_EQ(sounds().count("key-pick", mark), 1);
  EXPECT_EQ(VibrationLog::count(VibrationType::rigid), 1);

  dragTo(k, {0.2f, 0.8f}, 0.5);
  frames(4);  // held still: the body catches up within a physics step and stays
  for (int i = 0; i < 4; ++i) {
    k.onPointerDrag(at(pointer));
    frames(1);
  }
  EXPECT_NEAR((k.position() - (pointer - grip)).length(), 0, 0.02f);
  EXPECT_NEAR(k.rigidbody2D->velocity().length(), 0, 1e-4f);

  release(k);
  EXPECT_FALSE(k.isDrag);
  EXPECT_EQ(k.sortingOrders(), (std::array<int, 3>{11, 14, 13}));
  EXPECT_FLOAT_EQ(k.rigidbody2D->gravityScale(), 3);
  EXPECT_TRUE(k.subColliderObj->activeSelf());
  EXPECT_EQ(shadow.anchoredPosition(), shadowAtRest);
  EXPECT_EQ(sounds().count("key-drop", mark), 1);
  EXPECT_EQ(VibrationLog::count(VibrationType::rigid), 2);

  // Gravity 3 acts within each step, but the speed is taken away every frame: about 0.6 units
  // a second, where a free fall would cover more than 7 in the same second.
  const float from = k.position().y;
  seconds(1.0);
  const float fallen = from - k.position().y;
  EXPECT_GT(fallen, 0.3f);
  EXPECT_LT(fallen, 1.0f);
}

TEST_F(KeyLevel, AKeyHangsOnlyOnItsOwnHookAndAWrongKeyStillOccupiesOne) {
  enterLevel(true);
  // A and C swapped: every hook holds a key, but two of them are on the wrong hooks.
  hang(key(0), 0);
  hang(key(2), 2);
  hang(key(1), 3);
  hang(key(3), 1);
  for (int h = 0; h < 4; ++h) EXPECT_NE(hook(h).curKey, nullptr) << "hook " << h + 1;
  EXPECT_EQ(hook(0).curKey, &key(0));
  EXPECT_FALSE(key(0).isPlaced);
  EXPECT_FALSE(key(2).isPlaced);
  EXPECT_TRUE(key(1).isPlaced);
  EXPECT_TRUE(key(3).isPlaced);
  EXPECT_LT(std::abs(key(0).position().y - peg(0).y), 0.1f) << "hanging on the peg, not falling";
  EXPECT_FALSE(lvl()->isWin);
  EXPECT_FALSE(lvl()->isLevelCleared);

  takeOff(key(0));
  hang(key(2), 0);
  hang(key(0), 2);
  EXPECT_TRUE(lvl()->isWin);
  EXPECT_TRUE(lvl()->isLevelCleared) << "the main sequence completes at once";
}

TEST_F(KeyLevel, TheChimeComesOncePerArrivalAndPickingUpUnplacesAtOnce) {
  enterLevel(true);
  const uint64_t mark = sounds().mark();
  hang(key(3), 1);
  ASSERT_TRUE(key(3).isPlaced);
  seconds(1.0);  // hanging there, found every frame
  EXPECT_EQ(sounds().count("key-hang", mark), 1);
  EXPECT_EQ(VibrationLog::count(VibrationType::success), 1);

  // Lifted: unplaced at the press, and the hook is empty while the key is in the finger.
  pointer = key(3).position();
  key(3).onPointerDown(at(pointer));
  EXPECT_FALSE(key(3).isPlaced);
  frames(3);
  EXPECT_FALSE(key(3).isPlaced);
  EXPECT_EQ(hook(1).curKey, nullptr);

  // Let go where it was: the hook has it again on the next frame, with a fresh chime.
  release(key(3));
  EXPECT_TRUE(key(3).isPlaced);
  EXPECT_EQ(hook(1).curKey, &key(3));
  EXPECT_EQ(sounds().count("key-hang", mark), 2);
  EXPECT_EQ(VibrationLog::count(VibrationType::success), 2);

  // A wrong key is never chimed.
  hang(key(0), 0);
  EXPECT_EQ(sounds().count("key-hang", mark), 2);
}

TEST_F(KeyLevel, AHookTakesTheNearestOfTwoKeysWhicheverWasMadeFirst) {
  enterLevel(true);
  Key& right = key(2);  // made after the wrong one
  Key& wrong = key(0);
  for (Key* k : {&right, &wrong}) k->subColliderObj->setActive(true);
  const struct { float rightBelow, wrongBelow; Key* expected; } cases[] = {
      {0.05f, 0.25f, &right},
      {0.25f, 0.05f, &wrong},
  };
  for (const auto& c : cases) {
    right.object().setPosition(peg(0) - ef::Vec2{0, c.rightBelow});
    wrong.object().setPosition(peg(0) - ef::Vec2{0, c.wrongBelow});
    hook(0).Search();
    EXPECT_EQ(hook(0).curKey, c.expected);
    EXPECT_EQ(c.expected->isPlaced, c.expected == &right);
  }
}

TEST_F(KeyLevel, LockedKeysAndKeysAfterTheWinTakeNoInput) {
  enterLevel(true);
  // A key with a trigger box is locked in place.
  Key& locked = key(1);
  locked.boxCollider2D->setTrigger(true);
  locked.rigidbody2D->setGravityScale(0);
  const ef::Vec2 lockedAt = locked.position();
  const uint64_t mark = sounds().mark();
  press(locked, lockedAt);
  dragTo(locked, lockedAt + ef::Vec2{0.5f, 2}, 0.3);
  release(locked);
  EXPECT_NEAR((locked.position() - lockedAt).length(), 0, 1e-3f);
  EXPECT_FALSE(locked.isDrag);
  EXPECT_EQ(locked.sortingOrders(), (std::array<int, 3>{11, 14, 13}));
  EXPECT_EQ(sounds().count("", mark), 0);
  locked.boxCollider2D->setTrigger(false);

  solve();
  ASSERT_TRUE(lvl()->isWin);
  const uint64_t afterWin = sounds().mark();
  Key& k = key(0);
  const ef::Vec2 hangsAt = k.position();
  press(k, hangsAt);
  EXPECT_TRUE(k.isPlaced) << "a press after the win does not lift it";
  EXPECT_EQ(k.sortingOrders(), (std::array<int, 3>{11, 14, 13}));
  dragTo(k, hangsAt + ef::Vec2{1, -2}, 0.3);
  release(k);
  seconds(0.5);
  EXPECT_NEAR((k.position() - hangsAt).length(), 0, 0.01f);
  for (const char* clip : {"key-pick", "key-drop", "key-hang"}) EXPECT_EQ(sounds().count(clip, afterWin), 0) << clip;
}

TEST_F(KeyLevel, ScenarioPlayRestartsOneAndAHalfSecondsAfterTheWin) {
  enterLevel(false);
  const std::string design = designReport(1);
  EXPECT_EQ(designs(design), 1u) << "its one design";
  hang(key(0), 2);
  hang(key(1), 3);
  hang(key(2), 0);
  // The last key: let go above its hook, then watched frame by frame until it is found.
  press(key(3), key(3).position());
  dragTo(key(3), peg(1) + ef::Vec2{0, 0.3f});
  release(key(3));
  for (int i = 0; i < 200 && !lvl()->isWin; ++i) frames(1);
  ASSERT_TRUE(lvl()->isWin);
  EXPECT_EQ(LevelOutcome::completions, 1);
  const uint64_t won = level()->object().id();
  seconds(1.4);
  EXPECT_EQ(level()->object().id(), won);
  seconds(0.2);
  ASSERT_NE(lvl(), nullptr);
  EXPECT_NE(level()->object().id(), won) << "a fresh level";
  EXPECT_FALSE(lvl()->isWin);
  EXPECT_FALSE(key(3).isPlaced);
  EXPECT_EQ(designs(design), 2u);
}

TEST_F(KeyLevel, WithSoundsOffTheKeysAreSilentButStillFelt) {
  ef::Prefs::setInt(keys::kSounds, 1);
  enterLevel(true);
  const uint64_t mark = sounds().mark();
  hang(key(3), 1);
  EXPECT_TRUE(key(3).isPlaced);
  EXPECT_EQ(sounds().count("", mark), 0);
  EXPECT_EQ(VibrationLog::count(VibrationType::success), 1);
}

TEST_F(KeyLevel, ShaftsPassHooksOnlyWhileTheLevelIsThere) {
  enterLevel(true);
  auto& layers = engine->system<ef::PhysicsSystem>()->layers();
  const int ring = lvl()->ringLayer, shaft = lvl()->shaftLayer, hookLayer = lvl()->hookLayer;
  EXPECT_FALSE(layers.collides(shaft, hookLayer));
  EXPECT_FALSE(layers.collides(shaft, shaft));
  EXPECT_TRUE(layers.collides(ring, hookLayer)) << "the ring bar is what rests on a hook";
  engine->scene().destroy(&level()->object());
  frames(1);
  EXPECT_TRUE(layers.collides(shaft, hookLayer));
  EXPECT_TRUE(layers.collides(shaft, shaft));
  EXPECT_TRUE(layers.collides(ring, ring));
}
