// Fuzz target: a scene or template file as the loader meets it, parsed and built into a scene of
// an engine with the game's systems, then a few frames. Any error must be a SceneFileError.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/animator.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/particles.h"
#include "engine/physics.h"
#include "engine/scene.h"
#include "engine/scene_file.h"
#include "engine/tween.h"

namespace {
ef::Engine& engine() {
  static ef::Engine* e = [] {
    ef::Engine::setLogSink([](const std::string&) {});
    auto* en = new ef::Engine();
    en->addSystem(std::make_unique<ef::PhysicsSystem>());
    en->addSystem(std::make_unique<ef::TweenSystem>());
    en->addSystem(std::make_unique<ef::AnimatorSystem>());
    en->addSystem(std::make_unique<ef::ParticleSimulation>());
    ef::AudioSettings audio;
    audio.output = ef::AudioOutput::None;
    en->addSystem(std::make_unique<ef::AudioSystem>(audio));
    return en;
  }();
  return *e;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ef::Engine& e = engine();
  std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    ef::SceneFile file = ef::SceneFile::parse(text, "fuzz.json");
    ef::loadScene(e.scene(), file, "/nonexistent/everyfix-fuzz");
    for (int i = 0; i < 3; ++i) e.frame(1.0 / 60);
  } catch (const ef::SceneFileError&) {
  }
  for (ef::Object* root : std::vector<ef::Object*>(e.scene().roots().begin(), e.scene().roots().end()))
    e.scene().destroyImmediate(root);
  return 0;
}
