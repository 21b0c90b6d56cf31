// Page flips: releasing past halfway finishes the turn and notifies once, short of it the page
// falls back; every direction; locked and finished pages; the moving point; and the fold as drawn.
#include <gtest/gtest.h>

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/page_flip.h"
#include "engine/platform.h"
#include "engine/render.h"
#include "engine/tween.h"

using namespace ef;

namespace {

SpriteHandle plain(Color c) {
  PixelImage img{8, 8, std::vector<uint8_t>(8 * 8 * 4)};
  for (int i = 0; i < 64; ++i) {
    uint8_t* p = &img.rgba[i * 4];
    p[0] = uint8_t(c.r * 255), p[1] = uint8_t(c.g * 255), p[2] = uint8_t(c.b * 255), p[3] = 255;
  }
  return makeSprite(std::move(img), "plain");
}

class PageFlipTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Object* cam = engine.scene().create("Main Camera");
    cam->setTag("MainCamera");
    cam->addComponent<Camera>()->backgroundColor = Color::black();
    canvas = engine.scene().create("Canvas");
    canvas->addComponent<Canvas>();
    page = engine.scene().createRect("Page", canvas, {400, 300});  // local x -200..200, y -150..150
    flip = page->addComponent<PageFlip>();
    flip->onFlipped.subscribe([this] { ++flips; });
  }
  PointerEvent at(Vec2 local) {
    PointerEvent e;
    e.worldPosition = page->transformPoint(local);
    e.target = page;
    return e;
  }
  // Press at `from`, drag in a few frames to `to` (local reference pixels), release.
  void drag(Vec2 from, Vec2 to, bool release = true) {
    flip->onPointerDown(at(from));
    for (int i = 1; i <= 5; ++i) {
      flip->onPointerDrag(at(Vec2::lerp(from, to, i / 5.0f)));
      engine.frame(1.0 / 60);
    }
    if (release) flip->onPointerUp(at(to));
  }
  void play(double seconds) {
    for (double t = 0; t < seconds; t += 1.0 / 60) engine.frame(1.0 / 60);
  }

  Engine engine;
  Object* canvas = nullptr;
  Object* page = nullptr;
  PageFlip* flip = nullptr;
  int flips = 0;
};

}  // namespace

TEST_F(PageFlipTest, PastHalfwayFinishesShortOfItFallsBackInEveryDirection) {
  // Press next to the corner of the starting edge; move across by a share of twice the page's
  // length (the corner's whole travel): 0.4 of it stays short of halfway, 0.6 goes past.
  struct Case { FlipDirection dir; Vec2 press; Vec2 unit; float length; };
  const Case cases[] = {{FlipDirection::RightToLeft, {190, -140}, {-1, 0}, 400},
                        {FlipDirection::LeftToRight, {-190, 140}, {1, 0}, 400},
                        {FlipDirection::TopToBottom, {190, 140}, {0, -1}, 300},
                        {FlipDirection::BottomToTop, {-190, -140}, {0, 1}, 300}};
  for (const Case& c : cases) {
    for (float share : {0.4f, 0.6f}) {
      SCOPED_TRACE(testing::Message() << "direction " << int(c.dir) << ", share " << share);
      flip->resetPage();
      flips = 0;
      flip->direction = c.dir;
      drag(c.press, c.press + c.unit * (2 * c.length * share), false);
      EXPECT_NEAR(flip->progress(), share, 0.01f);
      EXPECT_TRUE(flip->dragging());
      flip->onPointerUp(at({}));
      EXPECT_TRUE(flip->settling());
      play(0.5);
      bool past = share > 0.5f;
      EXPECT_EQ(flip->progress(), past ? 1.0f : 0.0f);
      EXPECT_EQ(flip->flipped(), past);
      EXPECT_EQ(flips, past ? 1 : 0);
      EXPECT_FALSE(flip->settling());
    }
  }
}

TEST_F(PageFlipTest, NotifiesOnceAndAFinishedOrLockedPageStaysPut) {
  flip->interactable = false;
  drag({190, -140}, {-300, -140});
  play(0.5);
  EXPECT_EQ(flip->progress(), 0.0f);  // locked: the press was not taken
  EXPECT_EQ(flips, 0);

  flip->interactable = true;
  drag({190, -140}, {-300, -140});
  play(0.5);
  ASSERT_TRUE(flip->flipped());
  EXPECT_EQ(flips, 1);
  // Still interactable, but a turned page cannot be dragged back, and flipping again is quiet.
  drag({-190, -140}, {190, -140});
  flip->flip();
  play(0.5);
  EXPECT_EQ(flip->progress(), 1.0f);
  EXPECT_EQ(flips, 1);

  // Let go while the page is still finishing: one notification, at the end.
  flip->resetPage();
  EXPECT_EQ(flip->progress(), 0.0f);
  flip->flip();
  flip->flip();
  EXPECT_EQ(flips, 1);
  play(0.5);
  EXPECT_EQ(flips, 2);
}

TEST_F(PageFlipTest, MovingPointFollowsTheCornerAndRestsWhenThePageDoes) {
  Object* mp = flip->movingPoint.get();
  ASSERT_NE(mp, nullptr);
  EXPECT_EQ(mp->parent(), page);
  EXPECT_EQ(mp->localPosition(), (Vec2{200, -150}));  // the corner a right-to-left turn takes
  drag({190, -140}, {0, -140}, false);
  EXPECT_EQ(mp->localPosition(), flip->corner());
  EXPECT_NEAR(flip->corner().x, 10, 0.01f);  // the finger's offset to the corner is kept
  // The finger holds still: the point does not move (a level stops its page sound on that).
  uint64_t v = mp->transformVersion();
  for (int i = 0; i < 3; ++i) {
    flip->onPointerDrag(at({0, -140}));
    engine.frame(1.0 / 60);
  }
  EXPECT_EQ(mp->transformVersion(), v);
  // The corner cannot leave the page's reach of the hinge.
  flip->onPointerDrag(at({-900, -140}));
  EXPECT_NEAR(Vec2::distance(flip->corner(), {-200, -150}), 400, 0.5f);
}

TEST_F(PageFlipTest, DrawsTheFrontTheMirroredBackWithItsShadingAndWhatLiesBeneath) {
  auto platform = createPlatform({.headless = true});
  ASSERT_NE(platform, nullptr);
  auto* rs = engine.addSystem(std::make_unique<RenderSystem>(engine, platform.get()));
  flip->front = plain({1, 0, 0, 1});
  flip->back = plain({0, 0, 1, 1});
  // A straight fold: the corner moved 200 px along the bottom edge, so the fold stands at x 100,
  // the raised part covers x 0..100 mirrored, and x 100..200 shows the black background.
  drag({190, -140}, {-10, -140}, false);
  PixelImage img;
  ASSERT_TRUE(rs->captureFrame(img));
  EXPECT_GE(page->drawRank(), 0);
  auto pixel = [&](float lx, float ly) {
    Vec2 w = page->transformPoint({lx, ly});
    Vec2 s = Camera::main()->worldToScreen(w);
    Vec2 i = screenToImage(s);
    return img.pixel(int(i.x), int(i.y));
  };
  const uint8_t* front = pixel(-100, 0);
  EXPECT_GT(front[0], 200);
  EXPECT_LT(front[2], 40);
  const uint8_t* nearFold = pixel(90, 0);
  const uint8_t* farEdge = pixel(5, 0);
  EXPECT_GT(farEdge[2], 200);
  EXPECT_LT(farEdge[0], 40);
  EXPECT_LT(nearFold[2] + 20, farEdge[2]);  // darker at the fold
  const uint8_t* beneath = pixel(160, 0);
  EXPECT_LT(beneath[0] + beneath[1] + beneath[2], 30);
  // The fold moves: the list's fingerprint changes, so the window redraws.
  rs->buildDrawList();
  EXPECT_FALSE(rs->frameChanged());
  flip->onPointerDrag(at({-50, -140}));
  rs->buildDrawList();
  EXPECT_TRUE(rs->frameChanged());
}
