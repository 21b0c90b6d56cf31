// A small pond for the fishing level's tests: the hook rests at the origin, fish cross it from
// x 1.5 to −1.5 in half a second at the hook's height, so a spawned fish reaches the hook within
// a few frames. Frames of 1/64 s; the level's own spawn loop is stopped unless asked for.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "core/game_manager.h"
#include "core/level.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/physics.h"
#include "engine/render.h"
#include "engine/store.h"
#include "engine/tween.h"
#include "levels/Level56/Level56.h"
#include "levels/Level56/Level56Fishes.h"
#include "levels/Level56/Level56Hook.h"
#include "presentation/vibration.h"
#include "presentation/vibration_log.h"
#include "services/analytics/analytics_log.h"

namespace everyfix::testing {

using ef::Vec2;

inline constexpr const char* kSplash = "levels/Level56/splash-1.recipe";

// Members are destroyed in reverse order, so the engine and its scene go before the log and the
// store, and each Scoped goes before the object it was given.
struct Fishing : ::testing::Test {
  // A power of two is exact in binary, so frame times add up without rounding drift.
  static constexpr double kFrame = 1.0 / 64;
  std::unique_ptr<ef::PrefStore> store = ef::PrefStore::inMemory();
  ef::PrefStore::Scoped scopedStore{*store};
  AnalyticsLog log;
  AnalyticsLog::Scoped scopedLog{log};
  ef::Engine engine;
  ef::AudioSystem* audio = nullptr;

  // Null until build() sets them; the scene owns what they point to. build() appends to `fish`, so
  // call it once per test.
  Level56* level = nullptr;
  ef::Spawner* spawner = nullptr;
  Level56Hook* hook = nullptr;
  ef::Image* fill = nullptr;
  ef::Object *icon = nullptr, *tick = nullptr, *fishParent = nullptr, *start = nullptr, *fishPos = nullptr;
  std::vector<Level56Fishes*> fish;

  Fishing() {
    // This state is static and outlives a test; without the resets, counts such as
    // LevelOutcome::completions would carry over from the test before.
    GameManager::ResetForNewRun();
    LevelOutcome::reset();
    VibrationLog::clear();
    engine.addSystem(std::make_unique<ef::PhysicsSystem>());
    engine.addSystem(std::make_unique<ef::TweenSystem>());
    ef::AudioSettings a;
    a.assetRoot = EVERYFIX_ASSET_DIR;
    audio = engine.addSystem(std::make_unique<ef::AudioSystem>(a));
    engine.scene().create("Vibrator")->addComponent<MyVibrator>();
    // Set after the reset, which could undo it, and before build() starts the level; a scenario
    // test switches it off in between.
    GameManager::Instance().isSimpleLevelSelection = true;
  }
  ~Fishing() override { GameManager::ResetForNewRun(); }

  ef::Object* marker(const char* name, Vec2 p, ef::Object* parent) {
    ef::Object* o = engine.scene().create(name, parent);
    o->setPosition(p);
    return o;
  }
  ef::AudioSource* source(ef::Object* o, const char* clip) {
    auto* s = o->addComponent<ef::AudioSource>();
    s->setClip(audio->clips().load(clip));
    return s;
  }

  /// The level with `ids` as its pool (2 gold, 1 grey), started, its own spawn loop stopped so
  /// the tests send the fish. `configure` runs before anything wakes.
  void build(std::vector<int> ids, bool keepSpawning = false, std::function<void()> configure = {}) {
    ef::Scene& s = engine.scene();
    // Nothing wakes until endBatch(), so the references assigned after each addComponent() are in
    // place by then.
    s.beginBatch();
    ef::Object* root = s.create("Level56");
    level = root->addComponent<Level56>();
    spawner = root->addComponent<ef::Spawner>();
    level->fishSpawner = spawner;
    level->FishSoundSource = source(root, kSplash);
    // With a single entry, whichever sound is picked is the one splashes() counts.
    level->FishSounds = {kSplash};
    fill = s.create("Fill", root)->addComponent<ef::Image>();
    fill->setFillAmount(0);
    icon = s.create("FishIcon", root);
    tick = s.create("Tick", root);
    tick->setActive(false);
    level->sliderFill = fill;
    level->fishImg = icon;
    level->tickImg = tick;

    ef::Object* h = marker("Hook", {0, 0}, root);
    h->setTag("FishingRod");
    h->addComponent<ef::BoxCollider>()->setSize({0.6f, 1.0f});
    hook = h->addComponent<Level56Hook>();
    hook->_script = level;
    hook->fishRodPos = marker("FishRodPos", {0, 2}, root);
    hook->minY = marker("HookMinY", {0, -3}, root);
    hook->maxY = marker("HookMaxY", {0, 0.5f}, root);
    hook->hookSound = source(marker("Click", {0, 0}, h), "levels/Level56/reel-click.recipe");
    hook->hookBackSound = source(marker("Whirr", {0, 0}, h), "levels/Level56/reel-whirr.recipe");
    hook->hookSound->setLoop(true);
    hook->hookBackSound->setLoop(true);
    // A child of the hook, so a fish hung here moves with it.
    fishPos = marker("FishPosition", {0, -0.6f}, h);

    fishParent = s.create("Fishes", root);
    start = marker("FishStart", {1.5f, 0}, root);
    ef::Object* end = marker("FishEnd", {-1.5f, 0}, root);
    for (size_t i = 0; i < ids.size(); ++i) {
      ef::Object* o = marker("Fish", start->position(), fishParent);
      o->addComponent<ef::SpriteRenderer>();
      auto* box = o->addComponent<ef::BoxCollider>();
      box->setTrigger(true);
      box->setSize({0.9f, 0.5f});
      auto* f = o->addComponent<Level56Fishes>();
      f->_script = level;
      // One marker for both height limits leaves no spread: the swim stays at y 0, level with the
      // resting hook.
      f->minYPos = f->MaxYPos = f->initialPos = start;
      f->finalPos = end;
      f->FishPosition = fishPos;
      f->fishParent = fishParent;
      // Equal limits fix the duration: 3 units in 0.5 s is 32 frames, about 0.094 units a frame on
      // average.
      f->minTravelTime = f->maxTravelTime = 0.5f;
      f->fishID = ids[i];
      o->setActive(false);
      fish.push_back(f);
    }
    for (Level56Fishes* f : fish) spawner->pool.push_back(f->gameObject());
    // Calling an empty std::function throws, and the default argument is empty.
    if (configure) configure();
    s.endBatch();
    frames(1);
    // Comes after the first frame because the level has to have started before its loop can be
    // stopped.
    if (!keepSpawning) spawner->stop();
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.frame(kFrame);
  }
  // Rounds to the nearest whole frame: 0.45 s gives 28.8 + 0.5, cut to 29 frames.
  void seconds(double s) { frames(static_cast<int>(s * 64 + 0.5)); }
  // A catch is recognised by the fish's parent, which becomes the hook's fish point until the
  // reel-in hands it back to `fishParent`.
  bool onHook(Level56Fishes* f) const { return f->gameObject()->parent() == fishPos; }
  /// Sends `f` across and plays frames until it meets the hook (or has swum past it).
  void swimToHook(Level56Fishes* f) {
    f->Spawn();
    // The boxes are 0.6 and 0.9 wide, so they overlap while the centres are within 0.75; past −0.8
    // the fish has missed. The cap of 40 frames (0.625 s) outlasts the 0.5 s swim. A miss returns
    // quietly, so callers check onHook() themselves.
    for (int i = 0; i < 40 && !onHook(f) && f->gameObject()->position().x > -0.8f; ++i) frames(1);
  }
  int splashes() const { return audio->playLog().count("fish-splash-1"); }
  ef::PointerEvent pointer(Vec2 world) const { return ef::PointerEvent{{}, world, {}, hook->gameObject()}; }
};

}  // namespace everyfix::testing
