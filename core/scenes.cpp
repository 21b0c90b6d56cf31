#include "core/scenes.h"

#include <filesystem>
#include <string>
#include <vector>

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/render.h"
#include "engine/scene_file.h"

namespace everyfix {

namespace {

std::filesystem::path assetPath(const std::string& rel) { return std::filesystem::path(EVERYFIX_ASSET_DIR) / rel; }

// A scene made of several files, loaded in order: later files may refer to objects of earlier
// ones by path. A file that is not there yet is skipped with a log line.
void registerComposedScene(ef::Engine& engine, const std::string& name, std::vector<std::string> files) {
  engine.registerScene(name, [files](ef::Scene& scene) {
    for (const std::string& f : files) {
      auto path = assetPath(f);
      if (!std::filesystem::exists(path)) {
        ef::logLine("Scene part missing: " + f);
        continue;
      }
      ef::loadSceneFile(scene, path, std::filesystem::path(EVERYFIX_ASSET_DIR));
    }
  });
}

// Menu scenes that are not built yet: a calm screen that names the scene, so flows that lead
// there can be tested. The menus replace these.
void registerInterimScene(ef::Engine& engine, const std::string& name) {
  if (engine.hasScene(name)) return;
  engine.registerScene(name, [name](ef::Scene& s) {
    ef::Object* cam = s.create("Main Camera");
    cam->setTag("MainCamera");
    cam->addComponent<ef::Camera>()->backgroundColor = ef::Color::hex(0xf6e7cf);
    ef::Object* canvas = s.createRect("Canvas", nullptr, {1080, 1920});
    canvas->addComponent<ef::Canvas>();
    ef::Object* title = s.createRect("title", canvas, {900, 200});
    auto* t = title->addComponent<ef::Text>();
    t->text = name;
    t->fontSize = 72;
    t->setColor(ef::Color::hex(0x3b2a33));
  });
}

}  // namespace

void registerGameScenes(ef::Engine& engine) {
  registerComposedScene(engine, "Splash", {"assets/scenes/splash.json"});
  registerComposedScene(engine, "MainMenu", {"assets/scenes/main_menu.json"});
  registerComposedScene(engine, "Levels", {"assets/scenes/levels_ui.json", "assets/scenes/levels_flow.json"});
  for (const char* n : {"LevelSelection", "O_LevelSelection"}) registerInterimScene(engine, n);
}

}  // namespace everyfix
