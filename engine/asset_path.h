// Where relative asset paths are read from: templates made at run time and clip files. Pictures
// and sounds keep their own setting (TextureStore, AudioSettings), with the same default.
#pragma once

#include <filesystem>

namespace ef {

/// The folder that holds assets/ and levels/ (default: the build's asset folder).
std::filesystem::path assetRoot();
/// Changes it for the whole process (an empty path puts the default back).
void setAssetRoot(std::filesystem::path dir);
/// `path` below the asset root, or `path` itself when absolute.
std::filesystem::path assetPath(const std::filesystem::path& path);

}  // namespace ef
