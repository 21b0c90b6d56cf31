// A level built of interface elements, played with a real finger: the level fixture's gameplay
// scene with physics added (triggers on interface rectangles), a headless renderer for the
// interface ray cast and the input system, so a press lands on whatever a player would hit there
// (a key, a sock, the top bar) and drags carry the finger's movement. Points are image points of
// the reference screen (origin top left, y down), as in the solution scripts.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/camera.h"
#include "engine/input.h"
#include "engine/physics.h"
#include "engine/platform.h"
#include "engine/render.h"
#include "engine/screen.h"
#include "level_fixture.h"

namespace everyfix::testing {

struct InterfaceLevelFixture : LevelFixture {
  std::unique_ptr<ef::Platform> platform = ef::createPlatform({.headless = true});
  ef::InputSystem* input = nullptr;
  ef::Vec2 finger{};

  InterfaceLevelFixture() {
    engine->addSystem(std::make_unique<ef::PhysicsSystem>());
    auto* render = engine->addSystem(std::make_unique<ef::RenderSystem>(*engine, platform.get()));
    input = engine->addSystem(std::make_unique<ef::InputSystem>());
    input->setInterfacePicker([render](ef::Vec2 w, std::vector<ef::Object*>& out) { out = render->raycastUI(w); });
    input->setColliderPicker([this](ef::Vec2 w, std::vector<ef::Object*>& out) {
      if (auto* physics = engine->system<ef::PhysicsSystem>())
        for (ef::Collider* c : physics->collidersAtPoint(w)) out.push_back(c->gameObject());
    });
  }

  /// Enters the level by its class name from a selection, in either arrangement.
  template <class L>
  L* enterLevel(const std::string& name, bool simple) {
    return play<L>(name, simple ? Arrangement::simple : Arrangement::scenario);
  }

  /// Where an object's rectangle centre is on screen, in image points.
  static ef::Vec2 pointOf(const ef::Object& o) {
    const ef::Vec2 world = o.transformPoint(o.localRect().center());
    const ef::Camera* cam = ef::Camera::main();
    return ef::screenToImage(cam ? cam->worldToScreen(world) : world);
  }
  ef::Vec2 pointOf(const std::string& path) {
    ef::Object* o = find(path);
    EXPECT_NE(o, nullptr) << path;
    return o ? pointOf(*o) : ef::Vec2{};
  }

  void push(ef::PlatformEvent::Type t) { input->push({t, finger}); }
  void fingerDown(ef::Vec2 p) {
    finger = p;
    push(ef::PlatformEvent::Type::PointerMove);
    push(ef::PlatformEvent::Type::PointerDown);
    frames(1);
  }
  /// Moves the finger in a straight line to `p`, one step a frame, over `secs`.
  void fingerTo(ef::Vec2 p, double secs = 0.4) {
    const ef::Vec2 from = finger;
    const int n = std::max(1, static_cast<int>(secs * 64));
    for (int i = 1; i <= n; ++i) {
      finger = from + (p - from) * (static_cast<float>(i) / n);
      push(ef::PlatformEvent::Type::PointerMove);
      frames(1);
    }
  }
  void fingerUp() {
    push(ef::PlatformEvent::Type::PointerUp);
    frames(1);
  }
  void tapAt(ef::Vec2 p) {
    fingerDown(p);
    fingerUp();
  }
  void tap(const std::string& path) { tapAt(pointOf(path)); }
  void drag(ef::Vec2 from, ef::Vec2 to, double secs = 0.4) {
    fingerDown(from);
    fingerTo(to, secs);
    fingerUp();
  }

  ef::PlayLog& sounds() { return engine->system<ef::AudioSystem>()->playLog(); }
};

}  // namespace everyfix::testing
