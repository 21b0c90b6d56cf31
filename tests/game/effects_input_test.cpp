// Effects that answer the pointer: the tap burst and the paint-and-erase drag tool.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/game_manager.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/erase_mask.h"
#include "engine/input.h"
#include "engine/particles.h"
#include "engine/render.h"
#include "engine/screen.h"
#include "presentation/effects/paint_drag.h"
#include "presentation/effects/tap_particles.h"

using namespace everyfix;
using ef::PlatformEvent;
using ef::Vec2;

namespace {

// A plain 64×64 picture, 2×2 world units.
ef::SpriteHandle dirtPicture() {
  // 64 pixels at 32 per unit give the 2 units a side. Every byte is 255, so each pixel starts
  // opaque white.
  ef::PixelImage img{64, 64, std::vector<uint8_t>(64 * 64 * 4, 255)};
  return ef::makeSprite(std::move(img), "dirt", 32);
}

// Sends pointer events through the real input system, with the interface and collider lookups
// replaced by the two pickers set in the constructor. Events are only queued by push(); press,
// moveTo and release each run one frame so that the effect has reacted before the test looks.
struct PointerEffects : ::testing::Test {
  ef::Engine engine;
  ef::InputSystem* input = engine.addSystem(std::make_unique<ef::InputSystem>());
  std::vector<ef::Object*> pickable;  // objects hit within half a unit of their position

  // The game manager outlives a single test, so it is reset here and again in the destructor;
  // otherwise a pause set by one test would carry over into the next.
  PointerEffects() {
    GameManager::ResetForNewRun();
    ef::Object* cam = engine.scene().create("Main Camera");
    cam->setTag("MainCamera");
    cam->addComponent<ef::Camera>();
    // Reports no interface hit, so a press is never taken by the interface before it reaches the
    // objects.
    input->setInterfacePicker([](Vec2, std::vector<ef::Object*>&) {});
    // Hits are a square test around each position, given in list order. A press at (0.2, -3.1) is
    // (-0.2, 0.1) away from a sponge at (0, -3), so it hits. The list holds raw pointers: take an
    // object out before destroying it.
    input->setColliderPicker([this](Vec2 w, std::vector<ef::Object*>& out) {
      for (ef::Object* o : pickable) {
        Vec2 d = o->position() - w;
        if (std::abs(d.x) <= 0.5f && std::abs(d.y) <= 0.5f) out.push_back(o);
      }
    });
  }
  ~PointerEffects() override { GameManager::ResetForNewRun(); }

  // World (0, 0) maps to the middle of the reference screen. The camera is not consulted, so the
  // mapping holds only while the camera stays where the constructor leaves it.
  static Vec2 img(Vec2 world) {
    return ef::screenToImage({world.x * ef::kPixelsPerUnit + ef::kRefWidth / 2.0f,
                              world.y * ef::kPixelsPerUnit + ef::kRefHeight / 2.0f});
  }
  void push(PlatformEvent::Type t, Vec2 world) { input->push({t, img(world)}); }
  void press(Vec2 w) { push(PlatformEvent::Type::PointerDown, w); frames(1); }
  void moveTo(Vec2 w) { push(PlatformEvent::Type::PointerMove, w); frames(1); }
  void release(Vec2 w) { push(PlatformEvent::Type::PointerUp, w); frames(1); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.frame(1.0 / 64);
  }
};

// The tolerance absorbs the rounding of a position that travels from world to image pixels and
// back.
void expectNear(Vec2 a, Vec2 b, const char* what) {
  EXPECT_NEAR(a.x, b.x, 1e-3) << what;
  EXPECT_NEAR(a.y, b.y, 1e-3) << what;
}

}  // namespace

TEST_F(PointerEffects, TapBurstFollowsEveryPressAndStaysPutWhilePaused) {
  ef::Object* fx = engine.scene().create("TapFx");
  auto* burst = engine.scene().create("Burst", fx)->addComponent<ef::ParticleSystem>();
  // Without this the burst could be emitting before any press, and the checks below would prove
  // nothing.
  burst->settings().playOnAwake = false;
  auto* tap = fx->addComponent<TapParticles>();
  tap->particle = burst;
  frames(1);
  EXPECT_FALSE(burst->isEmitting());

  press({1, 2});
  expectNear(fx->position(), {1, 2}, "first press");
  EXPECT_TRUE(burst->isEmitting());
  frames(20);  // held: no new presses, the burst runs on from where it began
  const float cycleBefore = burst->time();
  expectNear(fx->position(), {1, 2}, "while held");
  release({1, 2});

  press({-1.5f, -3});
  expectNear(fx->position(), {-1.5f, -3}, "second press");
  // One frame into the new cycle the time must be below the value saved after 20 held frames; a
  // burst that merely ran on would be past it.
  EXPECT_LT(burst->time(), cycleBefore);  // started over
  EXPECT_TRUE(burst->isEmitting());
  release({-1.5f, -3});

  // Stopped first, so that emission after the paused press could only come from that press.
  burst->stop();
  GameManager::Instance().isPaused = true;
  press({2, 4});
  expectNear(fx->position(), {-1.5f, -3}, "paused press");
  EXPECT_FALSE(burst->isEmitting());
  release({2, 4});

  GameManager::Instance().isPaused = false;
  press({0.5f, 0.5f});
  expectNear(fx->position(), {0.5f, 0.5f}, "after the pause");
  EXPECT_TRUE(burst->isEmitting());
}

// The particle field is left unset here, so a press has to move the object without touching a
// burst.
TEST_F(PointerEffects, TapBurstWithoutParticlesStillMoves) {
  ef::Object* fx = engine.scene().create("TapFx");
  fx->addComponent<TapParticles>();
  press({-2, 1});
  expectNear(fx->position(), {-2, 1}, "press");
}

// The members are created after the base class, so the engine and its scene already exist when
// these initialisers run.
struct PaintTool : PointerEffects {
  ef::Object* dirt = engine.scene().create("Dirt");
  ef::EraseMask* mask = nullptr;
  ef::Object* sponge = engine.scene().create("Sponge");
  PaintDrag* tool = nullptr;
  int downs = 0, moves = 0, ups = 0;

  PaintTool() {
    dirt->setPosition({0, 2});
    dirt->addComponent<ef::SpriteRenderer>()->setSprite(dirtPicture());
    mask = dirt->addComponent<ef::EraseMask>();
    sponge->setPosition({0, -3});
    tool = sponge->addComponent<PaintDrag>();
    tool->_scratchCard = mask;
    tool->DragSpeed = 0.5f;
    tool->ActionDownEvent.subscribe([this] { ++downs; });
    tool->ActionMoveEvent.subscribe([this] { ++moves; });
    tool->ActionUpEvent.subscribe([this] { ++ups; });
    // Only the sponge can be hit; the dirt is rubbed by the held stroke, not by being pressed.
    pickable.push_back(sponge);
    frames(1);
  }
  // Sweeps the held pointer over the dirt from left to right.
  void rub(float y) {
    // Nine moves of one frame each. The bound sits just above 1 so the last step, x = 1, is kept.
    for (float x = -1; x <= 1.001f; x += 0.25f) moveTo({x, y});
  }
};

TEST_F(PaintTool, MaskTakesInputFromThePressToTheRelease) {
  // Pressed off centre on purpose: (0, -3) minus (0.2, -3.1) gives the offset (-0.2, 0.1), which a
  // centred press would hide.
  press({0.2f, -3.1f});
  EXPECT_TRUE(tool->isDragging());
  EXPECT_TRUE(mask->inputEnabled());
  EXPECT_EQ(downs, 1);
  expectNear(tool->offset, {-0.2f, 0.1f}, "object − pointer, kept for the whole stroke");

  rub(2);
  frames(20);  // held still at (1, 2): the sponge closes in on pointer + offset
  expectNear(sponge->position(), {0.8f, 2.1f}, "follows the pointer");
  const float rubbed = mask->fraction();
  EXPECT_GT(rubbed, 0.1f);
  // Nine frames of rubbing and 20 of holding make the 29.
  EXPECT_GE(moves, 29);  // a move notification every held frame

  release({1, 2});
  EXPECT_FALSE(mask->inputEnabled());
  EXPECT_EQ(ups, 1);
  // Checked one frame after the release, so the return is a jump and not a glide at DragSpeed.
  expectNear(sponge->position(), {0, -3}, "returns to its rest place");
  frames(5);
  EXPECT_EQ(mask->fraction(), rubbed);  // nothing erased once let go
}

TEST_F(PaintTool, LockedToolNeverSwitchesTheMaskOnAndAnyReleaseSwitchesItOff) {
  tool->is_dragable = false;
  press({0, -3});
  EXPECT_FALSE(mask->inputEnabled());
  rub(2);
  EXPECT_EQ(mask->fraction(), 0.0f);
  EXPECT_EQ(downs, 0);
  release({0, 2});

  // Locked mid-stroke: the release still ends the erasing.
  tool->is_dragable = true;
  // The locked attempt must have left the sponge at rest, or this press would miss it.
  press({0, -3});
  EXPECT_TRUE(mask->inputEnabled());
  tool->is_dragable = false;
  release({0, -3});
  EXPECT_FALSE(mask->inputEnabled());
}

TEST_F(PaintTool, ToolSwitchedOffMidStrokeStopsTheMaskAndAMissingMaskIsFine) {
  press({0, -3});
  EXPECT_TRUE(mask->inputEnabled());
  tool->setEnabled(false);
  // No frame runs in between, so the mask has to be switched off within setEnabled itself.
  EXPECT_FALSE(mask->inputEnabled());
  release({0, -3});

  tool->setEnabled(true);
  // From here on the fixture's own mask and dirt pointers are dangling and must not be used.
  engine.scene().destroy(dirt);  // the mask goes; the tool only drags
  frames(1);
  press({0, -3});
  EXPECT_TRUE(tool->isDragging());
  moveTo({1, -3});
  release({1, -3});
  expectNear(sponge->position(), {0, -3}, "back at rest");
}
