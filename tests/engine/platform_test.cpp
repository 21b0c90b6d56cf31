// Platforms: where window points land in the reference frame, the headless frame, PNG files.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>

#include "engine/platform.h"
#include "engine/render/letterbox.h"

using namespace ef;

TEST(Letterbox, WindowPointsMapToImagePointsOfTheFrame) {
  struct Case { int winW, winH; Vec2 window, image; };
  const Case cases[] = {
      {540, 960, {0, 0}, {0, 0}},              // same proportions: plain scale by 2
      {540, 960, {270, 480}, {540, 960}},
      {540, 960, {540, 960}, {1080, 1920}},
      {1080, 1920, {123, 456}, {123, 456}},    // the reference size itself
      {1000, 960, {230, 0}, {0, 0}},           // too wide: bars left and right (frame 540 wide at x 230)
      {1000, 960, {500, 480}, {540, 960}},
      {1000, 960, {770, 960}, {1080, 1920}},
      {1000, 960, {100, 480}, {-260, 960}},    // on the left bar: outside the frame
      {540, 1200, {0, 120}, {0, 0}},           // too tall: bars above and below (frame at y 120)
      {540, 1200, {270, 600}, {540, 960}},
      {540, 1200, {540, 1080}, {1080, 1920}},
  };
  for (const Case& c : cases) {
    Letterbox lb = Letterbox::fit(c.winW, c.winH);
    Vec2 p = lb.windowToImage(c.window);
    EXPECT_NEAR(p.x, c.image.x, 0.01) << c.winW << "x" << c.winH << " at " << c.window.x << "," << c.window.y;
    EXPECT_NEAR(p.y, c.image.y, 0.01) << c.winW << "x" << c.winH << " at " << c.window.x << "," << c.window.y;
  }
  Letterbox wide = Letterbox::fit(1000, 960);
  EXPECT_FALSE(wide.contains({100, 480}));
  EXPECT_TRUE(wide.contains({500, 480}));
  // A minimised window (zero size) maps nothing rather than dividing by zero.
  EXPECT_EQ(Letterbox::fit(0, 0).windowToImage({5, 5}), Vec2{});
}

TEST(HeadlessPlatform, DrawsAReferenceFrameWithoutADisplay) {
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  auto p = createPlatform({.headless = true});
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->headless());
  ASSERT_NE(p->renderer(), nullptr);
  p->beginDraw(Color::hex(0x336699));
  p->present();
  PixelImage f;
  ASSERT_TRUE(p->readFrame(f));
  EXPECT_EQ(f.width, 1080);
  EXPECT_EQ(f.height, 1920);
  for (auto [x, y] : {std::pair{0, 0}, {1079, 1919}, {540, 960}}) {
    const uint8_t* px = f.pixel(x, y);
    EXPECT_EQ(px[0], 0x33);
    EXPECT_EQ(px[1], 0x66);
    EXPECT_EQ(px[2], 0x99);
    EXPECT_EQ(px[3], 255);
  }
  std::vector<PlatformEvent> events;
  p->pollEvents(events);
  EXPECT_TRUE(events.empty());
  double t0 = p->wallSeconds();
  p->sleepSeconds(0.002);
  EXPECT_GT(p->wallSeconds(), t0);
}

TEST(SavePng, KeepsStraightAlphaAndRefusesEmptyPictures) {
  std::filesystem::create_directories(EVERYFIX_TEST_TMP);
  std::string path = std::string(EVERYFIX_TEST_TMP) + "/straight.png";
  PixelImage img{3, 2, std::vector<uint8_t>(3 * 2 * 4)};
  uint8_t* p = img.pixel(2, 1);
  p[0] = 200, p[1] = 100, p[2] = 50, p[3] = 128;  // half transparent: colour must not be darkened
  ASSERT_TRUE(savePng(img, path));
  SDL_Surface* s = IMG_Load(path.c_str());
  ASSERT_NE(s, nullptr);
  SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  const uint8_t* q = static_cast<uint8_t*>(c->pixels) + 1 * c->pitch + 2 * 4;
  EXPECT_EQ(c->w, 3);
  EXPECT_EQ(c->h, 2);
  EXPECT_EQ(q[0], 200);
  EXPECT_EQ(q[1], 100);
  EXPECT_EQ(q[2], 50);
  EXPECT_EQ(q[3], 128);
  SDL_FreeSurface(c);
  SDL_FreeSurface(s);
  EXPECT_FALSE(savePng(PixelImage{}, path));
  EXPECT_FALSE(savePng(img, "/no/such/folder/x.png"));
}
