// Pointer routing: who takes a press, drag steps after a refused press, release after hiding,
// interface elements blocking what lies beneath, one transition a frame, and the drag idiom.
#include <gtest/gtest.h>

#include "engine/camera.h"
#include "engine/drag.h"
#include "engine/input.h"
#include "engine/screen.h"

using namespace ef;

namespace {

struct Counter : Component {
  int downs = 0, drags = 0, ups = 0, clicks = 0;
  bool refuse = false, ui = false;
  bool plainInterface = false;  // an interface element without a handler (a backdrop, a picture)
  void onPointerDown(const PointerEvent&) override { ++downs; }
  void onPointerDrag(const PointerEvent&) override { ++drags; }
  void onPointerUp(const PointerEvent&) override { ++ups; }
  void onPointerClick(const PointerEvent&) override { ++clicks; }
  bool handlesPointer() const override { return ui; }
};

// A world box for the fake pickers: objects whose box holds the point are hits.
bool isInterface(Object& o) {
  auto* c = o.getComponent<Counter>();
  return c->ui || c->plainInterface;
}
struct Box : Component {
  Rect area;
};

struct Pointer : ::testing::Test {
  Engine engine;
  InputSystem* input = engine.addSystem(std::make_unique<InputSystem>());
  Pointer() {
    Object* cam = engine.scene().create("Main Camera");
    cam->setTag("MainCamera");
    cam->addComponent<Camera>();
    auto picker = [this](bool ui) {
      return [this, ui](Vec2 w, std::vector<Object*>& out) {
        std::vector<Object*> hits;
        for (Box* b : engine.scene().findComponents<Box>())
          if (b->area.contains(w) && (isInterface(b->object()) == ui)) hits.push_back(&b->object());
        std::sort(hits.begin(), hits.end(), [](Object* a, Object* b) { return a->drawRank() > b->drawRank(); });
        out = hits;
      };
    };
    input->setColliderPicker(picker(false));
    input->setInterfacePicker(picker(true));
  }
  Counter* make(const char* name, Rect area, int rank, bool ui = false) {
    Object* o = engine.scene().create(name);
    o->setDrawRank(rank);
    o->addComponent<Box>()->area = area;
    auto* c = o->addComponent<Counter>();
    c->ui = ui;
    return c;
  }
  // World point to the driver's image point.
  static Vec2 img(Vec2 world) {
    return screenToImage({world.x * kPixelsPerUnit + kRefWidth / 2.0f, world.y * kPixelsPerUnit + kRefHeight / 2.0f});
  }
  void push(PlatformEvent::Type t, Vec2 world) { input->push({t, img(world)}); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.frame(1.0 / 60);
  }
};

}  // namespace

TEST_F(Pointer, TopmostColliderTakesThePressAndDragsComeEveryFrame) {
  Counter* low = make("low", {-1, -1, 2, 2}, 1);
  Counter* high = make("high", {-1, -1, 2, 2}, 5);
  push(PlatformEvent::Type::PointerDown, {0, 0});
  frames(4);  // held without moving: a drag step each frame after the press
  push(PlatformEvent::Type::PointerUp, {0, 0});
  frames(1);
  EXPECT_EQ(low->downs, 0);
  EXPECT_EQ(high->downs, 1);
  EXPECT_EQ(high->drags, 3);
  EXPECT_EQ(high->ups, 1);
  EXPECT_EQ(high->clicks, 1);
}

TEST_F(Pointer, ReleaseReachesAnObjectHiddenWhilePressed) {
  Counter* c = make("c", {-1, -1, 2, 2}, 1);
  push(PlatformEvent::Type::PointerDown, {0, 0});
  frames(1);
  c->object().setActive(false);
  frames(2);
  push(PlatformEvent::Type::PointerUp, {0, 0});
  frames(1);
  EXPECT_EQ(c->drags, 0);  // inactive objects get no drag steps
  EXPECT_EQ(c->ups, 1);
  EXPECT_EQ(c->clicks, 0);
}

TEST_F(Pointer, InterfaceHandlerBlocksCollidersBeneathButNotAbove) {
  Counter* button = make("button", {-1, -1, 2, 2}, 10, true);
  Counter* below = make("below", {-1, -1, 2, 2}, 3);
  push(PlatformEvent::Type::PointerDown, {0, 0});
  push(PlatformEvent::Type::PointerUp, {0, 0});
  frames(2);
  EXPECT_EQ(button->downs, 1);
  EXPECT_EQ(below->downs, 0);
  button->object().setDrawRank(1);  // now the collider is drawn above the button
  push(PlatformEvent::Type::PointerDown, {0, 0});
  push(PlatformEvent::Type::PointerUp, {0, 0});
  frames(2);
  EXPECT_EQ(below->downs, 1);
}

TEST_F(Pointer, OnePressOrReleaseAFrameAndPollingSeesEach) {
  make("c", {-1, -1, 2, 2}, 1);
  push(PlatformEvent::Type::PointerDown, {0, 0});
  push(PlatformEvent::Type::PointerUp, {0, 0});
  frames(1);
  EXPECT_TRUE(Input::pointerDown());
  EXPECT_FALSE(Input::pointerUp());
  EXPECT_EQ(Input::touchPhase(), TouchPhase::Began);
  frames(1);
  EXPECT_TRUE(Input::pointerUp());
  EXPECT_EQ(Input::touchPhase(), TouchPhase::Ended);
  frames(1);
  EXPECT_EQ(Input::touchPhase(), TouchPhase::None);
}

TEST_F(Pointer, ScreenWorldRoundTripThroughTheCamera) {
  Camera* cam = Camera::main();
  ASSERT_NE(cam, nullptr);
  cam->object().setPosition({3, -2});
  for (Vec2 s : {Vec2{0, 0}, Vec2{1080, 1920}, Vec2{540, 960}, Vec2{123, 1700}}) {
    Vec2 back = cam->worldToScreen(cam->screenToWorld(s));
    EXPECT_NEAR(back.x, s.x, 1e-3);
    EXPECT_NEAR(back.y, s.y, 1e-3);
  }
  Vec2 centre = cam->screenToWorld({540, 960});
  EXPECT_NEAR(centre.x, 3, 1e-5);
  EXPECT_NEAR(cam->screenToWorld({540, 1920}).y, -2 + 5, 1e-5);  // top edge: half-height 5
}

TEST_F(Pointer, DragIdiomClosesAFractionOfTheGapAndReturns) {
  Counter* c = make("piece", {-1, -1, 2, 2}, 1);
  auto* d = c->object().addComponent<Draggable>();
  d->DragSpeed = 0.5f;
  c->object().setPosition({0, 0});
  push(PlatformEvent::Type::PointerDown, {0.5f, 0});  // offset (-0.5, 0)
  frames(1);
  push(PlatformEvent::Type::PointerMove, {2.5f, 0});  // target x = 2
  frames(1);
  EXPECT_NEAR(c->object().position().x, 1.0f, 1e-3);
  frames(1);
  EXPECT_NEAR(c->object().position().x, 1.5f, 1e-3);
  push(PlatformEvent::Type::PointerUp, {2.5f, 0});
  frames(1);
  EXPECT_EQ(c->object().position(), (Vec2{0, 0}));

  // A refused press (not draggable) still gets drag frames but does not move the object.
  d->is_dragable = false;
  push(PlatformEvent::Type::PointerDown, {0, 0});
  push(PlatformEvent::Type::PointerMove, {2, 0});
  frames(3);
  EXPECT_GT(c->drags, 2);
  EXPECT_EQ(c->object().position(), (Vec2{0, 0}));
}

TEST_F(Pointer, AnyInterfaceElementOnTopBlocksButABodyOnItselfStillTakesPresses) {
  Counter* level = make("levelThing", {-1, -1, 2, 2}, 3);
  Counter* backdrop = make("backdrop", {-3, -3, 6, 6}, 9);
  backdrop->plainInterface = true;  // drawn on top, takes no events itself
  push(PlatformEvent::Type::PointerDown, {0, 0});
  push(PlatformEvent::Type::PointerUp, {0, 0});
  frames(2);
  EXPECT_EQ(level->downs, 0);
  EXPECT_EQ(backdrop->downs, 0);

  // An interface picture that carries its own collider (a pencil on its canvas) is pressed.
  Counter* pencil = make("pencil", {-1, -1, 2, 2}, 12);
  pencil->plainInterface = true;
  Object* body = engine.scene().create("pencilBody", &pencil->object());
  body->addComponent<Box>()->area = {-1, -1, 2, 2};
  auto* bodyCounter = body->addComponent<Counter>();
  body->setDrawRank(-1);  // not drawn itself: it takes its parent's rank
  push(PlatformEvent::Type::PointerDown, {0, 0});
  push(PlatformEvent::Type::PointerUp, {0, 0});
  frames(2);
  EXPECT_EQ(bodyCounter->downs, 1);
}

// A tap is a press and a release at one place: the element pressed is clicked even when it moved
// away under the still finger (a dialogue popping in), unless the finger wandered off or something
// else that takes presses is under it now.
TEST_F(Pointer, ATapClicksWhatItPressedEvenWhenThatMovedAway) {
  Counter* button = make("button", {-1, -1, 2, 2}, 10, true);
  Counter* other = make("other", {4, -1, 2, 2}, 10, true);
  struct Case {
    Vec2 release;
    Vec2 moveTo;  // where the pressed button is when the finger lifts
    int clicks;
  } cases[] = {
      {{0, 0}, {0, 0}, 1},                                          // a plain tap
      {{0, 0}, {3, 0}, 1},                                          // it moved away: still a tap
      {{InputSystem::kTapSlop * 0.8f / kPixelsPerUnit, 0}, {3, 0}, 1},  // a finger that trembled
      {{0, 2.5f}, {3, 0}, 0},                                       // the finger left: no click
      {{4.5f, 0}, {-9, 0}, 0},                                      // released on another button
  };
  for (const Case& c : cases) {
    button->object().getComponent<Box>()->area = {-1, -1, 2, 2};
    const int before = button->clicks;
    push(PlatformEvent::Type::PointerDown, {0, 0});
    frames(1);
    button->object().getComponent<Box>()->area = {c.moveTo.x - 1, c.moveTo.y - 1, 2, 2};
    frames(3);
    push(PlatformEvent::Type::PointerUp, c.release);
    frames(1);
    EXPECT_EQ(button->clicks - before, c.clicks) << "release at " << c.release.x << "," << c.release.y;
  }
  EXPECT_EQ(other->clicks, 0);
}
