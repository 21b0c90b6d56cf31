// Clip files: an animator's controller as data, a JSON file beside the level or scene that uses
// it. A scene file names it where it would name a registered controller:
//
//   {"type": "Animator", "fields": {"controller": "levels/Level8/antenna_intro.clip.json"}}
//
// The file holds the parameters, the states (each with its clip: tracks of keys and events) and
// the transitions; docs/SCENE_FILES.md lists every key. Times are seconds, rotations degrees,
// positions local world units, anchored positions reference pixels, pictures asset paths.
//
// Traps:
//  - A state's clip loops unless it says "loop": false (as clips built in code do).
//  - Rotations are interpolated as plain numbers: 350 → 10 turns the long way round.
//  - A file is read once per path and kept; it is read again only when it changes on disk.
//    Every animator naming it shares the one controller.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/animator/controller.h"

namespace ef {

/// A broken clip file. what(): `file: key "states[0].tracks[2].keys[1]": problem`.
class ClipFileError : public std::runtime_error {
 public:
  ClipFileError(std::string file, std::string key, std::string problem);
  const std::string& file() const { return file_; }
  /// Where in the file, as a path of keys and indices ("" for the file as a whole).
  const std::string& key() const { return key_; }
  const std::string& problem() const { return problem_; }

 private:
  std::string file_, key_, problem_;
};

/// Parses clip-file text; `name` stands for the file in messages. Throws ClipFileError.
ControllerPtr parseClipFile(std::string_view text, const std::string& name);

/// Reads a clip file (relative paths are below the asset folder, see asset_path.h), or hands back
/// the controller read before when the file has not changed. Throws ClipFileError.
ControllerPtr loadClipFile(const std::string& path);

/// True for names that are clip files rather than registered controllers (they end in ".json").
bool isClipFileName(std::string_view name);

}  // namespace ef
