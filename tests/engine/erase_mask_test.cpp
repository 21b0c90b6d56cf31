// Erase masks: what counts towards the fraction, sweeping and instant fill, the running counter
// against a recount, picture swaps, automatic erasing under a followed object, and the painted
// copy reaching the screen once a frame.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/erase_mask.h"
#include "engine/platform.h"
#include "engine/render.h"

using namespace ef;

namespace {

// `w`×`h` pixels of one colour and alpha; `ppu` pixels per world unit.
SpriteHandle picture(int w, int h, uint8_t alpha = 255, float ppu = 32, uint8_t red = 200) {
  PixelImage img{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 4)};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = img.pixel(x, y);
      p[0] = red, p[1] = 120, p[2] = 60, p[3] = alpha;
    }
  return makeSprite(std::move(img), "dirt", ppu);
}

// World-space box of what the object draws.
Rect worldBox(const Object& o) {
  Rect b;
  if (auto* sr = o.getComponent<SpriteRenderer>()) b = sr->localBounds();
  else b = o.getComponent<Image>()->drawRect();
  Vec2 a = o.transformPoint(b.min()), c = o.transformPoint(b.max());
  return rectFromMinMax({std::min(a.x, c.x), std::min(a.y, c.y)}, {std::max(a.x, c.x), std::max(a.y, c.y)});
}

// Back-and-forth strokes `brush` apart over the whole box, a brush beyond each edge.
void sweep(EraseMask& m, Rect box) {
  float r = m.brushRadius;
  for (float y = box.y - r * 0.5f; y <= box.y + box.h + r * 0.5f; y += r)
    m.eraseStroke({box.x - r, y}, {box.x + box.w + r, y});
}

class EraseMaskTest : public ::testing::Test {
 protected:
  Object* dirt(SpriteHandle sp, Vec2 pos = {}, Vec2 scale = {1, 1}) {
    Object* o = engine.scene().create("Dirt");
    o->setPosition(pos);
    o->setLocalScale(scale);
    o->addComponent<SpriteRenderer>()->setSprite(std::move(sp));
    return o;
  }
  Engine engine;
};

}  // namespace

TEST_F(EraseMaskTest, SweepingEveryKindOfTargetNearlyClearsItAndTheFillMakesItExactlyOne) {
  // A world sprite, a scaled and turned one, and an interface image on a canvas.
  struct Case { const char* name; Vec2 scale; float rotation; bool image; };
  const Case cases[] = {{"sprite", {1, 1}, 0, false}, {"scaled turned sprite", {2, 0.5f}, 30, false},
                        {"interface image", {1, 1}, 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Object* o;
    if (c.image) {
      Object* canvas = engine.scene().create("Canvas");
      canvas->addComponent<Canvas>();
      o = engine.scene().createRect("Board", canvas, {400, 200});
      o->addComponent<Image>()->sprite = picture(80, 40);
    } else {
      o = dirt(picture(80, 40), {1, -1}, c.scale);
      o->setLocalRotation(c.rotation);
    }
    auto* m = o->addComponent<EraseMask>();
    m->brushRadius = 0.2f;
    std::vector<float> reports;
    m->onProgress.subscribe([&](float f) { reports.push_back(f); });
    EXPECT_EQ(m->fraction(), 0.0f);
    EXPECT_GT(m->countedCells(), 0);

    // The turned sprite's box is its bounding box, so the sweep covers it too.
    sweep(*m, worldBox(*o));
    EXPECT_GE(m->fraction(), 0.95f);
    ASSERT_FALSE(reports.empty());
    EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end()));
    EXPECT_EQ(reports.back(), m->fraction());

    m->fillInstantly();
    EXPECT_EQ(m->fraction(), 1.0f);
    EXPECT_EQ(reports.back(), 1.0f);
    size_t n = reports.size();
    m->fillInstantly();  // no change, no report
    EXPECT_EQ(reports.size(), n);

    m->reset();
    EXPECT_EQ(m->fraction(), 0.0f);
    EXPECT_EQ(reports.back(), 0.0f);
    engine.scene().destroy(o);
    engine.scene().flushDestroyed();
  }
}

TEST_F(EraseMaskTest, OnlyPixelsVisibleAtTheStartCount) {
  // Three bands of 20 px: clear, faint (alpha below the threshold), opaque.
  PixelImage img{60, 20, std::vector<uint8_t>(60 * 20 * 4, 255)};
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 40; ++x) img.pixel(x, y)[3] = x < 20 ? 0 : 20;  // 20/255 < 0.1
  Object* o = dirt(makeSprite(std::move(img), "bands", 20));  // 3 × 1 world units, x -1.5..1.5
  auto* m = o->addComponent<EraseMask>();
  m->brushRadius = 0.2f;
  int reports = 0;
  m->onProgress.subscribe([&](float) { ++reports; });

  sweep(*m, {-1.5f, -0.5f, 1.6f, 1.0f});  // the clear and the faint bands (the brush stops at x 0.5)
  EXPECT_EQ(m->erasedCells(), 0);
  EXPECT_EQ(reports, 0);
  sweep(*m, {0.75f, -0.5f, 0.75f, 1.0f});  // the opaque band
  EXPECT_GE(m->fraction(), 0.95f);
}

TEST_F(EraseMaskTest, RunningCountMatchesARecountAndStampsVisitOnlyCellsUnderTheBrush) {
  Object* o = dirt(picture(48, 40, 255, 16));  // 3 × 2.5 world units
  // A hole in the middle that never counts.
  auto sp = o->getComponent<SpriteRenderer>()->sprite;
  PixelImage img = sp->texture->pixels();
  for (int y = 15; y < 25; ++y)
    for (int x = 18; x < 30; ++x) img.pixel(x, y)[3] = 0;
  o->getComponent<SpriteRenderer>()->setSprite(makeSprite(std::move(img), "holed", 16));
  auto* m = o->addComponent<EraseMask>();
  m->brushRadius = 0.3f;
  m->brushSoftness = 0.5f;

  std::mt19937 rng(7);
  std::uniform_real_distribution<float> ux(-1.8f, 1.8f), uy(-1.5f, 1.5f);
  for (int i = 0; i < 25; ++i) {
    m->eraseAt({ux(rng), uy(rng)});
    int counted = 0, erased = 0;
    for (int y = 0; y < m->gridHeight(); ++y)
      for (int x = 0; x < m->gridWidth(); ++x) {
        counted += m->cellCounts(x, y);
        erased += m->cellCounts(x, y) && m->cellErased(x, y);
      }
    ASSERT_EQ(counted, m->countedCells());
    ASSERT_EQ(erased, m->erasedCells()) << "after stamp " << i;
    ASSERT_FLOAT_EQ(m->fraction(), float(erased) / counted);
  }
  // What is counted as erased is what the player sees erased: at least half gone at the cell.
  const PixelImage& shown = o->getComponent<SpriteRenderer>()->sprite->texture->pixels();
  for (int y = 0; y < m->gridHeight(); ++y)
    for (int x = 0; x < m->gridWidth(); ++x)
      if (m->cellErased(x, y)) {
        EXPECT_LE(shown.pixel(x, y)[3], 128) << x << "," << y;
      }

  // A big picture: one stamp looks at the cells under the brush, not the whole grid.
  Object* big = dirt(picture(1024, 1024, 255, 192), {10, 0});
  auto* bm = big->addComponent<EraseMask>();
  bm->brushRadius = 0.2f;
  bm->eraseAt({10, 0});
  EXPECT_EQ(bm->gridWidth(), 256);
  EXPECT_GT(bm->erasedCells(), 0);
  EXPECT_LT(bm->cellsVisited(), 256u * 256u / 50);
}

TEST_F(EraseMaskTest, SwappingThePictureRebuildsTheMaskFromIt) {
  Object* o = dirt(picture(40, 40));
  auto* sr = o->getComponent<SpriteRenderer>();
  auto* m = o->addComponent<EraseMask>();
  m->eraseAt({0, 0});
  ASSERT_GT(m->fraction(), 0.0f);
  std::vector<float> reports;
  m->onProgress.subscribe([&](float f) { reports.push_back(f); });

  // The level shows another design: wider, and only its top half is dirt.
  PixelImage img{80, 40, std::vector<uint8_t>(80 * 40 * 4, 255)};
  for (int y = 20; y < 40; ++y)
    for (int x = 0; x < 80; ++x) img.pixel(x, y)[3] = 0;
  SpriteHandle next = makeSprite(std::move(img), "design 2", 32);
  sr->setSprite(next);
  engine.frame(1.0 / 60);
  EXPECT_EQ(m->sourceSprite(), next);
  EXPECT_EQ(m->fraction(), 0.0f);
  EXPECT_EQ(reports, std::vector<float>{0.0f});
  EXPECT_EQ(m->gridWidth(), 80);
  EXPECT_EQ(m->countedCells(), 80 * 20);
  // The object shows an untouched copy of the new picture, never the level's own sprite.
  ASSERT_NE(sr->sprite, next);
  EXPECT_EQ(sr->sprite->texture->pixels().rgba, next->texture->pixels().rgba);
  m->eraseAt({0, 0.3f});
  EXPECT_EQ(next->texture->pixels().rgba[(10 * 80 + 40) * 4 + 3], 255);

  // Giving the same picture again (a level resetting its design) starts over as well.
  sr->setSprite(next);
  m->eraseAt({5, 5});  // off the picture: nothing but the swap happens
  EXPECT_EQ(m->fraction(), 0.0f);
}

TEST_F(EraseMaskTest, ErasesUnderTheFollowedObjectOnlyWhileInputIsOn) {
  Object* o = dirt(picture(160, 32));  // 5 × 1 world units, x -2.5..2.5
  auto* m = o->addComponent<EraseMask>();
  m->brushRadius = 0.25f;
  Object* tool = engine.scene().create("Nozzle");
  m->follow = tool;
  tool->setPosition({-2, 0});
  engine.frame(1.0 / 60);
  EXPECT_EQ(m->fraction(), 0.0f);  // input off

  m->setInputEnabled(true);
  engine.frame(1.0 / 60);
  float first = m->fraction();
  EXPECT_GT(first, 0.0f);
  tool->setPosition({2, 0});  // one long jump: the stroke between must be erased too
  engine.frame(1.0 / 60);
  const PixelImage& shown = o->getComponent<SpriteRenderer>()->sprite->texture->pixels();
  EXPECT_EQ(shown.pixel(80, 16)[3], 0);  // the middle, passed over inside one frame
  float across = m->fraction();
  EXPECT_GT(across, first * 4);

  m->setInputEnabled(false);
  tool->setPosition({0, 0.45f});
  engine.frame(1.0 / 60);
  EXPECT_EQ(m->fraction(), across);
  // Switched on again elsewhere, it does not draw a line from where it stopped.
  tool->setPosition({-2, 0.45f});
  m->setInputEnabled(true);
  engine.frame(1.0 / 60);
  EXPECT_EQ(shown.pixel(80, 2)[3], 255);
}

TEST(EraseMaskDrawing, PaintedCopyIsUploadedOnceAFrameAndOnlyWhenChanged) {
  Engine engine;
  auto platform = createPlatform({.headless = true});
  ASSERT_NE(platform, nullptr);
  auto* rs = engine.addSystem(std::make_unique<RenderSystem>(engine, platform.get()));
  Object* cam = engine.scene().create("Main Camera");
  cam->setTag("MainCamera");
  cam->addComponent<Camera>()->backgroundColor = Color::black();
  Object* o = engine.scene().create("Dirt");
  o->addComponent<SpriteRenderer>()->setSprite(picture(192, 192, 255, 96, 255));  // 2 × 2 units
  auto* m = o->addComponent<EraseMask>();
  m->brushRadius = 0.4f;

  PixelImage img;
  ASSERT_TRUE(rs->captureFrame(img));
  auto red = [&](int x, int y) { return img.pixel(x, y)[0]; };
  EXPECT_GT(red(540, 960), 200);

  // Drawn the way the window draws, frame after frame on one renderer.
  rs->setDrawEnabled(true);
  rs->redraw();
  engine.frame(1.0 / 60);
  const Texture& tex = *o->getComponent<SpriteRenderer>()->sprite->texture;
  int uploads = tex.uploads();
  EXPECT_FALSE(rs->frameChanged());

  for (Vec2 p : {Vec2{0, 0}, Vec2{0.1f, 0}, Vec2{0.2f, 0}}) m->eraseAt(p);
  rs->buildDrawList();
  EXPECT_TRUE(rs->frameChanged());  // the window redraws a painted picture
  engine.frame(1.0 / 60);
  EXPECT_EQ(tex.uploads(), uploads + 1) << "three edits, one upload";
  engine.frame(1.0 / 60);
  EXPECT_EQ(tex.uploads(), uploads + 1);  // nothing new erased, nothing sent

  ASSERT_TRUE(rs->captureFrame(img));
  EXPECT_LT(red(540, 960), 40);   // erased: the black background shows
  EXPECT_GT(red(540, 800), 200);  // 0.83 units up: outside the brush
}
