/*
 * Holds one layer table for the whole program and describes sprite members to field visitors as
 * text. Replacing the table raises its version, which tells each SortingLayers::Cache to look its
 * index up again.
 */
#include "engine/render/drawable.h"

#include <algorithm>

#include "engine/fields.h"

namespace ef {

namespace {
struct LayerTable {
  std::vector<std::string> names{"Background", "Default", "Foreground", "UI"};
  // Starts at 1 because a fresh SortingLayers::Cache holds 0, so its first look-up misses and
  // fills in the index.
  unsigned version = 1;
};
LayerTable& table() {
  static LayerTable t;
  return t;
}
}  // namespace

void SortingLayers::set(std::vector<std::string> bottomToTop) {
  if (std::find(bottomToTop.begin(), bottomToTop.end(), "Default") == bottomToTop.end())
    bottomToTop.insert(bottomToTop.begin(), "Default");
  table().names = std::move(bottomToTop);
  ++table().version;
}

const std::vector<std::string>& SortingLayers::names() { return table().names; }
unsigned SortingLayers::version() { return table().version; }

// The scan notes where "Default" sits in case nothing matches: with the starting table, "UI" gives
// 3 and an unlisted name gives 1.
int SortingLayers::index(std::string_view name) {
  const auto& n = table().names;
  int def = 0;
  for (size_t i = 0; i < n.size(); ++i) {
    if (n[i] == name) return static_cast<int>(i);
    if (n[i] == "Default") def = static_cast<int>(i);
  }
  return def;
}

void spriteField(FieldVisitor& v, const char* name, SpriteHandle& sprite) {
  v.custom(name, CustomSlot{
      [&sprite] { return sprite ? sprite->name : std::string(); },
      [&sprite](const std::string& text, std::string&) {
        // Empty text clears the handle, mirroring the getter, which writes a null sprite as empty
        // text.
        sprite = text.empty() ? nullptr : TextureStore::instance().sprite(text);
        return true;  // a missing file still gives the placeholder and a log line
      },
  });
}

void spriteListField(FieldVisitor& v, const char* name, std::vector<SpriteHandle>& list) {
  v.listField(name, ListSlot{
      [&list] { return list.size(); },
      [&list](size_t n) { list.resize(n); },
      [&list](FieldVisitor& fv, size_t i) { spriteField(fv, "", list[i]); },
  });
}

}  // namespace ef
