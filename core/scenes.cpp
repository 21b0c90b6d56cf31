#include "core/scenes.h"

#include <filesystem>
#include <string>
#include <vector>

#include "engine/asset_path.h"
#include "engine/engine.h"
#include "engine/scene_file.h"

namespace everyfix {

namespace {

std::filesystem::path assetPath(const std::string& rel) { return ef::assetRoot() / rel; }

// A scene made of several files, loaded in order: later files may refer to objects of earlier
// ones by path. A file that is not there yet is skipped with a log line.
void registerComposedScene(ef::Engine& engine, const std::string& name, std::vector<std::string> files) {
  engine.registerScene(name, [files](ef::Scene& scene) {
    for (const std::string& f : files) {
      auto path = assetPath(f);
      if (!std::filesystem::exists(path)) {
        ef::logWarning("Scene part missing: " + f);
        continue;
      }
      ef::loadSceneFile(scene, path, ef::assetRoot());
    }
  });
}

}  // namespace

void registerGameScenes(ef::Engine& engine) {
  registerComposedScene(engine, "Splash", {"assets/scenes/splash.json"});
  registerComposedScene(engine, "MainMenu", {"assets/scenes/main_menu.json"});
  registerComposedScene(engine, "Levels", {"assets/scenes/levels_ui.json", "assets/scenes/levels_flow.json"});
  registerComposedScene(engine, "LevelSelection", {"assets/scenes/levels_ui.json", "assets/scenes/level_selection.json"});
  registerComposedScene(engine, "O_LevelSelection", {"assets/scenes/levels_ui.json", "assets/scenes/o_level_selection.json"});
}

}  // namespace everyfix
