// everyfix_bake_hints OUT: draws the hint picture of every level into OUT, which the game reads
// before its own cache. Run by the build whenever a level or a picture changes, so no player
// waits for a hint picture to be drawn the first time a level opens.
//
// OUT is emptied first: pictures of levels since edited do not pile up.
#include <cstdio>
#include <filesystem>
#include <string>

#include "core/hint_picture.h"
#include "core/level_registry.h"
#include "engine/app.h"
#include "engine/engine.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: everyfix_bake_hints OUT\n");
    return 2;
  }
  const fs::path out = argv[1];
  std::error_code ec;
  fs::remove_all(out, ec);
  fs::create_directories(out, ec);
  if (ec) {
    std::fprintf(stderr, "everyfix_bake_hints: cannot make %s: %s\n", out.c_str(), ec.message().c_str());
    return 1;
  }
  ef::Engine::setLogSink([](const std::string& line) { std::fprintf(stderr, "everyfix_bake_hints: %s\n", line.c_str()); });

  // A headless shell installs the picture loaders the levels' templates draw with.
  ef::AppOptions options;
  options.headless = true;
  options.dataDir = (out / ".scratch").string();
  int drawn = 0, failed = 0;
  {
    ef::App app(options);
    if (!app.init()) {
      std::fprintf(stderr, "everyfix_bake_hints: the headless platform did not start\n");
      return 1;
    }
    everyfix::HintPictures::setBakedDir("");  // draw them all, whatever an older folder holds
    everyfix::HintPictures::setCacheDir(out.string());
    for (const std::string& name : everyfix::LevelRegistry::instance().names()) {
      const everyfix::LevelInfo* info = everyfix::LevelRegistry::instance().find(name);
      if (!info || !fs::exists(fs::path(EVERYFIX_ASSET_DIR) / info->templatePath())) continue;
      if (everyfix::HintPictures::pathFor(*info).empty()) {
        std::fprintf(stderr, "everyfix_bake_hints: no picture for %s\n", name.c_str());
        ++failed;
      } else {
        ++drawn;
      }
    }
  }
  fs::remove_all(out / ".scratch", ec);
  ef::Engine::setLogSink(nullptr);
  std::printf("everyfix_bake_hints: %d hint pictures drawn into %s\n", drawn, out.c_str());
  // A level without a picture plays on (the hint shows none); only a bake that drew nothing fails.
  return drawn == 0 && failed > 0 ? 1 : 0;
}
