// The order in which the player meets the levels: the main sequence (56 places, indices 0..55),
// the four extra sets and the challenge places. Everything is listed by level class name in one
// place, level_catalogue.cpp; the levels themselves register with EF_REGISTER_LEVEL.
//
// Trap: a place may name a level that is not built (or not linked); look-ups then answer null,
// exactly as for an index past the end, and the flow sends the player to the level selection.
#pragma once

#include <string>
#include <vector>

#include "core/level_registry.h"

namespace everyfix {

struct LevelCatalogue {
  static constexpr int kMainCount = 56;
  static constexpr int kBundleCount = 4;

  static const std::vector<std::string>& mainSequence();
  /// Extra set 0..3; an empty list for any other number.
  static const std::vector<std::string>& bundle(int set);
  static const std::vector<std::string>& challenges();

  /// The level at a place, or null past the end, before the start or when it is not registered.
  static const LevelInfo* at(const std::vector<std::string>& list, int index);
  static const LevelInfo* mainLevel(int index) { return at(mainSequence(), index); }
  static const LevelInfo* bundleLevel(int set, int index) { return at(bundle(set), index); }
  /// First main-sequence index holding `name`, or -1.
  static int mainIndexOf(const std::string& name);
};

}  // namespace everyfix
