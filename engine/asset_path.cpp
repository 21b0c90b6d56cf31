#include "engine/asset_path.h"

namespace ef {

namespace {
std::filesystem::path& root() {
  static std::filesystem::path r;
  return r;
}
}  // namespace

std::filesystem::path assetRoot() { return root().empty() ? std::filesystem::path(EVERYFIX_ASSET_DIR) : root(); }

void setAssetRoot(std::filesystem::path dir) { root() = std::move(dir); }

std::filesystem::path assetPath(const std::filesystem::path& path) {
  return path.is_absolute() ? path : assetRoot() / path;
}

}  // namespace ef
