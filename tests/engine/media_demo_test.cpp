// The media demo scene with none of its art to be had: it builds, runs and draws, showing the
// stand-in checker where pictures are missing, and its own moving parts still work.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/animator.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/erase_mask.h"
#include "engine/page_flip.h"
#include "engine/particles.h"
#include "engine/platform.h"
#include "engine/render.h"
#include "engine/tween.h"

using namespace ef;

TEST(MediaDemoTest, MissingArtShowsPlaceholdersAndNothingElseBreaks) {
  // This test binary registers no SVG loader, so every picture of the scene is missing.
  std::vector<std::string> lines;
  Engine::setLogSink([&](const std::string& l) { lines.push_back(l); });
  {
    Engine engine;
    auto platform = createPlatform({.headless = true});
    ASSERT_NE(platform, nullptr);
    engine.addSystem(std::make_unique<TweenSystem>());
    engine.addSystem(std::make_unique<AnimatorSystem>());
    engine.addSystem(std::make_unique<ParticleSimulation>());
    auto* rs = engine.addSystem(std::make_unique<RenderSystem>(engine, platform.get()));
    registerMediaDemo(engine);
    ASSERT_TRUE(engine.loadSceneNow("MediaDemo"));
    engine.run(1.5);

    EXPECT_FALSE(lines.empty());
    Object* medal = engine.scene().find("Canvas/Panel/Medal");
    ASSERT_NE(medal, nullptr);
    EXPECT_TRUE(medal->getComponent<Image>()->sprite->texture->placeholder());
    // The parts that draw themselves carry on: mud half scrubbed, lid lifted, confetti flying.
    auto* mask = engine.scene().find("Canvas/Panel/Dirt")->getComponent<EraseMask>();
    EXPECT_GT(mask->fraction(), 0.0f);
    EXPECT_LT(mask->fraction(), 0.6f);
    EXPECT_NEAR(engine.scene().find("Canvas/Panel/Cover")->getComponent<PageFlip>()->progress(), 0.36f, 1e-4f);
    EXPECT_GT(engine.scene().find("ConfettiLeft")->getComponent<ParticleSystem>()->particleCount(), 0u);

    PixelImage img;
    ASSERT_TRUE(rs->captureFrame(img));
    // The pause button's middle (top bar, left) shows the stand-in's magenta and dark purple
    // checker (smoothed where the squares meet), never the art's orange.
    const uint8_t* p = img.pixel(100, 90);
    EXPECT_TRUE(p[1] < 60 && std::abs(p[0] - p[2]) < 30) << int(p[0]) << "," << int(p[1]) << "," << int(p[2]);
  }
  Engine::setLogSink(nullptr);
  TextureStore::instance().unloadUnused();  // later tests get these paths afresh
}
