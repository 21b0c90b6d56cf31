// A cut piece: cut once, its picture and drawing order on an interface element or a sprite, the
// straight travel and its landing at the exact end, and a row that is done only once every piece
// has landed (not when the last one is cut).
#include <gtest/gtest.h>

#include <vector>

#include "engine/camera.h"
#include "engine/cut_piece.h"
#include "engine/engine.h"
#include "engine/tween.h"

using namespace ef;

namespace {

struct Pieces : ::testing::Test {
  Engine engine;
  Scene& scene = engine.scene();
  SpriteHandle whole = picture(4, 4, "whole");
  SpriteHandle cutPicture = picture(4, 2, "cut");

  static SpriteHandle picture(int w, int h, const char* name) {
    PixelImage img{w, h, std::vector<uint8_t>(static_cast<size_t>(w * h * 4), 255)};
    return makeSprite(std::move(img), name);
  }

  Object* screen = nullptr;

  Pieces() { engine.addSystem(std::make_unique<TweenSystem>()); }
  void seconds(double s) {
    for (int i = 0, n = static_cast<int>(s * 64 + 0.5); i < n; ++i) engine.frame(1.0 / 64);
  }
  /// A slice with a canvas of its own, on a screen canvas as a level's interface elements are.
  CutPiece* interfacePiece(Vec2 at) {
    if (!screen) {
      screen = scene.createRect("screen", nullptr, {1080, 1920});
      screen->addComponent<Canvas>();
    }
    Object* o = scene.createRect("slice", screen, {100, 80});
    o->addComponent<Canvas>()->overrideSorting = true;
    o->getComponent<Canvas>()->sortingOrder = -3;
    o->addComponent<Image>()->sprite = whole;
    o->setPosition(at);
    return o->addComponent<CutPiece>();
  }
  CutPiece* spritePiece(Vec2 at) {
    Object* o = scene.create("chunk");
    o->addComponent<SpriteRenderer>()->setSprite(whole);
    o->setPosition(at);
    return o->addComponent<CutPiece>();
  }
};

}  // namespace

TEST_F(Pieces, ACutShowsTheCutPictureLiftsThePieceAndTakesItStraightToItsSpotOnce) {
  for (bool onInterface : {true, false}) {
    SCOPED_TRACE(onInterface ? "interface element" : "sprite");
    CutPiece* p = onInterface ? interfacePiece({0, 0}) : spritePiece({0, 0});
    int landings = 0;
    p->Landed.subscribe([&] { ++landings; });
    EXPECT_TRUE(p->cutTo({-2, -1}, 0.5, cutPicture, 7));
    EXPECT_TRUE(p->isCut());
    EXPECT_FALSE(p->landed());
    EXPECT_EQ(p->drawOrder(), 7);
    const SpriteHandle shown = onInterface ? p->object().getComponent<Image>()->sprite
                                           : p->object().getComponent<SpriteRenderer>()->sprite;
    EXPECT_EQ(shown, cutPicture);
    EXPECT_FALSE(p->cutTo({5, 5}, 0.1, whole, 1)) << "a piece is cut once";
    EXPECT_EQ(p->drawOrder(), 7);

    seconds(0.25);  // half way, on the straight line (linear)
    EXPECT_NEAR(p->object().position().x, -1, 1e-3f);
    EXPECT_NEAR(p->object().position().y, -0.5f, 1e-3f);
    EXPECT_FALSE(p->landed());
    seconds(0.25);
    EXPECT_TRUE(p->landed());
    EXPECT_NEAR((p->object().position() - Vec2{-2, -1}).length(), 0, 1e-5f);
    seconds(1);
    EXPECT_EQ(landings, 1);
    scene.destroyImmediate(&p->object());
  }
}

TEST_F(Pieces, ARowIsDoneOnlyWhenEveryPieceHasLandedNotWhenTheLastIsCut) {
  std::vector<CutPiece*> row{interfacePiece({0, 0}), interfacePiece({0, 0.2f}), interfacePiece({0, 0.4f})};
  EXPECT_FALSE(CutPiece::allLanded(row));
  EXPECT_FALSE(CutPiece::allLanded(std::vector<CutPiece*>{})) << "an empty row is not a finished one";
  row[0]->cutTo({-1, 0}, 1.0, nullptr, 0);
  seconds(0.5);
  row[1]->cutTo({-1, 0}, 1.0, nullptr, 1);
  row[2]->cutTo({-1, 0}, 1.0, nullptr, 2);  // all three cut
  EXPECT_EQ(row[2]->object().getComponent<Image>()->sprite, whole) << "no cut picture given: it keeps its own";
  EXPECT_FALSE(CutPiece::allLanded(row));
  seconds(0.5);  // the first one is down, the others still slide
  EXPECT_TRUE(row[0]->landed());
  EXPECT_FALSE(CutPiece::allLanded(row));
  seconds(0.5);
  EXPECT_TRUE(CutPiece::allLanded(row));
  row.push_back(nullptr);
  EXPECT_FALSE(CutPiece::allLanded(row)) << "a missing piece never lands";
}
