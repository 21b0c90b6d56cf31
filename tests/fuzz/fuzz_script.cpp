// Fuzz target: a test script, parsed and played by the driver on an engine with one scene. The
// harness bounds the frames one input may play (the language allows a day of them), so every
// input ends quickly; only the driver's own errors may stop a script.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/driver.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/scene.h"

namespace {
struct Budget : ef::ScriptError {
  Budget() : ef::ScriptError("frame budget of the fuzz input spent") {}
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static ef::Engine* engine = [] {
    ef::Engine::setLogSink([](const std::string&) {});
    auto* e = new ef::Engine();
    e->registerScene("Menu", [](ef::Scene& s) {
      s.create("Button")->setPosition({1, 1});
      s.create("Canvas");
    });
    e->loadSceneNow("Menu");
    return e;
  }();
  static ef::InputSystem* input = engine->addSystem(std::make_unique<ef::InputSystem>());
  int frames = 0;
  ef::ScriptDriver::Hooks hooks;
  hooks.step = [&] {
    if (++frames > 2000) throw Budget();
    engine->frame(30.0);  // long frames: a day of script time is under 3000 of them
    return 30.0;
  };
  ef::ScriptDriver driver(*engine, *input, hooks);
  driver.out = [](const std::string&) {};
  driver.runText(std::string(reinterpret_cast<const char*>(data), size), "fuzz.play");
  return 0;
}
