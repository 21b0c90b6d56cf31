/*
 * Keeps one process-wide set of data folders and works out which set fits the running executable.
 * At start-up the executable's folder goes to locateData, whose result takes effect only once it
 * is passed to useData. Until then, the root getters return the paths compiled into the build.
 */
#include "engine/asset_path.h"

#include <SDL.h>

#include <system_error>

namespace ef {

namespace {
// An empty path means "not set", and its getter then falls back to the build's folder.
struct Roots {
  std::filesystem::path assets, bakedArt, bakedHints;
};
Roots& roots() {
  static Roots r;
  return r;
}

bool holdsData(const std::filesystem::path& dir) {
  std::error_code ec;
  // The error_code overload makes a missing or unreadable folder read as false instead of
  // throwing.
  return std::filesystem::is_regular_file(dir / "assets" / "settings.json", ec);
}

// Whether `dir` lies inside `folder` (both made absolute and normal first).
bool inside(const std::filesystem::path& dir, const std::filesystem::path& folder) {
  std::error_code ec;
  const auto d = std::filesystem::weakly_canonical(dir, ec);
  const auto f = std::filesystem::weakly_canonical(folder, ec);
  // Compares whole path components, so /a/build2 is not inside /a/build, as a text prefix test
  // would claim. The folder itself counts as inside.
  auto [fi, di] = std::mismatch(f.begin(), f.end(), d.begin(), d.end());
  return fi == f.end();
}
}  // namespace

std::filesystem::path assetRoot() {
  return roots().assets.empty() ? std::filesystem::path(EVERYFIX_ASSET_DIR) : roots().assets;
}
void setAssetRoot(std::filesystem::path dir) { roots().assets = std::move(dir); }
std::filesystem::path assetPath(const std::filesystem::path& path) {
  return path.is_absolute() ? path : assetRoot() / path;
}
std::filesystem::path bakedArtRoot() {
  return roots().bakedArt.empty() ? std::filesystem::path(EVERYFIX_BAKED_ART_DIR) : roots().bakedArt;
}
std::filesystem::path bakedHintsRoot() {
  return roots().bakedHints.empty() ? std::filesystem::path(EVERYFIX_BAKED_HINTS_DIR) : roots().bakedHints;
}

std::optional<DataLocation> locateData(const std::filesystem::path& exeDir, std::string& error) {
  const std::filesystem::path setting(EVERYFIX_DATA_DIR);
  // A relative setting is resolved against the executable's folder, not the working directory, so
  // the installed tree can be moved.
  const std::filesystem::path installed = setting.is_absolute() ? setting : exeDir / setting;
  if (holdsData(installed)) {
    DataLocation where;
    where.root = installed.lexically_normal();
    where.bakedArt = where.root / "baked_art";
    where.bakedHints = where.root / "baked_hints";
    where.installed = true;
    return where;
  }
  // Without the first test, an executable elsewhere on the build machine would silently use the
  // build tree.
  if (inside(exeDir, EVERYFIX_BUILD_DIR) && holdsData(EVERYFIX_ASSET_DIR)) {
    return DataLocation{EVERYFIX_ASSET_DIR, EVERYFIX_BAKED_ART_DIR, EVERYFIX_BAKED_HINTS_DIR, false};
  }
  // Appended piece by piece: g++ 12 reports a false -Warray-bounds on the chain of temporaries.
  error = "the game's data is not in ";
  error.append(installed.lexically_normal().string());
  if (inside(exeDir, EVERYFIX_BUILD_DIR)) error.append(" nor in ").append(EVERYFIX_ASSET_DIR);
  error.append(" (install the game with its data, or run it from its build folder)");
  return std::nullopt;
}

void useData(const DataLocation& where) {
  // Replaces all three folders together, including an asset root set earlier.
  roots() = Roots{where.root, where.bakedArt, where.bakedHints};
}

std::filesystem::path executableDir() {
  char* base = SDL_GetBasePath();
  if (!base) return {};
  std::filesystem::path dir(base);
  // SDL allocates this string for the caller, so it is freed once the path has copied it.
  SDL_free(base);
  return dir;
}

}  // namespace ef
