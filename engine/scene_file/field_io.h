// Declared component fields to and from JSON values: shared by the scene loader and the inspector.
//
// Value coding: bool, int and float as JSON numbers/booleans; strings; vectors as [x, y]; colours as
// "#RRGGBB", "#RRGGBBAA" or [r, g, b(, a)] with channels 0..1; enums by name or number; object
// references as a path string; component references as "Path/To/Obj" (first component of the
// field's type) or "Path/To/Obj:TypeName"; null clears a reference; lists as arrays; custom slots
// as text.
#pragma once

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/math.h"

namespace ef {
class Object;
class Component;
}  // namespace ef

namespace ef::sf {

using nlohmann::json;

/// A value that does not fit its field. `where` is the field name plus any list index ("items[2]");
/// the caller adds the file and the object.
class ValueError : public std::runtime_error {
 public:
  ValueError(std::string where, const std::string& problem)
      : std::runtime_error(problem), where_(std::move(where)) {}
  const std::string& where() const { return where_; }
  std::string problem() const { return what(); }

 private:
  std::string where_;
};

/// Finds the object a reference path names; null when there is none.
using FindObject = std::function<Object*(std::string_view path)>;

/// Sets the fields named in `values` (a JSON object) on `c`.
/// With `find` null, fields that hold references (directly or in a list) are left alone and their
/// names returned, to be set once the whole tree exists. With `only`, just those names are set.
/// Throws ValueError for a name the component does not declare or a value that does not fit.
std::vector<std::string> applyFields(Component& c, const json& values, const FindObject* find,
                                     const std::vector<std::string>* only = nullptr);

/// Every declared field of `c` as a JSON object, in declaration order of the names.
json readFields(Component& c);
/// How a reference is written when fields are read: the path that finds the object again.
using PathOf = std::function<std::string(const Object&)>;
/// Same, with references written as `pathFor` says (a template's own paths, say).
json readFields(Component& c, const PathOf& pathFor);
/// One field, or nullopt when `c` declares no such name.
std::optional<json> readField(Component& c, std::string_view name);

struct FieldComparison {
  bool found = false;  ///< the component declares the field
  bool equal = false;
  json actual;
  std::string why;  ///< why it differs (or why the expected value is unusable)
};
/// Compares one field to an expected value coded as in scene files. Numbers (and vector and colour
/// channels) match within `tolerance` × max(1, |expected|); references match by identity.
FieldComparison compareField(Component& c, std::string_view name, const json& expected,
                             const FindObject& find, float tolerance);

// --- single values, also used for the built-in object properties. Throw ValueError("", ...). ---
bool toBool(const json& j);
int toInt(const json& j);
float toFloat(const json& j);
std::string toText(const json& j);
Vec2 toVec2(const json& j);
Color toColor(const json& j);
/// By name (index into `names`) or by number.
int toEnum(const json& j, const std::vector<const char*>& names);
json fromVec2(Vec2 v);
json fromColor(Color c);
bool nearlyEqual(float actual, float expected, float tolerance);

/// Path from the scene roots that finds `o` again, with `#n` where siblings share its name.
std::string pathOf(const Object& o);
/// Readable C++ type name for messages.
std::string typeName(const std::type_info& t);

}  // namespace ef::sf
