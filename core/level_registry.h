// Where each level lives. A level registers itself with one line at the bottom of its component
// file, and the catalogue (level_catalogue.h) lists levels by that class name only:
//
//   EF_REGISTER_LEVEL(Level7);   // component "Level7", folder levels/Level7/
//   EF_REGISTER_LEVEL_FOLDER(FireTool);   // a level without a class: folder levels/FireTool/
//
// The folder holds the level's template (level.json), its solutions (solve-simple.play,
// solve-scenario.play) and its art. Paths are relative to the asset folder (EVERYFIX_ASSET_DIR).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"

namespace everyfix {

struct LevelInfo {
  std::string name;      ///< the level component's class name, e.g. "Level7"
  std::string folder;    ///< "levels/Level7"
  std::string templatePath() const { return folder + "/level.json"; }
  std::string solveSimplePath() const { return folder + "/solve-simple.play"; }
  std::string solveScenarioPath() const { return folder + "/solve-scenario.play"; }
};

class LevelRegistry {
 public:
  static LevelRegistry& instance();
  /// A second registration of the same name replaces the first (and logs it).
  void add(LevelInfo info);
  /// Null for a name nobody registered.
  const LevelInfo* find(std::string_view name) const;
  std::vector<std::string> names() const;

 private:
  std::vector<LevelInfo> entries_;
};

namespace detail {
struct LevelRegistrar {
  explicit LevelRegistrar(const char* name) { LevelRegistry::instance().add({name, std::string("levels/") + name}); }
};
}  // namespace detail

}  // namespace everyfix

/// At namespace scope in the level's .cpp: registers the component and the level's folder.
#define EF_REGISTER_LEVEL(Type)   \
  EF_REGISTER_COMPONENT(Type);    \
  static ::everyfix::detail::LevelRegistrar ef_level_registrar_##Type(#Type)

/// At namespace scope in a .cpp of a level that has no class of its own (its template's root
/// carries a plain Level beside the level's own components): registers the folder
/// levels/<Name> under that name, so the level lists and scripts can name it.
#define EF_REGISTER_LEVEL_FOLDER(Name) \
  static ::everyfix::detail::LevelRegistrar ef_level_folder_registrar_##Name(#Name)
