// A still screen is not redrawn: the window rasterises only frames whose draw list changed, which
// is what lets the game sleep while the player thinks (and keeps a phone's battery).
#include <gtest/gtest.h>

#include <memory>

#include "engine/engine.h"
#include "engine/platform.h"
#include "engine/render.h"
#include "engine/tween.h"

using namespace ef;

namespace {

struct Window {
  Engine engine;
  std::unique_ptr<Platform> platform = createPlatform({.headless = true});
  RenderSystem* rs = nullptr;
  explicit Window(const char* scene) {
    engine.addSystem(std::make_unique<TweenSystem>());
    rs = engine.addSystem(std::make_unique<RenderSystem>(engine, platform.get()));
    rs->setDrawEnabled(true);  // as in the window
    registerEngineDemo(engine);
    loaded = engine.loadSceneNow(scene);
    engine.frame(1.0 / 60);
  }
  /// Frames drawn while `seconds` of 60 Hz frames run.
  int drawnOver(double seconds) {
    int before = rs->framesDrawn();
    engine.run(seconds);
    return rs->framesDrawn() - before;
  }
  bool loaded = false;
};

}  // namespace

TEST(IdleFrames, StillSceneIsDrawnOnceMovingSceneEveryFrame) {
  Window still("EngineDemoStill");
  ASSERT_TRUE(still.loaded);
  EXPECT_EQ(still.rs->framesDrawn(), 1);
  EXPECT_EQ(still.drawnOver(0.5), 0);
  EXPECT_FALSE(still.rs->frameChanged());

  Window moving("EngineDemo");
  ASSERT_TRUE(moving.loaded);
  EXPECT_EQ(moving.drawnOver(0.5), 30);
}

TEST(IdleFrames, ChangeRedrawsUntilItSettles) {
  Window w("EngineDemoStill");
  ASSERT_TRUE(w.loaded);
  Object* flower = w.engine.scene().find("Flower");
  ASSERT_NE(flower, nullptr);

  // One change, one frame.
  flower->setLocalRotation(20);
  EXPECT_EQ(w.drawnOver(0.25), 1);

  // A tween of 0.25 s redraws while it runs, then the screen rests again.
  tween::localMove(flower, flower->localPosition() + Vec2{0.5f, 0}, 0.25);
  int during = w.drawnOver(0.25);
  EXPECT_GE(during, 14);
  EXPECT_LE(during, 16);
  EXPECT_EQ(w.drawnOver(0.5), 0);
}

TEST(IdleFrames, LostWindowPixelsAreDrawnAgainOnce) {
  Window w("EngineDemoStill");
  ASSERT_TRUE(w.loaded);
  ASSERT_EQ(w.drawnOver(0.25), 0);
  w.rs->redraw();  // the window was exposed or resized, or its render targets were reset
  EXPECT_TRUE(w.rs->frameChanged());
  EXPECT_EQ(w.drawnOver(0.25), 1);
  EXPECT_FALSE(w.rs->frameChanged());
}
