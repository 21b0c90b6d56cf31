// The stroke: one strike per arrival at the band's end, a finger pushed past the end counting as
// on it, the rearm mark or the band's other end, a release that rearms, a band moved by the rearm
// (the next stroke's ends), the high end of an x stroke from a scene file, and a knife in an
// interface rectangle whose read-back position misses the end marker by rounding.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/scene_file.h"
#include "engine/screen.h"
#include "engine/stroke_drag.h"

using namespace ef;

namespace {

PointerEvent at(Vec2 world) {
  Vec2 screen{world.x * kPixelsPerUnit + kRefWidth / 2.0f, world.y * kPixelsPerUnit + kRefHeight / 2.0f};
  return PointerEvent{screen, world, {}, nullptr};
}

struct Stroke : ::testing::Test {
  Engine engine;
  Scene& scene = engine.scene();
  int strikes = 0, rearms = 0;

  /// A knife at rest at y 2, a board at y 0: a y stroke banded 0..2, placed under the finger.
  StrokeDrag* knife(Object* rearmAt = nullptr) {
    Object* o = scene.create("knife");
    o->setPosition({0, 2});
    auto* d = o->addComponent<StrokeDrag>();
    d->DragSpeed = 1;
    d->axis = DragAxis::YOnly;
    d->clampY = true;
    d->clampMin = {0, 0};
    d->clampMax = {0, 2};
    d->rearmObject = rearmAt;
    d->is_allowed_to_return = false;
    d->Struck.subscribe([this] { ++strikes; });
    d->Rearmed.subscribe([this] { ++rearms; });
    return d;
  }
  /// The finger's heights, one drag step each, from a press at the knife.
  static void stroke(StrokeDrag& d, const std::vector<float>& ys) {
    d.onPointerDown(at(d.object().position()));
    for (float y : ys) d.onPointerDrag(at({0.3f, y}));
  }
};

}  // namespace

TEST_F(Stroke, StrikesOncePerArrivalAndOnlyAfterComingBackToTheMark) {
  Object* mark = scene.create("lifted");
  mark->setPosition({0, 1.5f});
  const struct { const char* name; bool withMark; std::vector<float> ys; int strikes, rearms; bool armedAfter; } cases[] = {
      {"down onto the board", true, {1, 0}, 1, 0, false},
      {"a finger pushed past the board", true, {1, -0.7f}, 1, 0, false},
      {"a hair above the board", true, {1, 0.01f}, 0, 0, true},
      {"held on the board", true, {0, 0, -1, 0, -0.2f}, 1, 0, false},
      {"chopping below the mark", true, {0, 1.2f, 0, 1.49f, -1}, 1, 0, false},
      {"lifted to the mark between", true, {0, 1.5f, 0}, 2, 1, false},
      {"lifted past the top between", true, {-1, 9, -1, 9, -1}, 3, 2, false},
      {"no mark: the top is the mark", false, {0, 1.9f, 0}, 1, 0, false},
      {"no mark, back at the top", false, {0, 2, 0, 5}, 2, 2, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    strikes = rearms = 0;
    StrokeDrag* d = knife(c.withMark ? mark : nullptr);
    stroke(*d, c.ys);
    EXPECT_EQ(strikes, c.strikes);
    EXPECT_EQ(rearms, c.rearms);
    EXPECT_EQ(d->armed, c.armedAfter);
    EXPECT_FLOAT_EQ(d->object().position().x, 0) << "it never moves sideways";
    scene.destroyImmediate(&d->object());
  }
}

TEST_F(Stroke, AReleaseRearmsItWhereverItIsLetGo) {
  StrokeDrag* d = knife();
  stroke(*d, {0});
  d->onPointerUp(at({0, 0}));  // let go on the board
  EXPECT_TRUE(d->armed);
  EXPECT_EQ(rearms, 0) << "a release is no rearming step";
  stroke(*d, {0});
  EXPECT_EQ(strikes, 2);

  d->rearmOnRelease = false;
  d->onPointerUp(at({0, 0}));
  stroke(*d, {0});
  EXPECT_EQ(strikes, 2) << "spent strokes stay spent without the release rule";
}

TEST_F(Stroke, TheRearmMayMoveTheBandToTheNextStrokesEnds) {
  // Each stroke starts 0.5 higher: the rearm hands over the next band, whose ends count.
  StrokeDrag* d = knife();
  d->Rearmed.subscribe([d] {
    d->clampMin.y += 0.5f;
    d->clampMax.y += 0.5f;
  });
  stroke(*d, {-3, 9, -3, 9, -3});
  EXPECT_EQ(strikes, 3);
  EXPECT_FLOAT_EQ(d->object().position().y, 1.0f) << "on the third band's bottom";
  EXPECT_FLOAT_EQ(d->strikeBound(), 1.0f);
  EXPECT_FLOAT_EQ(d->rearmBound(), 3.0f);
}

TEST_F(Stroke, AnXStrokeStrikesAtTheHighEndAsTheSceneFileSays) {
  const char* json = R"({"objects": [
    {"name": "Handle", "position": [-1, 0], "components": [
      {"type": "StrokeDrag", "fields": {"axis": "XOnly", "DragSpeed": 1, "clampX": true,
        "clampMinObject": "Left", "clampMaxObject": "Right", "strikeAt": "High", "rearmObject": "Back"}}]},
    {"name": "Left", "position": [-1, 0]},
    {"name": "Right", "position": [1, 0]},
    {"name": "Back", "position": [-0.5, 0]}]})";
  loadScene(scene, SceneFile::parse(json, "pump"), ".");
  auto* d = scene.find("Handle")->getComponent<StrokeDrag>();
  ASSERT_NE(d, nullptr);
  d->Struck.subscribe([this] { ++strikes; });
  d->onPointerDown(at({-1, 0}));
  for (float x : {0.0f, 3.0f, 0.0f, -0.4f, 1.0f, -0.5f, 2.0f}) d->onPointerDrag(at({x, 0.7f}));
  EXPECT_EQ(strikes, 2);
  EXPECT_FLOAT_EQ(d->object().position().x, 1.0f);
  EXPECT_FLOAT_EQ(d->object().position().y, 0.0f);
}

TEST_F(Stroke, AKnifeInAnInterfaceRectangleStrikesWhereTheRoundedPositionMissesTheMarker) {
  // A canvas-like parent (1/192 scale, off centre): the knife's position read back after it is
  // put on the board marker need not equal the marker's. The strike never looks at it.
  Object* canvas = scene.create("canvas");
  canvas->setPosition({0.37f, -1.13f});
  canvas->setLocalScale({1.0f / kPixelsPerUnit, 1.0f / kPixelsPerUnit});
  int misses = 0;
  for (int i = 0; i < 40; ++i) {
    SCOPED_TRACE(i);
    Object* board = scene.create("board", canvas);
    board->setLocalPosition({0, -431.7f + 13.1f * i});
    Object* rest = scene.create("rest", canvas);
    rest->setLocalPosition({0, 600.3f});
    strikes = 0;
    StrokeDrag* d = knife();
    d->object().setParent(canvas, false);
    d->object().setPosition(rest->position());
    d->clampMinObject = board;
    d->clampMaxObject = rest;
    stroke(*d, {-4});  // well past the board
    if (d->object().position().y != board->position().y) ++misses;
    EXPECT_EQ(strikes, 1);
    for (Object* o : {board, rest, &d->object()}) scene.destroyImmediate(o);
  }
  EXPECT_GT(misses, 0) << "the fixture shows the rounding an equality with the marker trips on";
}
