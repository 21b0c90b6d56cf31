// Platforms: where window points land in the reference frame, the headless frame, PNG files.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>

#include "engine/engine.h"
#include "engine/platform.h"
#include "engine/platform/shared_library.h"
#include "engine/render/letterbox.h"
#include "engine/render/texture.h"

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

// The window back end on SDL's dummy video driver: no screen, but the same event path.
TEST(WindowPlatform, MapsMouseAndKeysThroughTheLetterbox) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  auto p = createPlatform({.headless = false, .windowWidth = 1000, .windowHeight = 960, .audio = false});
  if (!p) GTEST_SKIP() << "no SDL video driver available here";
  EXPECT_FALSE(p->headless());
  auto push = [](SDL_Event e) { SDL_PushEvent(&e); };
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 500, e.button.y = 480;  // window centre = frame centre
  push(e);
  e = {};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = 230, e.motion.y = 0;  // upper-left corner of the pillarboxed frame
  push(e);
  e = {};
  e.type = SDL_MOUSEBUTTONUP;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 770, e.button.y = 960;
  push(e);
  e = {};
  e.type = SDL_MOUSEMOTION;  // no button held: not a drag, no event
  e.motion.x = 10, e.motion.y = 10;
  push(e);
  e = {};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = SDLK_ESCAPE;
  push(e);
  e = {};
  e.type = SDL_MOUSEBUTTONDOWN;  // the mouse's back button is the back key too
  e.button.button = SDL_BUTTON_X1;
  push(e);
  e = {};
  e.type = SDL_APP_LOWMEMORY;
  push(e);
  e = {};
  e.type = SDL_QUIT;
  push(e);
  std::vector<PlatformEvent> got;
  p->pollEvents(got);
  using T = PlatformEvent::Type;
  std::vector<T> types;
  for (auto& ev : got)
    if (ev.type != T::FocusGained && ev.type != T::FocusLost) types.push_back(ev.type);
  ASSERT_EQ(types, (std::vector<T>{T::PointerDown, T::PointerMove, T::PointerUp, T::Back, T::Back, T::LowMemory, T::Quit}));
  auto pos = [&](T t) {
    for (auto& ev : got) if (ev.type == t) return ev.position;
    return Vec2{-1, -1};
  };
  EXPECT_NEAR(pos(T::PointerDown).x, 540, 0.01);
  EXPECT_NEAR(pos(T::PointerDown).y, 960, 0.01);
  EXPECT_NEAR(pos(T::PointerMove).x, 0, 0.01);
  EXPECT_NEAR(pos(T::PointerMove).y, 0, 0.01);
  EXPECT_NEAR(pos(T::PointerUp).x, 1080, 0.01);
  EXPECT_NEAR(pos(T::PointerUp).y, 1920, 0.01);
  p->beginDraw(Color::hex(0x102030));
  p->present();
  PixelImage f;
  ASSERT_TRUE(p->readFrame(f));
  EXPECT_EQ(f.width, 1080);
  EXPECT_EQ(f.height, 1920);
  EXPECT_EQ(f.pixel(10, 10)[2], 0x30);
}

// A renderer frees its copies of pictures when it goes; a picture drawn again on the next one
// (often at the same address) must be uploaded afresh, not drawn from freed memory.
TEST(HeadlessPlatform, PicturesOutliveTheirRenderer) {
  PixelImage red{4, 4, std::vector<uint8_t>(64)};
  for (int i = 0; i < 16; ++i) red.rgba[i * 4] = 255, red.rgba[i * 4 + 3] = 255;
  Texture tex(red, "red");
  for (int round = 0; round < 3; ++round) {
    auto p = createPlatform({.headless = true});
    ASSERT_NE(p, nullptr);
    SDL_Texture* t = tex.sdl(p->renderer());
    ASSERT_NE(t, nullptr);
    p->beginDraw(Color::black());
    SDL_Rect dst{0, 0, 8, 8};
    SDL_RenderCopy(p->renderer(), t, nullptr, &dst);
    PixelImage f;
    ASSERT_TRUE(p->readFrame(f));
    EXPECT_EQ(f.pixel(3, 3)[0], 255) << "round " << round;
    EXPECT_EQ(f.pixel(3, 3)[3], 255) << "round " << round;
  }
  // A new renderer at the address of a gone one (what malloc often does) gets a fresh copy.
  auto p = createPlatform({.headless = true});
  SDL_Texture* first = tex.sdl(p->renderer());
  Texture::rendererDestroyed(p->renderer());
  Texture::rendererCreated(p->renderer());
  SDL_Texture* second = tex.sdl(p->renderer());
  EXPECT_NE(second, nullptr);
  EXPECT_NE(second, first);
}

// Libraries opened on first use: a missing one is one clear log line and quiet failures after,
// never a crash; a present one hands out its functions and those of what it depends on.
TEST(SharedLibrary, OpensOnFirstUseAndFailsQuietlyWhenMissing) {
  std::vector<std::string> lines;
  ef::Engine::setLogSink([&](const std::string& l) { lines.push_back(l); });
  ef::SharedLibrary missing({"libeveryfix-no-such-library.so.9"}, "test library");
  EXPECT_FALSE(missing.open());
  EXPECT_FALSE(missing.open());
  EXPECT_EQ(missing.symbol<void (*)()>("anything"), nullptr);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("Cannot open the test library (libeveryfix-no-such-library.so.9)"), std::string::npos);

  ef::SharedLibrary maths({"libeveryfix-no-such-library.so.9", "libm.so.6"}, "maths library");
  EXPECT_FALSE(maths.isOpen()) << "nothing is opened before it is needed";
  auto cosine = maths.symbol<double (*)(double)>("cos");
  ASSERT_NE(cosine, nullptr);
  EXPECT_EQ(cosine(0.0), 1.0);
  EXPECT_EQ(maths.symbol<void (*)()>("no_such_function_here"), nullptr);
  EXPECT_EQ(lines.size(), 2u) << "a missing function is named once";
  ef::Engine::setLogSink(nullptr);
}
