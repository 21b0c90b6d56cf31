// What a level's hint picture is drawn from, as one hash, so the build redraws a hint only when
// something it shows may have changed. The picture is the level's first frame with the moves of
// its simple solution drawn on it, so it depends on:
//  - every file of the level's folder: its template(s), solve-simple.play, its own art, and its
//    code (start() may move things before the first frame is captured);
//  - every file outside the folder that the folder's templates name (shared art such as
//    assets/ui/lock_badge.svg, shared templates), and the files those name in turn;
//  - the drawing code: the caller hashes its sources (hint capture, renderer, rasteriser) into
//    `drawingVersion`.
// Deliberately not: the rest of the game and the engine. An edit there that changes what some
// first frame shows must bump kBakeVersion in bake_hints.cpp (or be part of the drawing code).
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace everyfix::bake {

/// FNV-1a, continued from `h`: stable across runs and machines.
uint64_t hashText(const std::string& bytes, uint64_t h = 1469598103934665603ull);

/// Hash of the files' names (as given, relative to `root`) and contents, in the order given; a
/// missing file hashes as absent.
uint64_t hashFiles(const std::filesystem::path& root, const std::vector<std::string>& files,
                   uint64_t h = 1469598103934665603ull);

/// Asset paths a template's text names: quoted strings with a '/' that are files under `root`.
std::vector<std::string> namedFiles(const std::string& templateText, const std::filesystem::path& root);

/// The key of a level's hint picture (see above). `folder` is relative to `root` ("levels/Level7").
uint64_t levelKey(const std::filesystem::path& root, const std::string& folder, uint64_t drawingVersion);

/// The baked folder's record of what each level's picture was drawn from: name → (key, file).
struct ManifestEntry {
  uint64_t key = 0;
  std::string file;
};
using Manifest = std::map<std::string, ManifestEntry>;
/// Unreadable or malformed lines are dropped (their levels are simply drawn again).
Manifest readManifest(const std::filesystem::path& path);
/// Written beside and renamed: a bake stopped half-way leaves the old record.
bool writeManifest(const std::filesystem::path& path, const Manifest& manifest);

}  // namespace everyfix::bake
