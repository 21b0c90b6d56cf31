// everyfix_bake_art ROOT OUT: draws every SVG under ROOT/assets and ROOT/levels at the size the
// game asks for (reference pixels, times the file's data-resolution) into the raster folder OUT,
// which the game reads after its own cache. Run by the build whenever a picture changes, so the
// first start after installing reads pictures instead of drawing them.
//
// OUT is emptied first: rasters of pictures since edited or removed do not pile up.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/art.h"
#include "engine/engine.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: everyfix_bake_art ROOT OUT\n");
    return 2;
  }
  const fs::path root = argv[1], out = argv[2];
  std::vector<std::string> files;
  for (const char* folder : {"assets", "levels"}) {
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root / folder, ec); !ec && it != fs::end(it); it.increment(ec))
      if (it->is_regular_file() && it->path().extension() == ".svg")
        files.push_back(fs::relative(it->path(), root).generic_string());
  }
  std::error_code ec;
  fs::remove_all(out, ec);
  fs::create_directories(out, ec);
  if (ec) {
    std::fprintf(stderr, "everyfix_bake_art: cannot make %s: %s\n", out.c_str(), ec.message().c_str());
    return 1;
  }

  int broken = 0;
  ef::Engine::setLogSink([&broken](const std::string& line) {
    ++broken;
    std::fprintf(stderr, "everyfix_bake_art: %s\n", line.c_str());
  });
  ef::ArtLibraryDef def;
  def.assetRoot = root.string();
  def.cacheDir = out.string();
  def.memoryCache = false;
  ef::ArtLibrary lib(def);
  for (const std::string& f : files) lib.loadScaled(f, 1.0f);
  ef::Engine::setLogSink(nullptr);
  std::printf("everyfix_bake_art: %d pictures drawn into %s\n", lib.stats().rasterised, out.c_str());
  // A broken picture is the art's fault, not the build's: the game shows its placeholder.
  return broken > 0 && lib.stats().rasterised == 0 ? 1 : 0;
}
