// The inspector: any declared component field or built-in object property, read, written and
// compared by name. Serves the test driver (`expect field PATH Type.field == VALUE`) and the debug
// view (an object's properties and components as JSON).
//
// Names: "Type.field" picks the first component registered as Type on the object, "Type#1.field"
// the second; names without a dot are built-in properties: active, activeInHierarchy, name, tag,
// layer, path, position, localPosition, rotation, localRotation (degrees), scale, lossyScale,
// anchoredPosition, sizeDelta, anchorMin, anchorMax, pivot (interface objects, reference pixels).
// Values are coded as in scene files; references are paths from the scene roots.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace ef {

class Object;

namespace inspect {

/// A name the object does not have, a read-only property, or a value that does not fit.
class InspectError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// The value of a field or property as JSON. Throws InspectError.
nlohmann::json read(Object& o, std::string_view name);
/// Sets a field or property. Throws InspectError, leaving the object as it was.
void write(Object& o, std::string_view name, const nlohmann::json& value);
/// `text` as a script writes a value: JSON when it parses as JSON, otherwise a bare string.
nlohmann::json parseValue(std::string_view text);

struct Comparison {
  bool equal = false;
  nlohmann::json actual;
  /// Empty when equal; else says what differs, e.g. `Level1.speed is 2.5, expected 3`.
  std::string message;
};
/// Compares a field or property with an expected value: numbers (also vector and colour channels)
/// within `tolerance` × max(1, |expected|), references by the object a path finds. Unknown names
/// come back unequal with a message rather than throwing, so a script can report them.
Comparison compare(Object& o, std::string_view name, const nlohmann::json& expected, float tolerance = 1e-3f);

/// Properties, children's names and every component with its declared fields.
nlohmann::json dump(Object& o);

}  // namespace inspect
}  // namespace ef
