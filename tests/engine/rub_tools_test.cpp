// The rubbing tool and the rub watch: a mask that takes input from an accepted press to any
// release, a mask swapped in mid-stroke, and "rubbing" as touching a named surface while moving,
// which reads as still once a smoothed drag's steps are under the epsilon.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/engine.h"
#include "engine/erase_tool.h"
#include "engine/physics.h"
#include "engine/render.h"
#include "engine/rub_watch.h"
#include "engine/screen.h"

using namespace ef;

namespace {

PointerEvent at(Vec2 world) {
  Vec2 screen{world.x * kPixelsPerUnit + kRefWidth / 2.0f, world.y * kPixelsPerUnit + kRefHeight / 2.0f};
  return PointerEvent{screen, world, {}, nullptr};
}

SpriteHandle solid(int w, int h) {
  PixelImage img{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 4, 255)};
  return makeSprite(std::move(img), "mud", 32);
}

struct RubTools : ::testing::Test {
  Engine engine;
  PhysicsSystem* phys = engine.addSystem(std::make_unique<PhysicsSystem>());
  Scene& scene = engine.scene();

  EraseMask* mask(const char* name, Vec2 pos) {
    Object* o = scene.create(name);
    o->setPosition(pos);
    o->addComponent<SpriteRenderer>()->setSprite(solid(64, 64));  // 2 × 2 units
    return o->addComponent<EraseMask>();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.frame(Clock::kFixedDeltaTime);
  }
};

// Forwards a trigger's hooks to a rub watch and looks once a frame.
struct Rubber : Component {
  RubWatch watch{"plate"};
  bool rubbing = false;
  void onTriggerEnter(Collider& c) override { watch.enter(c); }
  void onTriggerStay(Collider& c) override { watch.stay(c); }
  void onTriggerExit(Collider& c) override { watch.exit(c); }
  void update() override { rubbing = watch.look(object()); }
};

}  // namespace

TEST_F(RubTools, TheMaskTakesInputFromAnAcceptedPressToAnyRelease) {
  EraseMask* m = mask("Dirt", {});
  Object* o = scene.create("Sponge");
  auto* tool = o->addComponent<EraseTool>();
  tool->_scratchCard = m;
  frames(1);

  struct Case { bool dragable; bool lockMidStroke; bool onAfterPress; };
  for (Case c : {Case{true, false, true}, {false, false, false}, {true, true, true}}) {
    tool->is_dragable = c.dragable;
    tool->onPointerDown(at({0, 0}));
    EXPECT_EQ(m->inputEnabled(), c.onAfterPress);
    if (c.lockMidStroke) tool->is_dragable = false;
    tool->onPointerUp(at({0, 0}));
    EXPECT_FALSE(m->inputEnabled()) << "every release ends the erasing";
    tool->is_dragable = true;
  }
  // Switched off mid-stroke.
  tool->onPointerDown(at({0, 0}));
  tool->setEnabled(false);
  EXPECT_FALSE(m->inputEnabled());
  tool->setEnabled(true);
  tool->onPointerUp(at({0, 0}));
}

TEST_F(RubTools, AMaskSwappedInMidStrokeTakesTheStrokeOver) {
  EraseMask* a = mask("A", {-3, 0});
  EraseMask* b = mask("B", {3, 0});
  auto* tool = scene.create("Nozzle")->addComponent<EraseTool>();
  tool->_scratchCard = a;
  frames(1);
  tool->setMask(b);  // not held: nothing switches on
  EXPECT_FALSE(b->inputEnabled());
  tool->onPointerDown(at({0, 0}));
  ASSERT_TRUE(b->inputEnabled());
  tool->setMask(a);
  EXPECT_FALSE(b->inputEnabled());
  EXPECT_TRUE(a->inputEnabled());
  tool->onPointerUp(at({0, 0}));
  EXPECT_FALSE(a->inputEnabled());
  tool->setMask(nullptr);
  tool->onPointerDown(at({0, 0}));  // no mask: the tool only drags
  EXPECT_TRUE(tool->isDragging());
  tool->onPointerUp(at({0, 0}));
}

TEST_F(RubTools, RubbingIsTouchingTheNamedSurfaceWhileMoving) {
  for (const char* name : {"plate", "plate"}) {
    Object* s = scene.create(name);
    s->addComponent<BoxCollider>()->setSize({2, 2});
    s->getComponent<BoxCollider>()->setTrigger(true);
  }
  scene.find("plate")->setPosition({-0.5f, 0});
  scene.find("plate#1")->setPosition({1.0f, 0});  // two parts of one surface, overlapping
  Object* other = scene.create("table");
  other->addComponent<BoxCollider>()->setSize({20, 20});
  Object* sponge = scene.create("Sponge");
  sponge->setPosition({-5, 0});
  auto* c = sponge->addComponent<CircleCollider>();
  c->setRadius(0.1f);
  c->setTrigger(true);
  auto* rub = sponge->addComponent<Rubber>();
  frames(2);

  struct Step { float x; bool touching; bool rubbing; const char* what; };
  // Each step places the sponge and plays two frames (the trigger pass runs in the first; the
  // look of the second compares with the first).
  const Step steps[] = {
      {-5.0f, false, false, "on the table only: another name"},
      {-4.0f, false, false, "moving, but not on the surface"},
      {-1.0f, true, false, "arrived on the first part (the look after the move sees it still)"},
      {0.4f, true, false, "on both parts"},
      {1.8f, true, false, "left the first part, still on the second"},
      {5.0f, false, false, "off both"},
  };
  for (const Step& st : steps) {
    SCOPED_TRACE(st.what);
    sponge->setPosition({st.x, 0});
    frames(1);
    EXPECT_EQ(rub->watch.touching(), st.touching);
    frames(1);
    EXPECT_EQ(rub->rubbing, st.rubbing);
  }
  // Moving on the surface is rubbing, frame by frame; a still frame is not.
  sponge->setPosition({0.3f, 0});
  frames(2);
  for (float x : {0.31f, 0.35f, 0.45f}) {
    sponge->setPosition({x, 0});
    frames(1);
    EXPECT_TRUE(rub->rubbing) << x;
  }
  frames(1);
  EXPECT_FALSE(rub->rubbing) << "a frame without a move";
  // A smoothed approach (a tenth of the gap a frame) keeps writing moves; it reads as still once
  // a step is under the epsilon, not once nothing writes any more.
  int rubbed = 0, stillAfter = -1;
  for (int i = 0; i < 400; ++i) {
    Vec2 p = sponge->position();
    sponge->setPosition(p + (Vec2{0.9f, 0} - p) * 0.1f);
    const float step = (sponge->position() - p).length();
    frames(1);
    if (rub->rubbing) ++rubbed;
    if (!rub->rubbing && stillAfter < 0) {
      stillAfter = i;
      EXPECT_LE(step, MoveWatch::kPositionEpsilon * 1.01f);
    }
  }
  EXPECT_GT(rubbed, 30);
  EXPECT_GT(stillAfter, 30);
  EXPECT_LT(stillAfter, 100);
  rub->watch.clear();
  EXPECT_FALSE(rub->watch.touching());
}
