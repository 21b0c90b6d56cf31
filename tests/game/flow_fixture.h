// A running gameplay scene for the level-flow tests: an engine with tweens and silent audio, the
// game's scenes as the game registers them, a scratch store and analytics log, level lists with
// the plain test level at every place (whatever the game's list file holds), and frames of
// 1/64 s so every wait of the flow ends exactly on a frame. A level's own tests use
// level_fixture.h, which puts that level on lists of its own.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/ads_timer.h"
#include "core/game_manager.h"
#include "core/hint_picture.h"
#include "core/level.h"
#include "core/level_catalogue.h"
#include "core/level_manager.h"
#include "core/scenes.h"
#include "engine/audio.h"
#include "engine/input.h"
#include "engine/engine.h"
#include "engine/store.h"
#include "engine/tween.h"
#include "presentation/vibration.h"
#include "presentation/vibration_log.h"
#include "ui/ui_manager.h"
#include "services/analytics/analytics_log.h"

namespace everyfix::testing {

/// Lists with the plain test level at every place: a flow test can win, lose and move on at any
/// place with its Win and Lose buttons, whatever real levels the game's list file holds.
inline LevelLists testLevelLists() {
  LevelLists l;
  l.main.assign(LevelCatalogue::kMainCount, "TestLevel");
  for (auto& set : l.bundles) set.assign(5, "TestLevel");
  l.challenges.assign(3, "TestLevel");
  return l;
}

/// True when `level` is the level the lists call `name`: its class has that name, or, for a level
/// without a class of its own (a plain Level on its template's root), its root object does.
inline bool isLevelNamed(const Level* level, const std::string& name) {
  if (!level) return false;
  if (level->typeName() == name) return true;
  return std::string(level->typeName()) == "Level" && level->object().name() == name;
}

struct FlowFixture : ::testing::Test {
  static constexpr double kFrame = 1.0 / 64;

  LevelCatalogue::Scoped catalogue{testLevelLists()};
  std::unique_ptr<ef::PrefStore> store = ef::PrefStore::inMemory();
  ef::PrefStore::Scoped scopedStore{*store};
  AnalyticsLog log;
  AnalyticsLog::Scoped scopedLog{log};
  std::unique_ptr<ef::Engine> engine;

  FlowFixture() {
    GameManager::ResetForNewRun();
    LevelOutcome::reset();
    HintPictures::setCacheDir(std::string(EVERYFIX_TEST_TMP) + "/hints");
    engine = std::make_unique<ef::Engine>();
    engine->addSystem(std::make_unique<ef::TweenSystem>());
    ef::AudioSettings audio;
    audio.assetRoot = EVERYFIX_ASSET_DIR;
    audio.cacheDir = std::string(EVERYFIX_TEST_TMP) + "/sound-cache";  // the music renders once
    engine->addSystem(std::make_unique<ef::AudioSystem>(audio));
    registerGameScenes(*engine);
  }
  ~FlowFixture() override {
    engine.reset();
    GameManager::ResetForNewRun();
  }

  GameManager& gm() { return GameManager::Instance(); }
  AnalyticsRecorder& rec() { return log.recorder(); }

  /// Enters "Levels" as the main menu does (saved frontier, simple arrangement).
  void enterFromMenu() {
    gm().isSimpleLevelSelection = true;
    gm().camefromLevelSelection = false;
    enter();
  }
  /// Enters "Levels" as a selection does.
  void enterSelected(int index, bool simple) {
    gm().isSimpleLevelSelection = simple;
    gm().selectedLevel = index;
    gm().camefromLevelSelection = true;
    enter();
  }
  void enter() {
    ASSERT_TRUE(engine->loadSceneNow("Levels"));
    addUiIfMissing();
    frames(1);  // the manager starts and builds the level
  }
  /// The interface file may not carry a controller yet: a bare one with the dialogues the flow
  /// opens, and a vibrator, so the flow's calls into them can be seen.
  void addUiIfMissing() {
    if (!UiManager::instance) {
      ef::Scene& s = engine->scene();
      ef::Object* root = s.create("TestUi");
      s.beginBatch();
      auto* ui = root->addComponent<UiManager>();
      ui->dialogues = s.create("dialogues", root);
      for (auto [slot, name] : {std::pair{&ui->chapterDialogue, "chapterDialogue"},
                                {&ui->levelFailDialogue, "levelFailDialogue"},
                                {&ui->rate_us_dialogue, "rate_us_dialogue"},
                                {&ui->levelcompleteDialogue, "levelcompleteDialogue"}}) {
        *slot = s.create(name, ui->dialogues);
        (*slot)->setActive(false);
      }
      ui->dialogues->setActive(false);
      s.endBatch();
    }
    if (!MyVibrator::instance) engine->scene().create("TestVibrator")->addComponent<MyVibrator>();
    VibrationLog::clear();
  }
  UiManager* ui() { return UiManager::instance; }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine->frame(kFrame);
  }
  void seconds(double s) { frames(static_cast<int>(s * 64 + 0.5)); }

  // A finger straight into a component's pointer handlers, as the input system delivers a held
  // pointer: the press, a drag step every frame, the release, each followed by a frame.
  ef::Vec2 pointer{};
  static ef::PointerEvent at(ef::Vec2 world) { return ef::PointerEvent{{}, world, {}, nullptr}; }
  template <class C>
  void press(C& c, ef::Vec2 world) {
    pointer = world;
    c.onPointerDown(at(world));
    frames(1);
  }
  /// Moves the finger straight to `world` over `secs`, one drag step a frame.
  template <class C>
  void dragTo(C& c, ef::Vec2 world, double secs = 0.4) {
    const ef::Vec2 from = pointer;
    const int n = static_cast<int>(secs * 64);
    for (int i = 1; i <= n; ++i) {
      pointer = from + (world - from) * (static_cast<float>(i) / n);
      c.onPointerDrag(at(pointer));
      frames(1);
    }
  }
  /// Keeps the finger still for `secs`, still one drag step a frame.
  template <class C>
  void hold(C& c, double secs) {
    for (int i = 0, n = static_cast<int>(secs * 64); i < n; ++i) {
      c.onPointerDrag(at(pointer));
      frames(1);
    }
  }
  template <class C>
  void release(C& c) {
    c.onPointerUp(at(pointer));
    frames(1);
  }

  LevelManager* lm() { return LevelManager::instance; }
  Level* level() { return lm() ? lm()->curLevelComponent : nullptr; }
  ef::Object* find(const std::string& path) { return engine->scene().find(path); }
  bool active(const std::string& path) {
    ef::Object* o = find(path);
    return o && o->activeInHierarchy();
  }
  /// Sets the restart-pacing flag of the live timer.
  void pacingFlag(bool up) {
    ASSERT_NE(AdsTimer::instance, nullptr);
    AdsTimer::instance->canShowAd = up;
  }
  size_t designs(const std::string& name) { return rec().count(EventKind::Design, name); }
  size_t progressions(const std::string& name) { return rec().count(EventKind::Progression, name); }
};

}  // namespace everyfix::testing
