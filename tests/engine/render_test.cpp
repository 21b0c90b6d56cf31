// Drawing: the order of the draw list (through draw ranks), picking interface objects, and the
// pixels of fills, tiles, flips, masks, texts and placeholders in frames drawn headless.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/platform.h"
#include "engine/render.h"

using namespace ef;

namespace {

PixelImage solid(int w, int h, Color c) {
  PixelImage img{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 4)};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = img.pixel(x, y);
      p[0] = uint8_t(c.r * 255), p[1] = uint8_t(c.g * 255), p[2] = uint8_t(c.b * 255), p[3] = uint8_t(c.a * 255);
    }
  return img;
}

// Left half red, right half blue: shows direction, repeats and flips.
SpriteHandle halves(int w, int h) {
  PixelImage img = solid(w, h, {1, 0, 0, 1});
  for (int y = 0; y < h; ++y)
    for (int x = w / 2; x < w; ++x) img.pixel(x, y)[0] = 0, img.pixel(x, y)[2] = 255;
  return makeSprite(std::move(img), "halves");
}

bool isRed(const uint8_t* p) { return p[0] > 200 && p[1] < 60 && p[2] < 60; }
bool isBlue(const uint8_t* p) { return p[2] > 200 && p[0] < 60 && p[1] < 60; }
bool isWhite(const uint8_t* p) { return p[0] > 230 && p[1] > 230 && p[2] > 230; }

// Fraction of pixels in the image-space box [x0, x1) × [y0, y1) that pass `pred`.
template <class Pred>
double share(const PixelImage& img, int x0, int y0, int x1, int y1, Pred pred) {
  int hit = 0, all = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x, ++all) hit += pred(img.pixel(x, y)) ? 1 : 0;
  return all ? double(hit) / all : 0;
}

class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform = createPlatform({.headless = true});
    ASSERT_NE(platform, nullptr);
    rs = engine.addSystem(std::make_unique<RenderSystem>(engine, platform.get()));
    Object* cam = engine.scene().create("Main Camera");
    cam->setTag("MainCamera");
    cam->addComponent<Camera>()->backgroundColor = Color::black();
    canvasObj = engine.scene().create("Canvas");
    canvas = canvasObj->addComponent<Canvas>();
  }
  SpriteRenderer* sprite(const char* name, const char* layer, int order, Object* parent = nullptr) {
    Object* o = engine.scene().create(name, parent);
    auto* sr = o->addComponent<SpriteRenderer>();
    sr->setSprite(makeSprite(solid(8, 8, Color::white()), name));
    sr->sortingLayer = layer;
    sr->sortingOrder = order;
    return sr;
  }
  Image* image(const char* name, Object* parent, Vec2 pos = {}, Vec2 size = {100, 100}) {
    Object* o = engine.scene().createRect(name, parent ? parent : canvasObj, size);
    o->setAnchoredPosition(pos);
    return o->addComponent<Image>();
  }
  PixelImage frame() {
    PixelImage img;
    EXPECT_TRUE(rs->captureFrame(img));
    return img;
  }
  int64_t rank(const char* path) { return engine.scene().find(path)->drawRank(); }

  Engine engine;
  std::unique_ptr<Platform> platform;
  RenderSystem* rs = nullptr;
  Object* canvasObj = nullptr;
  Canvas* canvas = nullptr;
};

}  // namespace

// --- order --------------------------------------------------------------------------------------

TEST_F(RenderTest, SpritesSortByLayerThenOrderThenCreation) {
  struct Case { const char* name; const char* layer; int order; };
  // Created in this order; expected bottom-to-top is given by the names' digits.
  const Case cases[] = {{"s4", "Foreground", -10}, {"s1", "Default", 0}, {"s0", "Background", 99},
                        {"s2", "Default", 0},      {"s3", "Default", 7}, {"s5", "UI", -100},
                        {"s1b", "NoSuchLayer", -1}};
  for (const Case& c : cases) sprite(c.name, c.layer, c.order);
  canvasObj->setActive(false);
  rs->buildDrawList();
  // Unknown layers sort as Default, so s1b (order -1) sits just above the background.
  std::vector<std::string> got;
  for (const DrawItem& it : rs->drawList()) got.push_back(it.object->name());
  EXPECT_EQ(got, (std::vector<std::string>{"s0", "s1b", "s1", "s2", "s3", "s4", "s5"}));
  for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(rank(got[i].c_str()), int64_t(i)) << got[i];
}

TEST_F(RenderTest, HierarchyDecidesInsideACanvas) {
  Image* panel = image("panel", nullptr);
  image("a", &panel->object());
  Image* b = image("b", &panel->object());
  image("b1", &b->object());
  image("top", nullptr);
  engine.frame(1.0 / 60);
  // Depth first: a parent under its children, later siblings on top.
  EXPECT_LT(rank("Canvas/panel"), rank("Canvas/panel/a"));
  EXPECT_LT(rank("Canvas/panel/a"), rank("Canvas/panel/b"));
  EXPECT_LT(rank("Canvas/panel/b"), rank("Canvas/panel/b/b1"));
  EXPECT_LT(rank("Canvas/panel/b/b1"), rank("Canvas/top"));
  b->object().setAsFirstSibling();
  engine.frame(1.0 / 60);
  EXPECT_LT(rank("Canvas/panel/b/b1"), rank("Canvas/panel/a"));
}

TEST_F(RenderTest, NestedCanvasOverrideSortingLiftsAnElementAtRunTime) {
  canvas->sortingOrder = 0;
  Image* a = image("a", nullptr);
  Image* b = image("b", nullptr);
  Canvas* lift = a->object().addComponent<Canvas>();
  lift->overrideSorting = true;
  lift->sortingOrder = 0;
  Image* aChild = image("aChild", &a->object());
  sprite("world", "Default", 3);
  engine.frame(1.0 / 60);
  // Same (layer, order) as the root canvas: creation order of the canvas objects decides.
  EXPECT_LT(rank("Canvas/b"), rank("Canvas/a"));
  EXPECT_LT(rank("Canvas/a"), rank("Canvas/a/aChild"));
  EXPECT_LT(rank("Canvas/a/aChild"), rank("world"));
  lift->sortingOrder = 5;  // picked up: lifted above the world sprite and its own canvas
  engine.frame(1.0 / 60);
  EXPECT_GT(rank("Canvas/a"), rank("world"));
  EXPECT_GT(rank("Canvas/a/aChild"), rank("Canvas/a"));
  EXPECT_LT(rank("Canvas/b"), rank("world"));
  lift->sortingOrder = -1;  // dropped below everything
  engine.frame(1.0 / 60);
  EXPECT_LT(rank("Canvas/a/aChild"), rank("Canvas/b"));
  EXPECT_EQ(Canvas::sortingCanvasOf(aChild->object()), lift);
  EXPECT_EQ(Canvas::sortingCanvasOf(b->object()), canvas);
}

TEST_F(RenderTest, CanvasesInterleaveWithSpritesByLayerAndOrder) {
  canvas->sortingLayer = "Default";
  canvas->sortingOrder = 2;
  image("ui", nullptr);
  sprite("below", "Default", 1);
  sprite("above", "Default", 3);
  sprite("back", "Background", 50);
  engine.frame(1.0 / 60);
  EXPECT_LT(rank("back"), rank("below"));
  EXPECT_LT(rank("below"), rank("Canvas/ui"));
  EXPECT_LT(rank("Canvas/ui"), rank("above"));
  canvas->sortingLayer = "UI";
  engine.frame(1.0 / 60);
  EXPECT_GT(rank("Canvas/ui"), rank("above"));
}

TEST_F(RenderTest, ObjectsNotDrawnLoseTheirRank) {
  SpriteRenderer* hidden = sprite("hidden", "Default", 0);
  SpriteRenderer* off = sprite("off", "Default", 0);
  SpriteRenderer* gone = sprite("gone", "Default", 0);
  SpriteRenderer* empty = sprite("empty", "Default", 0);
  engine.frame(1.0 / 60);
  EXPECT_GE(hidden->object().drawRank(), 0);
  hidden->object().setActive(false);
  off->setEnabled(false);
  empty->sprite = nullptr;
  engine.scene().destroy(&gone->object());
  engine.frame(1.0 / 60);  // the destroyed one is freed at the end of this frame
  engine.frame(1.0 / 60);
  EXPECT_EQ(hidden->object().drawRank(), -1);
  EXPECT_EQ(off->object().drawRank(), -1);
  EXPECT_EQ(empty->object().drawRank(), -1);
  EXPECT_EQ(rs->drawList().size(), 0u);
}

// --- picking ------------------------------------------------------------------------------------

TEST_F(RenderTest, RaycastPicksTopmostTargetsAndHonoursMasks) {
  Image* back = image("back", nullptr, {0, 0}, {600, 600});
  Image* front = image("front", nullptr, {0, 0}, {200, 200});
  Image* glass = image("glass", nullptr, {0, 0}, {200, 200});
  glass->setRaycastTarget(false);
  Object* view = engine.scene().createRect("view", canvasObj, {300, 300});
  view->setAnchoredPosition({600, 0});
  view->addComponent<RectMask>();
  Image* inner = image("inner", view, {100, 0}, {200, 100});  // right half sticks out of the mask
  auto* label = engine.scene().createRect("label", canvasObj, {100, 50});
  label->setAnchoredPosition({-400, 0});
  label->addComponent<Text>()->text = "hi";
  engine.frame(1.0 / 60);

  auto px = [&](float x, float y) { return canvasObj->transformPoint({x, y}); };
  EXPECT_EQ(rs->raycastUI(px(0, 0)), (std::vector<Object*>{&front->object(), &back->object()}));
  EXPECT_EQ(rs->raycastUI(px(250, 0)), (std::vector<Object*>{&back->object()}));
  EXPECT_EQ(rs->raycastUI(px(650, 0)), (std::vector<Object*>{&inner->object()}));
  EXPECT_TRUE(rs->raycastUI(px(780, 0)).empty());  // inside the image, outside the mask
  EXPECT_EQ(rs->raycastUI(px(-400, 0)), (std::vector<Object*>{label}));
  EXPECT_TRUE(rs->raycastUI(px(2000, 0)).empty());
  front->object().setActive(false);
  EXPECT_EQ(rs->raycastUI(px(0, 0)), (std::vector<Object*>{&back->object()}));
}

// --- fills --------------------------------------------------------------------------------------

TEST(FillAmount, SetterClampsSoTenTenthsReadExactlyOne) {
  Engine e;
  Image* img = e.scene().createRect("i", nullptr)->addComponent<Image>();
  img->setFillAmount(0);
  for (int i = 0; i < 10; ++i) img->setFillAmount(img->fillAmount() + 0.1f);
  EXPECT_EQ(img->fillAmount(), 1.0f);
  img->setFillAmount(-0.5f);
  EXPECT_EQ(img->fillAmount(), 0.0f);
  img->setFillAmount(7);
  EXPECT_EQ(img->fillAmount(), 1.0f);
}

TEST_F(RenderTest, FilledImagesCoverTheirShareOfTheRect) {
  // A 400×400 white image centred on the frame: image pixels x 340..740, y 760..1160.
  struct Case { FillMethod m; int origin; bool cw; float amount; double share; Vec2 in, out; };
  const Case cases[] = {
      {FillMethod::Horizontal, 0, true, 0.5f, 0.5, {400, 960}, {700, 960}},
      {FillMethod::Horizontal, 1, true, 0.25f, 0.25, {720, 960}, {500, 960}},
      {FillMethod::Vertical, 0, true, 0.5f, 0.5, {540, 1100}, {540, 800}},
      {FillMethod::Radial360, 0, true, 0.25f, 0.25, {400, 1100}, {700, 1100}},   // bottom, towards the left
      {FillMethod::Radial360, 2, false, 0.5f, 0.5, {400, 900}, {700, 900}},     // top, counter-clockwise
      {FillMethod::Radial180, 0, true, 0.5f, 0.5, {400, 900}, {700, 1100}},     // from the left side round
      {FillMethod::Radial90, 0, false, 0.5f, 0.5, {700, 1150}, {360, 780}},     // lower right triangle
      {FillMethod::Radial360, 0, true, 1.0f, 1.0, {345, 765}, {0, 0}},
      {FillMethod::Radial360, 0, true, 0.0f, 0.0, {0, 0}, {540, 960}},
  };
  Image* img = image("fill", nullptr, {0, 0}, {400, 400});
  img->type = ImageType::Filled;
  for (const Case& c : cases) {
    img->fillMethod = c.m;
    img->fillOrigin = c.origin;
    img->fillClockwise = c.cw;
    img->setFillAmount(c.amount);
    PixelImage f = frame();
    SCOPED_TRACE(testing::Message() << "method " << int(c.m) << " origin " << c.origin << " amount " << c.amount);
    EXPECT_NEAR(share(f, 340, 760, 740, 1160, isWhite), c.share, 0.01);
    if (c.share > 0) {
      EXPECT_TRUE(isWhite(f.pixel(int(c.in.x), int(c.in.y))));
    }
    if (c.share < 1) {
      EXPECT_FALSE(isWhite(f.pixel(int(c.out.x), int(c.out.y))));
    }
  }
}

// --- sprites: tiles, flips, slices, masks -------------------------------------------------------

TEST_F(RenderTest, TiledSpriteRepeatsInsteadOfStretching) {
  auto* sr = sprite("sea", "Default", 0);
  sr->setSprite(halves(192, 192));  // one world unit, red then blue
  sr->drawMode = SpriteDrawMode::Tiled;
  sr->size = {2, 1};
  sr->object().setPosition({0, 0});
  // x in frame pixels of the local x (world units), the sprite's pivot in the middle.
  auto at = [](const PixelImage& f, float localX) { return f.pixel(int(540 + localX * 192), 960); };
  PixelImage f = frame();
  EXPECT_TRUE(isRed(at(f, -0.9f)));
  EXPECT_TRUE(isBlue(at(f, -0.1f)));
  EXPECT_TRUE(isRed(at(f, 0.1f)));
  EXPECT_TRUE(isBlue(at(f, 0.9f)));
  sr->size = {3, 1};  // wider: one more wave, the old ones keep their size
  f = frame();
  EXPECT_TRUE(isRed(at(f, -1.4f)));
  EXPECT_TRUE(isBlue(at(f, -0.6f)));
  EXPECT_TRUE(isRed(at(f, -0.4f)));
  EXPECT_TRUE(isRed(at(f, 0.6f)));
  EXPECT_TRUE(isBlue(at(f, 1.4f)));
  sr->uvOffset = {0.5f, 0};  // scrolled by half a tile: the colours swap places
  f = frame();
  EXPECT_TRUE(isBlue(at(f, -1.4f)));
  EXPECT_TRUE(isRed(at(f, -0.6f)));
  EXPECT_TRUE(isRed(at(f, 1.4f)));
}

TEST_F(RenderTest, FlipsMirrorAndSlicedCornersKeepTheirSize) {
  auto* sr = sprite("s", "Default", 0);
  sr->setSprite(halves(192, 192));
  sr->flipX = true;
  PixelImage f = frame();
  EXPECT_TRUE(isBlue(f.pixel(540 - 60, 960)));
  EXPECT_TRUE(isRed(f.pixel(540 + 60, 960)));
  sr->flipX = false;

  // A 30-px frame of red around a blue middle, drawn 4 units wide: the red stays 30 px wide.
  PixelImage img = solid(96, 96, {1, 0, 0, 1});
  for (int y = 30; y < 66; ++y)
    for (int x = 30; x < 66; ++x) img.pixel(x, y)[0] = 0, img.pixel(x, y)[2] = 255;
  auto spr = std::make_shared<Sprite>(*makeSprite(std::move(img), "frame"));
  for (float& b : spr->border) b = 30;
  sr->setSprite(spr);
  sr->drawMode = SpriteDrawMode::Sliced;
  sr->size = {4, 2};
  f = frame();  // spans x 156..924, y 768..1152
  EXPECT_TRUE(isRed(f.pixel(156 + 20, 960)));
  EXPECT_TRUE(isBlue(f.pixel(156 + 40, 960)));
  EXPECT_TRUE(isRed(f.pixel(923 - 20, 960)));
  EXPECT_TRUE(isRed(f.pixel(540, 768 + 20)));
  EXPECT_TRUE(isBlue(f.pixel(540, 768 + 40)));
}

TEST_F(RenderTest, SpriteMaskShowsSpritesInsideOrOutside) {
  Object* m = engine.scene().create("mask");
  m->addComponent<SpriteMask>();  // 1×1 unit around the origin: x 444..636
  auto* inside = sprite("inside", "Default", 0);
  inside->setSprite(makeSprite(solid(4 * 192, 192, {1, 0, 0, 1}), "red"));
  inside->maskInteraction = MaskInteraction::VisibleInsideMask;
  inside->object().setPosition({0, 1});
  auto* outside = sprite("outside", "Default", 0);
  outside->setSprite(makeSprite(solid(4 * 192, 192, {0, 0, 1, 1}), "blue"));
  outside->maskInteraction = MaskInteraction::VisibleOutsideMask;
  outside->object().setPosition({0, -1});
  m->setPosition({0, 1});
  PixelImage f = frame();
  EXPECT_TRUE(isRed(f.pixel(540, 768)));
  EXPECT_FALSE(isRed(f.pixel(700, 768)));
  m->setPosition({0, -1});
  f = frame();
  EXPECT_FALSE(isBlue(f.pixel(540, 1152)));
  EXPECT_TRUE(isBlue(f.pixel(300, 1152)));
  EXPECT_TRUE(isBlue(f.pixel(800, 1152)));
}

TEST_F(RenderTest, InterfaceImagesAskToBeCutInsideOrOutsideTheMaskOfAnInterfaceRectangle) {
  // A card sliding into a slot: the slot's mask (a SpriteMask on an interface object without a
  // sprite covers its rectangle) lies at image x 390..690, y 660..860; the card runs from y 660
  // down to 1260, its upper third in the mask and the rest below it.
  Object* slot = engine.scene().createRect("slot", canvasObj, {300, 200});
  slot->setAnchoredPosition({0, 200});
  slot->addComponent<SpriteMask>();
  Image* card = image("card", nullptr, {0, 0}, {200, 600});
  card->sprite = makeSprite(solid(20, 60, {1, 0, 0, 1}), "red");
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
    card->maskInteraction = c.mi;
    PixelImage f = frame();
    EXPECT_EQ(isRed(f.pixel(540, 760)), c.inMask);
    EXPECT_EQ(isRed(f.pixel(540, 1100)), c.belowMask);
    EXPECT_FALSE(isRed(f.pixel(700, 1100))) << "nothing beside the card";
  }
  // The mask follows its rectangle: moved off the card, it cuts nothing.
  card->maskInteraction = MaskInteraction::VisibleOutsideMask;
  slot->setAnchoredPosition({400, 600});
  PixelImage f = frame();
  EXPECT_TRUE(isRed(f.pixel(540, 760)));
  EXPECT_TRUE(isRed(f.pixel(540, 1100)));
}

// --- texts, pictures, frames --------------------------------------------------------------------

TEST_F(RenderTest, TextDrawsInItsColourAndRendersOnlyOnChange) {
  Object* o = engine.scene().createRect("label", canvasObj, {800, 200});
  Text* t = o->addComponent<Text>();
  t->text = "Everyfix";
  t->fontSize = 120;
  t->setColor({1, 0, 0, 1});
  PixelImage f = frame();
  double red = share(f, 140, 860, 940, 1060, isRed);
  EXPECT_GT(red, 0.05);
  EXPECT_EQ(share(f, 0, 0, 1080, 800, isRed), 0.0);
  frame();
  t->setColor({0, 0, 1, 1});  // colour is a tint: no new letters
  frame();
  EXPECT_EQ(t->renderCount(), 1);
  t->text = "Everyfix!";
  frame();
  EXPECT_EQ(t->renderCount(), 2);
}

TEST_F(RenderTest, MissingPictureGivesAPlaceholderNotACrash) {
  std::vector<std::string> lines;
  Engine::setLogSink([&](const std::string& l) { lines.push_back(l); });
  SpriteHandle s = TextureStore::instance().sprite("assets/no/such/picture.png");
  SpriteHandle v = TextureStore::instance().sprite("assets/no/such/vector.svg");
  Engine::setLogSink(nullptr);
  ASSERT_TRUE(s && v);
  EXPECT_TRUE(s->texture->placeholder());
  EXPECT_TRUE(v->texture->placeholder());
  EXPECT_EQ(lines.size(), 2u);
  EXPECT_EQ(TextureStore::instance().sprite("assets/no/such/picture.png"), s);  // cached: one log line
  auto* sr = sprite("p", "Default", 0);
  sr->setSprite(s);
  PixelImage f = frame();
  const uint8_t* p = f.pixel(540 - 90, 960 - 90);
  EXPECT_TRUE((p[0] > 200 && p[2] > 200 && p[1] < 60) || (p[0] < 60 && p[2] < 60));
  EXPECT_GT(share(f, 444, 864, 636, 1056, [](const uint8_t* q) { return q[0] > 200 && q[2] > 200 && q[1] < 60; }),
            0.3);
}

TEST_F(RenderTest, PluggedLoaderServesItsExtensionAtEachScale) {
  TextureStore store;
  int calls = 0;
  store.setLoader("svg", [&](const std::string&, float scale, PixelImage& out, PictureInfo& info) {
    ++calls;
    out = solid(int(10 * scale), int(20 * scale), Color::white());
    info.border[0] = 2 * scale;
    return true;
  });
  SpriteHandle a = store.sprite("x.svg", 1), b = store.sprite("x.svg", 2), again = store.sprite("x.svg", 2);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(b, again);
  EXPECT_EQ(b->rect.w, 20);
  EXPECT_EQ(b->border[0], 4);
  EXPECT_EQ(a->worldSize(), b->worldSize());  // drawn finer, same size in the world
  a.reset(), b.reset(), again.reset();
  EXPECT_EQ(store.unloadUnused(), 2);
}

// A picture read from a file lives once: in memory until the renderer has its copy, then only
// there; it is read again when its pixels are wanted. Painted pictures keep theirs.
TEST_F(RenderTest, FilePicturesAreHeldOnceAndReadBackWhenWanted) {
  TextureStore& store = TextureStore::instance();
  int reads = 0;
  store.setLoader("svg", [&](const std::string&, float, PixelImage& out, PictureInfo&) {
    ++reads;
    out = solid(16, 16, {1, 0, 0, 1});
    return true;
  });
  SpriteHandle pic = store.sprite("held_once.svg");
  auto* sr = sprite("p", "Default", 0);
  sr->setSprite(pic);
  EXPECT_TRUE(pic->texture->pixelsInMemory());
  PixelImage f = frame();
  EXPECT_TRUE(isRed(f.pixel(540, 960)));
  EXPECT_FALSE(pic->texture->pixelsInMemory()) << "the renderer's copy is the only one";
  EXPECT_EQ(pic->texture->width(), 16);
  EXPECT_TRUE(isRed(pic->texture->pixels().pixel(3, 3)));
  EXPECT_EQ(reads, 2);

  pic->texture->editPixels().pixel(3, 3)[3] = 0;  // painted: nowhere else to read it from
  frame();
  EXPECT_TRUE(pic->texture->pixelsInMemory());
  EXPECT_EQ(pic->texture->pixels().pixel(3, 3)[3], 0);
  EXPECT_EQ(reads, 2);
  pic->texture->releaseGpu();
  EXPECT_TRUE(isRed(frame().pixel(540, 960)));
}

// With a sizer a picture is made at its size and read only when first drawn: a hidden one costs
// nothing. A picture that cannot be read by then shows the checker at its size, never nothing.
TEST_F(RenderTest, PicturesOfKnownSizeAreReadWhenFirstDrawn) {
  TextureStore& store = TextureStore::instance();
  int reads = 0;
  bool readable = true;
  store.setLoader(
      "svg",
      [&](const std::string& path, float, PixelImage& out, PictureInfo&) {
        ++reads;
        out = solid(12, 6, {0, 0, 1, 1});
        return readable || path.find("hidden") == std::string::npos;
      },
      [](const std::string&, float, int& w, int& h, PictureInfo& info) {
        w = 12, h = 6;
        info.border[0] = 2;
        return true;
      });
  SpriteHandle shown = store.sprite("lazy_shown.svg"), hidden = store.sprite("lazy_hidden.svg");
  EXPECT_EQ(reads, 0);
  EXPECT_EQ(shown->rect.w, 12);
  EXPECT_EQ(shown->border[0], 2);
  sprite("shown", "Default", 0)->setSprite(shown);
  SpriteRenderer* h = sprite("hidden", "Default", 1);
  h->setSprite(hidden);
  h->object().setActive(false);
  EXPECT_TRUE(isBlue(frame().pixel(540, 960)));
  EXPECT_EQ(reads, 1) << "only the picture on screen was read";

  readable = false;
  std::vector<std::string> lines;
  Engine::setLogSink([&](const std::string& l) { lines.push_back(l); });
  h->object().setActive(true);
  PixelImage f = frame();
  Engine::setLogSink(nullptr);
  EXPECT_TRUE(hidden->texture->placeholder());
  EXPECT_EQ(hidden->texture->pixels().width, 12);
  EXPECT_EQ(lines.size(), 1u) << "the stand-in is made once";
  EXPECT_FALSE(isBlue(f.pixel(540, 960))) << "the stand-in is drawn over the picture below";
}

// A PNG is sized from its header and decoded when first drawn, like the vector pictures.
TEST_F(RenderTest, PngPicturesAreDecodedWhenFirstDrawn) {
  std::filesystem::create_directories(EVERYFIX_TEST_TMP);
  const std::string path = std::string(EVERYFIX_TEST_TMP) + "/lazy_cover.png";
  ASSERT_TRUE(savePng(solid(40, 20, {1, 0, 0, 1}), path));
  SpriteHandle cover = TextureStore::instance().sprite(path);
  EXPECT_FALSE(cover->texture->placeholder());
  EXPECT_FALSE(cover->texture->pixelsInMemory());
  EXPECT_EQ(cover->rect.w, 40);
  EXPECT_EQ(cover->rect.h, 20);
  auto* sr = sprite("cover", "Default", 0);
  sr->setSprite(cover);
  sr->object().setLocalScale({20, 20});
  EXPECT_TRUE(isRed(frame().pixel(540, 960)));
}

// Pictures the old scene used and the new one does not go at the end of the new scene's first
// frame; the ones the new scene uses (also those made in that first frame) stay loaded.
TEST_F(RenderTest, ASceneChangeLetsGoOfPicturesNoLongerShown) {
  TextureStore& store = TextureStore::instance();
  int reads = 0;
  store.setLoader("svg", [&](const std::string&, float, PixelImage& out, PictureInfo&) {
    ++reads;
    out = solid(4, 4, Color::white());
    return true;
  });
  auto show = [&](Scene& s, const char* path) {
    s.create(path)->addComponent<SpriteRenderer>()->setSprite(store.sprite(path));
  };
  engine.registerScene("First", [&](Scene& s) { show(s, "sweep_old.svg"), show(s, "sweep_both.svg"); });
  engine.registerScene("Second", [&](Scene& s) { show(s, "sweep_both.svg"); });
  ASSERT_TRUE(engine.loadSceneNow("First"));
  engine.frame(1.0 / 60);
  const size_t before = store.size();
  engine.loadScene("Second");
  engine.frame(1.0 / 60);  // the load happens at the end of this frame
  show(engine.scene(), "sweep_new.svg");  // a level built in the new scene's first frame
  EXPECT_EQ(store.size(), before + 1);
  engine.frame(1.0 / 60);
  EXPECT_EQ(store.size(), before) << "the old scene's own picture went";
  reads = 0;
  store.sprite("sweep_both.svg");
  store.sprite("sweep_new.svg");
  EXPECT_EQ(reads, 0) << "shared and new pictures stayed";
  store.sprite("sweep_old.svg");
  EXPECT_EQ(reads, 1);
}

TEST_F(RenderTest, ScreenshotIsAReferenceSizePng) {
  image("box", nullptr);
  std::filesystem::create_directories(EVERYFIX_TEST_TMP);
  std::string path = std::string(EVERYFIX_TEST_TMP) + "/render_shot.png";
  std::remove(path.c_str());
  rs->requestScreenshot(path);
  EXPECT_EQ(rs->framesDrawn(), 0);
  engine.frame(1.0 / 60);
  SDL_Surface* s = IMG_Load(path.c_str());
  ASSERT_NE(s, nullptr) << IMG_GetError();
  EXPECT_EQ(s->w, 1080);
  EXPECT_EQ(s->h, 1920);
  SDL_FreeSurface(s);
}

TEST_F(RenderTest, UnchangedFramesAreNotRedrawn) {
  rs->setDrawEnabled(true);
  auto* sr = sprite("s", "Default", 0);
  Image* bar = image("bar", nullptr);
  bar->type = ImageType::Filled;
  engine.frame(1.0 / 60);
  int drawn = rs->framesDrawn();
  EXPECT_EQ(drawn, 1);
  engine.frame(1.0 / 60);
  engine.frame(1.0 / 60);
  EXPECT_EQ(rs->framesDrawn(), drawn);
  EXPECT_FALSE(rs->frameChanged());
  // Each of these is a visible change and must be drawn.
  std::vector<std::function<void()>> changes = {
      [&] { sr->object().setPosition({0.5f, 0}); }, [&] { sr->setColor({1, 1, 1, 0.5f}); },
      [&] { sr->flipY = true; }, [&] { bar->setFillAmount(0.3f); }, [&] { bar->object().setSizeDelta({50, 50}); }};
  for (auto& change : changes) {
    change();
    engine.frame(1.0 / 60);
    EXPECT_EQ(rs->framesDrawn(), ++drawn);
  }
}

TEST_F(RenderTest, DebugLinesDrawOnTop) {
  auto* sr = sprite("s", "UI", 100);
  sr->object().setLocalScale({10, 10});
  rs->setDebugLines([](std::vector<std::pair<Vec2, Vec2>>& out) { out.push_back({{-2, 0}, {2, 0}}); });
  auto green = [](const uint8_t* p) { return p[1] > 200 && p[0] < 100 && p[2] < 100; };
  EXPECT_FALSE(green(frame().pixel(540, 960)));
  rs->setDebugLinesEnabled(true);
  EXPECT_TRUE(green(frame().pixel(540, 960)));
}

TEST(EngineDemo, LoadsDrawsAndMoves) {
  Engine engine;
  auto platform = createPlatform({.headless = true});
  ASSERT_NE(platform, nullptr);
  auto* rs = engine.addSystem(std::make_unique<RenderSystem>(engine, platform.get()));
  registerEngineDemo(engine);
  std::vector<std::string> lines;
  Engine::setLogSink([&](const std::string& l) { lines.push_back(l); });
  ASSERT_TRUE(engine.loadSceneNow("EngineDemo"));
  engine.frame(1.0 / 60);
  PixelImage a, b;
  ASSERT_TRUE(rs->captureFrame(a));
  std::filesystem::create_directories(EVERYFIX_TEST_TMP);
  savePng(a, std::string(EVERYFIX_TEST_TMP) + "/engine_demo.png");
  engine.run(0.5);
  ASSERT_TRUE(rs->captureFrame(b));
  Engine::setLogSink(nullptr);
  EXPECT_TRUE(lines.empty()) << lines.front();
  EXPECT_GE(rs->drawList().size(), 10u);
  EXPECT_NE(a.rgba, b.rgba);  // the flower turns and the hills drift
  // The title is white letters with a dark outline near the top.
  EXPECT_GT(share(a, 100, 100, 980, 400, isWhite), 0.05);
}

TEST_F(RenderTest, TintAndAlphaBlendOverWhatLiesBelow) {
  auto* back = sprite("back", "Default", 0);
  back->object().setLocalScale({20, 20});
  back->setColor({0, 0, 1, 1});
  auto* front = sprite("front", "Default", 1);
  front->object().setLocalScale({10, 10});
  front->setColor({1, 0, 0, 0.5f});  // a half faded red over blue
  PixelImage f = frame();
  const uint8_t* p = f.pixel(540, 960);
  EXPECT_NEAR(p[0], 128, 2);
  EXPECT_NEAR(p[1], 0, 2);
  EXPECT_NEAR(p[2], 127, 2);
  front->setColor({1, 0, 0, 0});
  EXPECT_TRUE(isBlue(frame().pixel(540, 960)));
}

TEST_F(RenderTest, NativeSizeAndPreservedAspect) {
  Image* img = image("pic", nullptr, {0, 0}, {10, 10});
  img->sprite = makeSprite(solid(300, 100, Color::white()), "wide", 96);  // half the reference density
  img->setNativeSize();
  EXPECT_EQ(img->object().sizeDelta(), (Vec2{600, 200}));
  img->object().setSizeDelta({400, 400});
  img->preserveAspect = true;
  Rect r = img->drawRect();
  EXPECT_FLOAT_EQ(r.w, 400);
  EXPECT_FLOAT_EQ(r.h, 400.0f / 3);
  EXPECT_NEAR(r.center().y, img->object().localRect().center().y, 1e-3);
  PixelImage f = frame();  // drawn 400 × 133 in the middle of the frame
  EXPECT_TRUE(isWhite(f.pixel(540, 960 + 60)));
  EXPECT_FALSE(isWhite(f.pixel(540, 960 + 80)));
}

TEST_F(RenderTest, TextWrapsInsideItsRectAndFollowsItsAlignment) {
  Object* o = engine.scene().createRect("note", canvasObj, {400, 600});  // x 340..740, y 660..1260
  Text* t = o->addComponent<Text>();
  t->text = "a few words that cannot fit on one line";
  t->fontSize = 50;
  t->setColor({1, 0, 0, 1});
  const Text::Rendered& r = t->rendered();
  ASSERT_TRUE(r.fill);
  EXPECT_LE(r.fill->width(), 400);
  EXPECT_GT(r.fill->height(), 3 * 50);
  // Columns of red on either side of the rectangle show where the block sits.
  auto redColumns = [&](const PixelImage& f, int x0, int x1) { return share(f, x0, 660, x1, 1260, isRed); };
  t->alignment = TextAlign::UpperLeft;
  PixelImage f = frame();
  EXPECT_GT(redColumns(f, 340, 380), 0.0);
  EXPECT_EQ(share(f, 340, 1000, 740, 1260, isRed), 0.0);  // top aligned: the bottom stays empty
  EXPECT_EQ(redColumns(f, 0, 338) + redColumns(f, 742, 1080), 0.0);
  t->alignment = TextAlign::LowerRight;
  f = frame();
  EXPECT_GT(redColumns(f, 700, 740), 0.0);
  EXPECT_EQ(share(f, 340, 660, 740, 900, isRed), 0.0);
  t->wrap = false;
  EXPECT_GT(t->rendered().fill->width(), 400);
}

TEST_F(RenderTest, QuarterTurnedPicturesAreDrawnTurned) {
  // A picture 2 × 1 units, red on its left half, blue on its right, turned by quarter turns (and
  // just off one): where its left half lands says how it was drawn. The software renderer blits
  // upright rectangles; a quarter-turned one must not be blitted as if it were upright.
  struct Case {
    float deg;
    Vec2 redAt, blueAt;  // image points, y down
  };
  auto* sr = sprite("s", "Default", 0);
  sr->setSprite(halves(384, 192));
  for (const Case c : {Case{0, {540 - 120, 960}, {540 + 120, 960}}, {90, {540, 960 + 120}, {540, 960 - 120}},
                       {180, {540 + 120, 960}, {540 - 120, 960}}, {270, {540, 960 - 120}, {540, 960 + 120}},
                       {-90, {540, 960 - 120}, {540, 960 + 120}}, {90.5f, {540, 960 + 120}, {540, 960 - 120}}}) {
    SCOPED_TRACE(c.deg);
    for (Vec2 at : {Vec2{0, 0}, Vec2{0.3f, -0.7f}, Vec2{-1.1f, 2.05f}}) {
      SCOPED_TRACE(testing::Message() << "at " << at.x << "," << at.y);
      sr->object().setPosition(at);
      sr->object().setRotation(c.deg);
      PixelImage f = frame();
      const Vec2 shift{at.x * 192, -at.y * 192};
      EXPECT_TRUE(isRed(f.pixel(int(c.redAt.x + shift.x), int(c.redAt.y + shift.y))));
      EXPECT_TRUE(isBlue(f.pixel(int(c.blueAt.x + shift.x), int(c.blueAt.y + shift.y))));
      // Turned a quarter, it is 1 unit wide: 150 px beside its middle lies outside it.
      if (std::fmod(std::fabs(c.deg), 180.0f) > 45) {
        EXPECT_FALSE(isRed(f.pixel(int(540 + 150 + shift.x), int(960 + shift.y))) ||
                     isBlue(f.pixel(int(540 + 150 + shift.x), int(960 + shift.y))));
      }
    }
  }
}
