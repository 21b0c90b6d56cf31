// The main menu: the free first hint, where the play action leads, the knob on its track, the
// automatic slide into the game, and the animation sets with their clips.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "core/game_manager.h"
#include "core/pref_keys.h"
#include "engine/animator.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/physics.h"
#include "engine/store.h"
#include "presentation/vibration.h"
#include "presentation/vibration_log.h"
#include "ui/main_menu.h"
#include "ui/main_menu_anims.h"

using namespace everyfix;

namespace {
struct MenuTest : ::testing::Test {
  std::unique_ptr<ef::PrefStore> store = ef::PrefStore::inMemory();
  ef::PrefStore::Scoped scopedStore{*store};
  MenuTest() { GameManager::ResetForNewRun(); }
  ~MenuTest() override { GameManager::ResetForNewRun(); }
};
}  // namespace

TEST_F(MenuTest, OneFreeHintPerInstallation) {
  ef::Prefs::setInt(keys::kHintValue, 3);  // hints bought before the flag existed stay
  EXPECT_TRUE(giveFirstHint());
  EXPECT_FALSE(giveFirstHint());
  EXPECT_FALSE(giveFirstHint());
  EXPECT_EQ(ef::Prefs::getInt(keys::kHintValue), 4);
  EXPECT_EQ(ef::Prefs::getInt(keys::kGiveOneHintFree), 1);
}

TEST_F(MenuTest, PlayLeadsIntoTheSequenceUntilItIsFinished) {
  struct Case {
    int progress;
    const char* target;
    bool simpleAfter;
  } cases[] = {{0, "Levels", true}, {55, "Levels", true}, {56, "LevelSelection", false}, {70, "LevelSelection", false}};
  for (const Case& c : cases) {
    ef::Engine e;
    for (const char* n : {"Levels", "LevelSelection"}) e.registerScene(n, [](ef::Scene&) {});
    auto& gm = GameManager::Instance();
    gm.isSimpleLevelSelection = false;
    gm.selectedLevel = 60 - c.progress;  // scenario play's level must not decide
    ef::Prefs::setInt(keys::kLevelNumber, c.progress);
    auto* menu = e.scene().create("Menu")->addComponent<MainMenu>();
    menu->OnClickPlay();
    menu->OnClickPlay();  // a second end-of-track report changes nothing
    EXPECT_TRUE(menu->isClicked);
    EXPECT_EQ(e.pendingScene(), c.target) << c.progress;
    EXPECT_EQ(gm.isSimpleLevelSelection, c.simpleAfter) << c.progress;
  }
}

// The phone's back key in the menu ends the game, with what the player set already in the file;
// once the play action has started, the key no longer stops it.
TEST_F(MenuTest, BackLeavesTheGameWithTheSettingsSaved) {
  const std::string dir = std::string(EVERYFIX_TEST_TMP) + "/menu-back";
  std::filesystem::remove_all(dir);
  for (bool playing : {false, true}) {
    SCOPED_TRACE(playing);
    auto file = ef::PrefStore::openInDir(dir);
    ef::PrefStore::Scoped scoped(*file);
    ef::Engine e;
    auto* input = e.addSystem(std::make_unique<ef::InputSystem>());
    for (const char* n : {"Levels", "LevelSelection"}) e.registerScene(n, [](ef::Scene&) {});
    auto* menu = e.scene().create("Menu")->addComponent<MainMenu>();
    e.frame(1.0 / 60);
    ef::Prefs::setInt(keys::kMusic, 1);  // the player switched the music off
    if (playing) menu->OnClickPlay();
    input->push({ef::PlatformEvent::Type::Back, {}});
    e.frame(1.0 / 60);
    EXPECT_EQ(e.quitRequested(), !playing);
    file.reset();
    EXPECT_EQ(ef::PrefStore::openInDir(dir)->getInt(keys::kMusic, 0), 1);
  }
}

TEST_F(MenuTest, SetsFollowEachOtherOnEveryVisitAndWrapAfterTheThird) {
  ef::Engine e;
  ef::Object* box = e.scene().create("Stage");
  box->setActive(false);
  std::vector<ef::Object*> sets;
  for (int i = 0; i < 3; ++i) sets.push_back(e.scene().create("Set" + std::to_string(i), box));
  box->addComponent<AnimationBox>()->_animations = sets;
  std::vector<int> shown;
  for (int visit = 0; visit < 5; ++visit) {
    box->setActive(true);
    int which = -1, visible = 0;
    for (int i = 0; i < 3; ++i)
      if (sets[i]->activeSelf()) which = i, ++visible;
    EXPECT_EQ(visible, 1);
    shown.push_back(which);
    box->setActive(false);
  }
  EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 0, 1}));
  // A counter from anywhere else (an older build, a hand edit) falls back to the last set.
  ef::Prefs::setInt(keys::kAnimationNumber, 7);
  EXPECT_EQ(nextMenuAnimationSet(), 2);
  EXPECT_EQ(ef::Prefs::getInt(keys::kAnimationNumber), 0);
}

TEST_F(MenuTest, ClipsPlayInTurnEachFromItsFirstFrame) {
  ef::Engine e;
  auto clip = [](const char* name) {
    auto c = std::make_shared<ef::AnimatorController>();
    c->state(name, ef::AnimationClip::make(name).length(1).once()
                       .position("", {{0, {0, 0}}, {1, {1, 0}}})
                       .event(1, "AnimEndReached"));
    return c;
  };
  ef::Object* setObj = e.scene().create("Set");
  auto* set = setObj->addComponent<Animation_2>();
  for (int i = 0; i < 3; ++i) {
    ef::Object* o = e.scene().create("Clip" + std::to_string(i), setObj);
    o->addComponent<ef::Animator>()->setController(clip(("C" + std::to_string(i)).c_str()));
    o->addComponent<Anim2_Event>()->_script = set;
    o->setActive(i == 0);
    set->animSets.push_back(o);
  }
  std::vector<int> order;
  for (int f = 0; f < 60 * 4 + 30; ++f) {
    e.frame(1.0 / 60);
    order.push_back(set->counter);
  }
  order.erase(std::unique(order.begin(), order.end()), order.end());
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 0, 1}));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(set->animSets[i]->activeSelf(), i == set->counter);
  // The clip on show started over: about halfway (a frame lost per hand-over), not held at its end.
  EXPECT_NEAR(set->animSets[1]->localPosition().x, 0.5f, 0.1f);
}

// --- the knob ----------------------------------------------------------------------------------

namespace {
struct KnobTest : MenuTest {
  ef::Engine e;
  ef::Object* knob = nullptr;
  MenuKnob* k = nullptr;
  MainMenu* menu = nullptr;
  bool enteredLevels = false;

  KnobTest() {
    e.addSystem(std::make_unique<ef::PhysicsSystem>());
    e.registerScene("Levels", [this](ef::Scene&) { enteredLevels = true; });
    ef::Scene& s = e.scene();
    s.create("Vibrator")->addComponent<MyVibrator>();
    ef::Object* track = s.create("Slider");
    track->setPosition({0, -3});
    ef::Object* lo = s.create("MinX", track);
    lo->setLocalPosition({-2, 0});
    ef::Object* hi = s.create("MaxX", track);
    hi->setLocalPosition({2, 0});
    ef::Object* col = s.create("Col", track);
    col->setLocalPosition({2.6f, 0});
    auto* trigger = col->addComponent<ef::BoxCollider>();
    trigger->setSize({0.4f, 1});
    trigger->setTrigger(true);
    s.beginBatch();
    menu = s.create("Menu")->addComponent<MainMenu>();
    knob = s.create("Knob", track);
    knob->setLocalPosition({-2, 0});
    knob->addComponent<ef::BoxCollider>()->setSize({0.8f, 0.8f});
    knob->addComponent<ef::Animator>();
    k = knob->addComponent<MenuKnob>();
    k->_script = menu;
    k->minX = lo;
    k->maxX = hi;
    menu->knob = knob;
    menu->knobPos = hi;
    s.endBatch();
    // Kept across the load of "Levels", so the tests can look at the knob after the play action.
    for (ef::Object* root : s.roots()) root->setPersistent(true);
    VibrationLog::clear();
    e.frame(1.0 / 60);
  }
  ef::PointerEvent at(ef::Vec2 world) {
    ef::PointerEvent p;
    p.worldPosition = world;
    p.target = knob;
    return p;
  }
  /// Holds the pointer at `world` for `frames` frames (drag events as the input system sends them).
  void hold(ef::Vec2 world, int frames) {
    for (int i = 0; i < frames && !enteredLevels; ++i) {
      k->onPointerDrag(at(world));
      e.frame(1.0 / 60);
    }
  }
};
}  // namespace

TEST_F(KnobTest, TheKnobStaysOnItsTrackAndJumpsBackWhenReleasedEarly) {
  k->onPointerDown(at({-2.1f, -2.9f}));
  EXPECT_TRUE(k->isPointerDown);
  EXPECT_FALSE(knob->getComponent<ef::Animator>()->enabled());
  hold({-5, 1}, 30);  // far left and above the track
  EXPECT_NEAR(knob->position().x, -2, 1e-4);
  EXPECT_NEAR(knob->position().y, -3, 1e-6);
  hold({0.1f, -3.5f}, 20);  // towards the middle (press offset +0.1): a tenth of the gap per frame
  EXPECT_NEAR(knob->position().x, 0.2f - 2.2f * std::pow(0.9f, 20.0f), 1e-3);
  EXPECT_NEAR(knob->position().y, -3, 1e-6);
  k->onPointerUp(at({0.1f, -3.5f}));
  EXPECT_NEAR(knob->localPosition().x, -2, 1e-6);
  EXPECT_TRUE(knob->getComponent<ef::Animator>()->enabled());
  EXPECT_FALSE(menu->isClicked);
}

TEST_F(KnobTest, ItBuzzesWhileItMovesAndFallsSilentAtRest) {
  k->onPointerDown(at({-2, -3}));
  e.frame(1.0 / 60);
  EXPECT_FALSE(k->isVibrating);  // pressed but not moved
  hold({-1, -3}, 5);
  EXPECT_TRUE(k->isVibrating);
  EXPECT_EQ(VibrationLog::count(VibrationType::warning), 1);  // one loop, not one per frame
  for (int i = 0; i < 3; ++i) e.frame(1.0 / 60);  // finger still, knob still
  EXPECT_FALSE(k->isVibrating);
  EXPECT_FALSE(MyVibrator::instance->isVibContinued);
  k->onPointerUp(at({-1, -3}));
}

// A finger that rests on the knob: the smoothed drag keeps writing ever smaller moves for a second
// or more after the knob looks still; the buzz follows what a player sees, not those writes.
TEST_F(KnobTest, AFingerRestingOnTheKnobSilencesTheBuzzOnceTheKnobSettles) {
  k->onPointerDown(at({-2, -3}));
  hold({-1, -3}, 10);
  EXPECT_TRUE(k->isVibrating);
  int silentAfter = -1;
  for (int i = 0; i < 240 && silentAfter < 0; ++i) {
    hold({-1, -3}, 1);
    if (!k->isVibrating) silentAfter = i;
  }
  // The gap closes a tenth a frame: the per-frame move drops under a ten-thousandth of a unit
  // about 50 frames after the finger stops; well before that the knob is still to the eye.
  EXPECT_GE(silentAfter, 10);
  EXPECT_LE(silentAfter, 90);
  EXPECT_FALSE(MyVibrator::instance->isVibContinued);
  hold({-1, -3}, 60);
  EXPECT_FALSE(k->isVibrating);  // and it stays silent while the finger rests
  EXPECT_EQ(VibrationLog::count(VibrationType::warning), 1);
  k->onPointerUp(at({-1, -3}));
}

TEST_F(KnobTest, ALockedKnobIgnoresThePointerAndAStrayReleaseMovesNothing) {
  k->lockForPlay();
  knob->setLocalPosition({-1, 0});
  k->onPointerDown(at({-1, -3}));
  hold({1, -3}, 10);
  k->onPointerUp(at({1, -3}));
  EXPECT_FALSE(k->isPointerDown);
  EXPECT_NEAR(knob->localPosition().x, -1, 1e-6);
}

TEST_F(KnobTest, AFingerHeldWhenTheAutomaticSlideStartsNoLongerSteersTheKnob) {
  k->onPointerDown(at({-2, -3}));
  hold({-1.5f, -3}, 5);
  while (e.clock().time() < 7.2) {
    k->onPointerDrag(at({-3, -3}));  // pulling left against the slide
    e.frame(1.0 / 60);
  }
  float x = knob->position().x;
  EXPECT_GT(x, -1.5f);
  k->onPointerUp(at({-3, -3}));
  EXPECT_NEAR(knob->position().x, x, 1e-6);  // not yanked back to the press
  while (!enteredLevels && e.clock().time() < 9) e.frame(1.0 / 60);
  EXPECT_TRUE(enteredLevels);
}

TEST_F(KnobTest, SlidingToTheEndStartsTheGameOnce) {
  k->onPointerDown(at({-2, -3}));
  hold({3, -3}, 60);
  ASSERT_TRUE(enteredLevels);
  EXPECT_TRUE(menu->isClicked);
  EXPECT_FALSE(k->is_dragable);
  EXPECT_FALSE(knob->getComponent<ef::BoxCollider>()->enabled());
  enteredLevels = false;
  hold({3, -3}, 30);  // still at the end of the track: no second start
  EXPECT_FALSE(enteredLevels);
}

TEST_F(KnobTest, WithoutATouchTheKnobSlidesToTheEndAfterSevenSeconds) {
  while (e.clock().time() < 6.99) e.frame(1.0 / 60);
  EXPECT_TRUE(k->is_dragable);
  EXPECT_FALSE(enteredLevels);
  e.frame(1.0 / 30);
  EXPECT_FALSE(k->is_dragable);
  EXPECT_FALSE(knob->getComponent<ef::Animator>()->enabled());
  double entered = -1;
  while (!enteredLevels && e.clock().time() < 10) {
    e.frame(1.0 / 60);
    if (enteredLevels) entered = e.clock().time();
  }
  // The trigger's edge meets the knob only at the end of the track: 7 s idle + the 1 s slide,
  // plus at most one physics step.
  EXPECT_GT(entered, 7.95);
  EXPECT_LT(entered, 8.05);
}
