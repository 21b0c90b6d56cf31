/*
 * Keeps the registered levels in a vector in registration order, searched linearly by exact name.
 */
#include "core/level_registry.h"

#include "engine/engine.h"

namespace everyfix {

LevelRegistry& LevelRegistry::instance() {
  // Built on first call, so registrars running during static initialisation in other source files
  // find it ready.
  static LevelRegistry r;
  return r;
}

void LevelRegistry::add(LevelInfo info) {
  for (auto& e : entries_)
    if (e.name == info.name) {
      ef::logWarning("Level registered twice: " + info.name);
      e = std::move(info);
      return;
    }
  entries_.push_back(std::move(info));
}

const LevelInfo* LevelRegistry::find(std::string_view name) const {
  // The pointer refers into the vector, so a later add() may invalidate it.
  for (auto& e : entries_)
    if (e.name == name) return &e;
  return nullptr;
}

std::vector<std::string> LevelRegistry::names() const {
  std::vector<std::string> out;
  for (auto& e : entries_) out.push_back(e.name);
  return out;
}

}  // namespace everyfix
