// The level fixture for levels played with a dragged tool (a spray gun, a torch, a sponge, an
// iron): physics and the real input path (a finger pressed, moved frame by frame, lifted, picked
// by colliders as the game picks), and the checks such levels share: how many frames a smoothed
// drag's tail lasts, and solid stand-in pictures for erase masks (unit tests draw no art).
//
//   struct Torch : ToolLevelFixture {};
//   TEST_F(Torch, ...) {
//     play("FireTool", Arrangement::simple);
//     pressAt(tool->object().position());
//     moveFinger({0, 1}, 30);           // 30 frames, one move each
//     int tail = framesUntilStill(tool->object());
//   }
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/erase_mask.h"
#include "engine/input.h"
#include "engine/move_watch.h"
#include "engine/physics.h"
#include "engine/render.h"
#include "level_fixture.h"

namespace everyfix::testing {

struct ToolLevelFixture : LevelFixture {
  ef::InputSystem* input = nullptr;
  ef::Vec2 finger{};  ///< world units

  ToolLevelFixture() {
    engine->addSystem(std::make_unique<ef::PhysicsSystem>());
    input = engine->addSystem(std::make_unique<ef::InputSystem>());
    input->setInterfacePicker([](ef::Vec2, std::vector<ef::Object*>&) {});
    input->setColliderPicker([this](ef::Vec2 world, std::vector<ef::Object*>& out) {
      if (auto* physics = engine->system<ef::PhysicsSystem>())
        for (ef::Collider* c : physics->collidersAtPoint(world)) out.push_back(c->gameObject());
    });
  }

  /// Screen points (reference pixels, y down) of a world point: the camera's half-height is 5.
  static ef::Vec2 screenOf(ef::Vec2 world) { return {540 + world.x * 192, 960 - world.y * 192}; }
  void push(ef::PlatformEvent::Type t) { input->push({t, screenOf(finger)}); }
  void pressAt(ef::Vec2 world) {
    finger = world;
    push(ef::PlatformEvent::Type::PointerDown);
    frames(1);
  }
  /// Moves the finger to `world` in `n` even steps, one a frame.
  void moveFinger(ef::Vec2 world, int n) {
    const ef::Vec2 from = finger;
    for (int i = 1; i <= n; ++i) {
      finger = from + (world - from) * (static_cast<float>(i) / n);
      push(ef::PlatformEvent::Type::PointerMove);
      frames(1);
    }
  }
  void releaseFinger() {
    push(ef::PlatformEvent::Type::PointerUp);
    frames(1);
  }

  /// Frames played until `o` moved no more than the move watch's epsilon in one frame (the tail of
  /// a smoothed drag after the finger stopped); -1 when it never settles.
  int framesUntilStill(const ef::Object& o) {
    for (int n = 1; n < 600; ++n) {
      const ef::Vec2 before = o.position();
      frames(1);
      if ((o.position() - before).length() <= ef::MoveWatch::kPositionEpsilon) return n;
    }
    return -1;
  }

  /// Gives `mask` a solid picture of `w` × `h` reference pixels (what the level's art would be), so
  /// what it counts is where the art is.
  static void solidPicture(ef::EraseMask& mask, int w, int h) {
    ef::PixelImage img{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 4, 255)};
    mask.setSprite(ef::makeSprite(std::move(img), "solid", 192));
  }
  /// Whether the cell of `mask` under world point `p` is rubbed away (false off the picture).
  static bool erasedAt(ef::EraseMask& m, ef::Vec2 p) {
    auto* sr = m.object().getComponent<ef::SpriteRenderer>();
    if (!sr || m.gridWidth() == 0) return false;
    const ef::Rect b = sr->localBounds();
    const ef::Vec2 local = m.object().inverseTransformPoint(p);
    const int cx = static_cast<int>((local.x - b.x) / b.w * m.gridWidth());
    const int cy = static_cast<int>((b.y + b.h - local.y) / b.h * m.gridHeight());
    if (cx < 0 || cy < 0 || cx >= m.gridWidth() || cy >= m.gridHeight()) return false;
    return m.cellErased(cx, cy);
  }
  /// A vibration loop is running.
  static bool buzzing() { return MyVibrator::instance && MyVibrator::instance->isVibContinued; }
  ef::PlayLog& sounds() { return engine->system<ef::AudioSystem>()->playLog(); }
};

}  // namespace everyfix::testing
