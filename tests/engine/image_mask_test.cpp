// Interface images cut by sprite masks, as world sprites are: a card sliding into a slot vanishes
// where the slot's mask lies and stays whole outside it. A mask on an interface object without a
// sprite covers that object's rectangle.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/platform.h"
#include "engine/render.h"

using namespace ef;

namespace {

SpriteHandle red(int w, int h) {
  PixelImage img{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 4)};
  for (int i = 0; i < w * h; ++i) img.rgba[i * 4] = 255, img.rgba[i * 4 + 3] = 255;
  return makeSprite(std::move(img), "red");
}

bool isRed(const uint8_t* p) { return p[0] > 200 && p[1] < 60 && p[2] < 60; }

struct ImageMask : ::testing::Test {
  void SetUp() override {
    platform = createPlatform({.headless = true});
    ASSERT_NE(platform, nullptr);
    rs = engine.addSystem(std::make_unique<RenderSystem>(engine, platform.get()));
    Object* cam = engine.scene().create("Main Camera");
    cam->setTag("MainCamera");
    cam->addComponent<Camera>()->backgroundColor = Color::black();
    canvas = engine.scene().create("Canvas");
    canvas->addComponent<Canvas>();
  }
  PixelImage frame() {
    PixelImage img;
    EXPECT_TRUE(rs->captureFrame(img));
    return img;
  }

  Engine engine;
  std::unique_ptr<Platform> platform;
  RenderSystem* rs = nullptr;
  Object* canvas = nullptr;
};

}  // namespace

TEST_F(ImageMask, AnImageAsksToBeCutInsideOrOutsideTheMaskOfAnInterfaceRectangle) {
  // The slot's mask: image x 390..690, y 660..860. The card runs from y 660 down to 1260, so its
  // upper third lies in the mask and the rest below it.
  Object* slot = engine.scene().createRect("slot", canvas, {300, 200});
  slot->setAnchoredPosition({0, 200});
  slot->addComponent<SpriteMask>();
  Object* card = engine.scene().createRect("card", canvas, {200, 600});
  auto* picture = card->addComponent<Image>();
  picture->sprite = red(20, 60);

  const struct {
    MaskInteraction mi;
    bool inMask, belowMask;
  } cases[] = {
      {MaskInteraction::None, true, true},
      {MaskInteraction::VisibleOutsideMask, false, true},
      {MaskInteraction::VisibleInsideMask, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mi));
    picture->maskInteraction = c.mi;
    PixelImage f = frame();
    EXPECT_EQ(isRed(f.pixel(540, 760)), c.inMask);
    EXPECT_EQ(isRed(f.pixel(540, 1100)), c.belowMask);
    EXPECT_FALSE(isRed(f.pixel(700, 1100))) << "nothing beside the card";
  }

  // The mask follows its rectangle: moved off the card, it cuts nothing.
  picture->maskInteraction = MaskInteraction::VisibleOutsideMask;
  slot->setAnchoredPosition({400, 600});
  PixelImage f = frame();
  EXPECT_TRUE(isRed(f.pixel(540, 760)));
  EXPECT_TRUE(isRed(f.pixel(540, 1100)));
}
