// Particles on screen: drawn in a captured frame where they are, sorted among sprites by their
// system's layer and order, textured, tinted and turned; ranked; and in the frame fingerprint
// while they move (but not while the game is paused).
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/particles.h"
#include "engine/platform.h"
#include "engine/render.h"

using namespace ef;

namespace {

// One still particle at the emitter, `size` world units wide, living `life` seconds.
ParticleSettings dot(Color c, float size, float life = 10) {
  ParticleSettings s;
  s.playOnAwake = true;
  s.looping = false;
  s.duration = 1;
  s.rateOverTime = 0;
  s.bursts = {{0, 1}};
  s.startLifetime = life;
  s.startSpeed = 0;
  s.startSize = size;
  s.startColor = c;
  s.space = SimulationSpace::World;
  return s;
}

class ParticleDrawingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform = createPlatform({.headless = true});
    ASSERT_NE(platform, nullptr);
    engine.addSystem(std::make_unique<ParticleSimulation>());
    rs = engine.addSystem(std::make_unique<RenderSystem>(engine, platform.get()));
    Object* cam = engine.scene().create("Main Camera");
    cam->setTag("MainCamera");
    cam->addComponent<Camera>()->backgroundColor = Color::black();
  }
  ParticleSystem* emitter(const char* name, Vec2 at, ParticleSettings s) {
    Object* o = engine.scene().create(name);
    o->setPosition(at);
    return o->addComponent<ParticleSystem>(std::move(s));
  }
  // The frame's pixel at a world point.
  const uint8_t* at(const PixelImage& img, Vec2 world) {
    Vec2 i = screenToImage(Camera::main()->worldToScreen(world));
    return img.pixel(int(i.x), int(i.y));
  }
  PixelImage frame() {
    PixelImage img;
    EXPECT_TRUE(rs->captureFrame(img));
    return img;
  }

  Engine engine;
  std::unique_ptr<Platform> platform;
  RenderSystem* rs = nullptr;
};

}  // namespace

TEST_F(ParticleDrawingTest, ParticlesDrawWhereTheyAreTintedWithASoftRimAndSortLikeSprites) {
  // A white sprite square at the middle; a red particle over (or under) it by its sorting order.
  struct Case { const char* layer; int order; bool onTop; };
  const Case cases[] = {{"Default", 1, true}, {"Default", -1, false}, {"Foreground", -50, true},
                        {"Background", 50, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.layer << " " << c.order);
    engine.scene().clearNonPersistent();
    Object* cam = engine.scene().create("Main Camera");
    cam->setTag("MainCamera");
    cam->addComponent<Camera>()->backgroundColor = Color::black();
    Object* card = engine.scene().create("Card");
    PixelImage white{8, 8, std::vector<uint8_t>(8 * 8 * 4, 255)};
    card->addComponent<SpriteRenderer>()->setSprite(makeSprite(std::move(white), "card", 8));  // 1 unit
    ParticleSettings s = dot({1, 0, 0, 1}, 2.0f);
    s.sortingLayer = c.layer;
    s.sortingOrder = c.order;
    ParticleSystem* ps = emitter("Spark", {0, 0}, s);
    engine.frame(1.0 / 60);
    ASSERT_EQ(ps->particleCount(), 1u);

    PixelImage img = frame();
    const uint8_t* middle = at(img, {0, 0});
    if (c.onTop) EXPECT_TRUE(middle[0] > 200 && middle[1] < 40) << int(middle[1]);
    else EXPECT_TRUE(middle[0] > 200 && middle[1] > 200);
    // Around the card: the particle's solid middle, then its soft rim, then nothing.
    const uint8_t* inner = at(img, {0.6f, 0});
    const uint8_t* rim = at(img, {0.85f, 0});
    const uint8_t* outside = at(img, {1.1f, 0});
    EXPECT_GT(inner[0], 200);
    EXPECT_GT(rim[0], 10);
    EXPECT_LT(rim[0], inner[0]);
    EXPECT_EQ(outside[0], 0);
    // Ranked like any drawn object: above or below the card.
    EXPECT_EQ(ps->object().drawRank() > card->drawRank(), c.onTop);
  }
}

TEST_F(ParticleDrawingTest, TexturedParticlesKeepThePicturesProportionsAndTurn) {
  // A wide 4:1 green bar; turned 90° it stands upright.
  std::filesystem::create_directories(EVERYFIX_TEST_TMP);
  std::string path = std::string(EVERYFIX_TEST_TMP) + "/particle_bar.png";
  PixelImage bar{64, 16, std::vector<uint8_t>(64 * 16 * 4, 255)};
  for (size_t i = 0; i < bar.rgba.size(); i += 4) bar.rgba[i] = 0, bar.rgba[i + 2] = 0;
  ASSERT_TRUE(savePng(bar, path));
  for (float rotation : {0.0f, 90.0f}) {
    SCOPED_TRACE(rotation);
    ParticleSettings s = dot({1, 1, 1, 1}, 2.0f);
    s.texture = path;
    s.startRotation = rotation;
    ParticleSystem* ps = emitter("Bar", {0, 0}, s);
    engine.frame(1.0 / 60);
    PixelImage img = frame();
    // 2 units long, half a unit thick.
    auto green = [](const uint8_t* p) { return p[1] > 200 && p[0] < 40; };
    bool upright = rotation != 0;
    EXPECT_EQ(green(at(img, {0.8f, 0})), !upright);
    EXPECT_EQ(green(at(img, {0, 0.8f})), upright);
    EXPECT_TRUE(green(at(img, {0, 0})));
    engine.scene().destroy(&ps->object());
    engine.frame(1.0 / 60);
  }
}

TEST_F(ParticleDrawingTest, MovingParticlesChangeTheFrameUntilTheyDieOrTheGamePauses) {
  ParticleSettings s = dot({1, 1, 0, 1}, 0.3f, 0.5f);
  s.startSpeed = 2;
  emitter("Puff", {0, 0}, s);
  PixelImage scratch;
  engine.frame(1.0 / 60);
  rs->captureFrame(scratch);
  engine.frame(1.0 / 60);
  EXPECT_TRUE(rs->frameChanged());  // it moved: the window redraws

  Time::setTimeScale(0);
  rs->captureFrame(scratch);
  engine.frame(1.0 / 60);
  EXPECT_FALSE(rs->frameChanged());  // frozen particles: nothing to redraw
  EXPECT_EQ(rs->drawList().size(), 1u);

  Time::setTimeScale(1);
  for (int i = 0; i < 40; ++i) engine.frame(1.0 / 60);
  EXPECT_TRUE(rs->drawList().empty());  // all dead: nothing drawn, nothing ranked
  rs->captureFrame(scratch);
  engine.frame(1.0 / 60);
  EXPECT_FALSE(rs->frameChanged());
}
