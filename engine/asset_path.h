// Where the game's data is read from: templates, scenes, lists, art and sounds below the asset
// root, and the pictures drawn when the game was built (baked art, hint pictures).
//
// A game built here reads the tree it was built from. An installed game finds its data beside
// its executable (`<bin>/../share/everyfix`, or the folder the build's EVERYFIX_DATA_DIR names),
// so a copy of the installed tree runs wherever it is put. `locateData` decides at start-up;
// tests and tools that never call it read the build tree.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace ef {

/// The folder that holds assets/ and levels/ (default: the build's asset folder).
std::filesystem::path assetRoot();
/// Changes it for the whole process (an empty path puts the default back).
void setAssetRoot(std::filesystem::path dir);
/// `path` below the asset root, or `path` itself when absolute.
std::filesystem::path assetPath(const std::filesystem::path& path);

/// Pictures drawn when the game was built, and the hint pictures (default: the build's folders).
std::filesystem::path bakedArtRoot();
std::filesystem::path bakedHintsRoot();

struct DataLocation {
  std::filesystem::path root;        ///< holds assets/ and levels/
  std::filesystem::path bakedArt;
  std::filesystem::path bakedHints;
  bool installed = false;            ///< beside the executable, not the build tree
};

/// Where the data of a game whose executable lies in `exeDir` is: the installed folder (the
/// build's data folder setting, relative to `exeDir` unless absolute) when it holds the game's
/// settings file; else the build tree, but only for an executable inside the build folder.
/// Nothing, and `error` lists where it looked, when neither holds.
std::optional<DataLocation> locateData(const std::filesystem::path& exeDir, std::string& error);
/// Puts a location in use for the whole process.
void useData(const DataLocation& where);
/// The folder of the running executable (empty when the platform cannot tell).
std::filesystem::path executableDir();

}  // namespace ef
