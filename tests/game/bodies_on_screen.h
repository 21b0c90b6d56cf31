// For physics levels: a seeded storm of random presses and drags through the real input, aimed at
// the level's bodies or anywhere, and the check a player cares about afterwards: every body of the
// level is still on the screen, where a finger can reach it (no body lost off screen for good).
//
//   struct Balls : InterfaceLevelFixture {};
//   TEST_F(Balls, NoBallLeavesTheScreen) {
//     ... enter the level ...
//     everyfix::testing::throwBodiesAbout(*this, /*seed*/ 7, /*seconds*/ 20);
//     EXPECT_EQ(everyfix::testing::bodiesOffScreen(level()->object()), std::vector<std::string>{});
//   }
#pragma once

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "engine/camera.h"
#include "engine/physics.h"
#include "engine/screen.h"
#include "interface_level_fixture.h"

namespace everyfix::testing {

/// The paths of the active bodies under `root` whose position lies outside the camera's view
/// (the reference screen, x ±2.8125, y ±5 world units), less `margin` world units on every side.
inline std::vector<std::string> bodiesOffScreen(const ef::Object& root, float margin = 0) {
  const ef::Camera* cam = ef::Camera::main();
  const float halfH = (cam ? cam->orthographicSize : 5.0f) - margin;
  const float halfW = 5.0f * 1080.0f / 1920.0f - margin;
  const ef::Vec2 c = cam ? cam->object().position() : ef::Vec2{};
  std::vector<std::string> out;
  for (ef::Rigidbody* rb : root.getComponentsInChildren<ef::Rigidbody>()) {
    const ef::Vec2 p = rb->position() - c;
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || std::fabs(p.x) > halfW || std::fabs(p.y) > halfH)
      out.push_back(rb->object().path());
  }
  return out;
}

/// `seconds` of random finger play: a press on a random body of the level (or, one time in four,
/// anywhere), a drag to a random point of the screen at a random pace (some of them flicks), a
/// release, now and then a pause. Image points, as a player's finger lands.
inline void throwBodiesAbout(InterfaceLevelFixture& f, unsigned seed, double seconds) {
  std::mt19937 gen(seed);
  auto uni = [&gen](float a, float b) { return std::uniform_real_distribution<float>(a, b)(gen); };
  auto pointOfWorld = [](ef::Vec2 w) {
    const ef::Camera* cam = ef::Camera::main();
    return ef::screenToImage(cam ? cam->worldToScreen(w) : w);
  };
  double played = 0;
  while (played < seconds) {
    ef::Object* root = f.level() ? &f.level()->object() : nullptr;
    if (!root) return;
    std::vector<ef::Rigidbody*> bodies = root->getComponentsInChildren<ef::Rigidbody>();
    ef::Vec2 from{uni(0, 1080), uni(0, 1920)};
    if (!bodies.empty() && uni(0, 1) < 0.75f)
      from = pointOfWorld(bodies[static_cast<size_t>(uni(0, static_cast<float>(bodies.size()) - 0.01f))]->position());
    const ef::Vec2 to{uni(0, 1080), uni(0, 1920)};
    const double pace = uni(0, 1) < 0.3f ? uni(0.05f, 0.12f) : uni(0.2f, 0.8f);
    f.fingerDown(from);
    f.fingerTo(to, pace);
    f.fingerUp();
    const double rest = uni(0, 1) < 0.3f ? uni(0.3f, 1.5f) : 0.05;
    f.seconds(rest);
    played += pace + rest + 2.0 / 64;
  }
}

}  // namespace everyfix::testing
