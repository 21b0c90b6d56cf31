// References in field values: object paths, component references, and path look-ups below a
// chosen set of roots (a file's own objects rather than the whole scene).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/scene_file/field_io.h"

namespace ef {
struct ComponentSlot;
}

namespace ef::sf {

/// The object a reference value names (null for JSON null). Throws ValueError when none is found.
Object* resolveObject(const json& j, const FindObject& find);
/// The component a reference value names: "Path" (first of the slot's type) or "Path:TypeName".
/// Null for JSON null. Throws ValueError when the object or the component is missing.
Component* resolveComponent(const ComponentSlot& slot, const json& j, const FindObject& find);
/// Resolves and stores; throws ValueError when the component is not of the slot's type.
void assignComponent(const ComponentSlot& slot, const json& j, const FindObject& find);
/// "Path:TypeName" (plain path for unregistered classes), or null.
json describeComponent(const Component* c);

/// Name path resolved as if `roots` were the scene roots: "A/B", "name#2", "**/name".
Object* findAmong(const std::vector<Object*>& roots, std::string_view path);

}  // namespace ef::sf
