// The order in which the player meets the levels: the main sequence (56 places, indices 0..55),
// the four extra sets and the challenge places, each a list of level class names. The lists are
// data, in assets/levels.json; the levels themselves register with EF_REGISTER_LEVEL. Adding a
// level touches its own folder and one line of that file.
//
// Traps:
//  - A place may name a level that is not built (or not linked); look-ups then answer null,
//    exactly as for an index past the end, and the flow sends the player to the level selection.
//  - A missing or broken list file leaves every list empty (one log line names the file): the
//    game still starts, and every level place sends the player to the level selection.
//  - A place may name a design of a level: "Level9:2" is Level9 in its third design (the level's
//    own design choice, nextDesign, then answers 2). An extra set can so hold a level of the main
//    sequence in another look. A design the level does not have wraps round to one it has.
//  - Tests and scripts that need particular levels at particular places install lists of their
//    own with LevelCatalogue::Scoped; nothing may rely on what the game's file holds where.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/level_registry.h"

namespace everyfix {

/// The level lists, as a list file holds them.
struct LevelLists {
  std::vector<std::string> main;
  std::array<std::vector<std::string>, 4> bundles;
  std::vector<std::string> challenges;
};

struct LevelCatalogue {
  static constexpr int kMainCount = 56;
  static constexpr int kBundleCount = 4;
  /// The game's list file, relative to the asset folder.
  static constexpr const char* kFile = "assets/levels.json";

  static const std::vector<std::string>& mainSequence();
  /// Extra set 0..3; an empty list for any other number.
  static const std::vector<std::string>& bundle(int set);
  static const std::vector<std::string>& challenges();

  /// The level at a place, or null past the end, before the start or when it is not registered.
  static const LevelInfo* at(const std::vector<std::string>& list, int index);
  static const LevelInfo* mainLevel(int index) { return at(mainSequence(), index); }
  static const LevelInfo* bundleLevel(int set, int index) { return at(bundle(set), index); }
  /// The level class a place names ("Level9:2" → "Level9").
  static std::string className(const std::string& place);
  /// The design a place names ("Level9:2" → 2), or −1 when it names none (or not a number).
  static int designOf(const std::string& place);
  /// First main-sequence index holding `name` (a class, any design; or a place's exact text), or -1.
  static int mainIndexOf(const std::string& name);

  /// Reads a list file: {"main": [...], "bundles": [[...], ...], "challenges": [...]}, comments
  /// allowed; "bundles" and "challenges" may be left out. Nothing, and `error` says why (naming
  /// the file), when it is missing, not JSON, or not of that shape.
  static std::optional<LevelLists> read(const std::filesystem::path& file, std::string& error);
  /// Reads `text` as a list file would be read; `name` is what errors call it.
  static std::optional<LevelLists> parse(const std::string& text, const std::string& name, std::string& error);
  /// The lists of `file`; empty lists and one log line naming the file when it is missing or
  /// broken. Names that no built level carries are logged too, all in one line.
  static LevelLists load(const std::filesystem::path& file);
  /// The game's own lists: load(kFile in the asset folder), on first use.
  static const LevelLists& gameLists();

  /// Puts other lists in use while it lives, then whatever was in use before (they nest).
  class Scoped {
   public:
    explicit Scoped(LevelLists lists);
    ~Scoped();
    Scoped(const Scoped&) = delete;
    Scoped& operator=(const Scoped&) = delete;

   private:
    LevelLists lists_;
    const LevelLists* previous_;
  };

 private:
  static const LevelLists& lists();
};

}  // namespace everyfix
