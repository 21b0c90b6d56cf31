// everyfix_bake_art ROOT OUT: draws every SVG under ROOT/assets and ROOT/levels at the size the
// game asks for (reference pixels, times the file's data-resolution) into the raster folder OUT,
// which the game reads after its own cache. Run by the build whenever a picture changes, so the
// first start after installing reads pictures instead of drawing them.
//
// Only what changed is drawn: a raster's file name is the hash of its SVG's bytes mixed with the
// rasteriser's version (the art cache's own naming), so a picture whose raster is already in OUT
// is left alone, an edited picture gets a new raster, and rasters no picture names any more
// (edited or removed ones) are deleted afterwards so they do not pile up.
//
// everyfix_bake_art --png SVG SIZE OUT: draws one picture SIZE × SIZE pixels into the PNG file OUT
// (the desktop icons, made at build time from the icon's SVG).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/art.h"
#include "engine/art/raster_file.h"
#include "engine/art/svg.h"
#include "engine/engine.h"
#include "engine/image.h"

namespace fs = std::filesystem;

namespace {

// The names the art library gives a picture's entries in its cache folder: "<key>.info" for the
// header, "<key>_<w>x<h>.px" for a raster, key = hash of the bytes ^ hash of the rasteriser's
// version. Kept in step with engine/art/library.cpp; a bake that finds its fresh raster under
// another name says so (and the tests catch it), rather than redrawing everything on every build.
std::string entryKey(const std::string& bytes) {
  static const uint64_t renderer = [] {
    const std::string v = ef::art::rendererVersion();
    return ef::art::hashBytes(v.data(), v.size());
  }();
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx",
                static_cast<unsigned long long>(ef::art::hashBytes(bytes.data(), bytes.size()) ^ renderer));
  return hex;
}

}  // namespace

// The --png mode: one square picture, for the desktop's icon sizes.
int drawPng(const std::string& svg, const std::string& sizeText, const std::string& out) {
  char* end = nullptr;
  const long size = std::strtol(sizeText.c_str(), &end, 10);
  if (sizeText.empty() || *end != '\0' || size < 1 || size > 4096) {
    std::fprintf(stderr, "everyfix_bake_art: SIZE wants a whole number of pixels from 1 to 4096, not '%s'\n",
                 sizeText.c_str());
    return 2;
  }
  std::string bytes, error;
  if (!ef::art::readFile(svg, bytes) || bytes.empty()) {
    std::fprintf(stderr, "everyfix_bake_art: cannot read %s\n", svg.c_str());
    return 1;
  }
  ef::PixelImage img;
  if (!ef::art::rasteriseSvg(bytes, static_cast<int>(size), static_cast<int>(size), img, error)) {
    std::fprintf(stderr, "everyfix_bake_art: %s: %s\n", svg.c_str(), error.c_str());
    return 1;
  }
  std::error_code ec;
  if (fs::path(out).has_parent_path()) fs::create_directories(fs::path(out).parent_path(), ec);
  return ef::savePng(img, out) ? 0 : 1;
}

int main(int argc, char** argv) {
  if (argc == 5 && std::string(argv[1]) == "--png") return drawPng(argv[2], argv[3], argv[4]);
  if (argc != 3) {
    std::fprintf(stderr, "usage: everyfix_bake_art ROOT OUT\n       everyfix_bake_art --png SVG SIZE OUT\n");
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
  fs::create_directories(out, ec);
  if (ec || !fs::is_directory(out)) {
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
  std::set<std::string> wanted;  // every entry a picture of the tree names
  int kept = 0, misnamed = 0;
  for (const std::string& f : files) {
    std::string bytes;
    if (!ef::art::readFile((root / f).string(), bytes) || bytes.empty()) {
      lib.loadScaled(f, 1.0f);  // logs why, as the game would
      continue;
    }
    const std::string key = entryKey(bytes);
    int w = 0, h = 0;
    std::string why;
    // The size from the picture's header: read from OUT when it was baked before, else parsed.
    if (!lib.scaledSize(f, 1.0f, w, h, why)) {
      lib.loadScaled(f, 1.0f);
      continue;
    }
    const std::string raster = key + "_" + std::to_string(w) + "x" + std::to_string(h) + ".px";
    wanted.insert(key + ".info");
    wanted.insert(raster);
    if (fs::is_regular_file(out / raster, ec)) {
      ++kept;
      continue;
    }
    const int failedBefore = lib.stats().failures;
    lib.loadScaled(f, 1.0f);
    if (lib.stats().failures == failedBefore && !fs::is_regular_file(out / raster, ec)) {
      std::fprintf(stderr, "everyfix_bake_art: %s was drawn but not found as %s: the art cache names its files "
                   "differently now; update entryKey()\n", f.c_str(), raster.c_str());
      ++misnamed;
    }
  }
  ef::Engine::setLogSink(nullptr);

  int removed = 0;
  for (const auto& e : fs::directory_iterator(out, ec))
    if (!wanted.count(e.path().filename().string()) && fs::remove_all(e.path(), ec) > 0) ++removed;
  std::printf("everyfix_bake_art: %d pictures drawn, %d kept, %d old entries removed in %s\n",
              lib.stats().rasterised, kept, removed, out.c_str());
  if (misnamed > 0) return 1;
  // A broken picture is the art's fault, not the build's: the game shows its placeholder.
  return broken > 0 && lib.stats().rasterised == 0 && kept == 0 ? 1 : 0;
}
