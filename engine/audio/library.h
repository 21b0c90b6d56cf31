// The clip library: recipe files in, rendered clips out, each rendered once.
//
// Clips are kept in memory for the run, keyed by resolved path, and (when the application gives a
// cache folder) also as 16-bit WAV files named after the recipe's content hash, so a second
// start-up reads instead of rendering. Float files left by older versions are read too and kept
// again as 16-bit; a damaged file is rendered again. A recipe that cannot be used never stops the
// game: it logs one line and yields a silent placeholder clip of the same name.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/clip.h"

namespace ef {

class ClipLibrary {
 public:
  static constexpr const char* kExtension = ".recipe";

  /// `assetRoot` resolves relative paths ("assets/sounds/coin.recipe", "levels/Level8/beep.recipe").
  explicit ClipLibrary(std::string assetRoot);

  /// Folder for rendered clips kept between runs ("" keeps them in memory only). Created on demand.
  void setCacheDir(std::string dir) { cacheDir_ = std::move(dir); }
  const std::string& cacheDir() const { return cacheDir_; }

  /// The clip of a recipe file; rendered at the first call, shared afterwards. Never null: a missing
  /// or broken recipe gives a silent placeholder (`clip->placeholder`) and one log line.
  ClipRef load(const std::string& path);
  /// Loads every recipe of a folder (not recursive), in name order. Returns how many are real clips.
  int loadFolder(const std::string& dir);
  /// A loaded clip by its name (the recipe's file stem unless it sets `name`); null when none.
  ClipRef find(std::string_view name) const;

  /// Renders recipe text directly (no file, no cache); `file` labels errors. Placeholder on error.
  ClipRef fromText(std::string_view text, std::string_view file);

  /// What went wrong so far ("file:line: message" or "file: not found"), oldest first.
  const std::vector<std::string>& errors() const { return errors_; }

  struct Stats {
    int rendered = 0, fromDisk = 0, fromMemory = 0, placeholders = 0;
  };
  const Stats& stats() const { return stats_; }
  /// Forgets the clips kept in memory (the disk cache stays). Sources keep the clips they hold.
  void clearMemory() { clips_.clear(); }

 private:
  std::string resolve(const std::string& path) const;
  ClipRef placeholder(const std::string& name, std::string why);
  void keep(const AudioClip& clip, const std::string& cacheFile);  // as a 16-bit WAV in the cache

  std::string root_;
  std::string cacheDir_;
  std::map<std::string, ClipRef, std::less<>> clips_;  // by resolved path
  std::vector<std::string> errors_;
  Stats stats_;
};

}  // namespace ef
