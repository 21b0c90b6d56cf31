/*
 * Turns the text of a reference into an object or component, and a component back into text. Both
 * resolving functions go through requireObject and the caller's FindObject, so the caller chooses
 * where paths are searched; a failed search becomes a ValueError without a field name, which
 * callers add. findAmong is a search over a chosen list of roots: it picks the starting object
 * itself and leaves the rest of the path to findPath.
 */
#include "engine/scene_file/refs.h"

#include "engine/component.h"
#include "engine/fields.h"

namespace ef::sf {

namespace {

Object* requireObject(std::string_view path, const FindObject& find) {
  Object* o = find(path);
  if (!o) throw ValueError("", "no object at path \"" + std::string(path) + "\"");
  return o;
}

}  // namespace

Object* resolveObject(const json& j, const FindObject& find) {
  if (j.is_null()) return nullptr;
  return requireObject(toText(j), find);
}

Component* resolveComponent(const ComponentSlot& slot, const json& j, const FindObject& find) {
  if (j.is_null()) return nullptr;
  std::string text = toText(j);
  std::string path = text, type;
  // The last colon separates the type, so "A:B:Door" means the type "Door" on the object "A:B". A
  // trailing colon leaves the type empty, as if none had been given.
  if (auto colon = text.rfind(':'); colon != std::string::npos) {
    path = text.substr(0, colon);
    type = text.substr(colon + 1);
  }
  Object* o = requireObject(path, find);
  // A type given by name is looked up without regard to the slot's own type, so the result may not
  // fit the slot. assignComponent learns that from slot.set.
  Component* c = type.empty() ? slot.findOn(*o) : o->componentByType(type);
  if (!c) {
    std::string what = type.empty() ? typeName(*slot.type) : type;
    throw ValueError("", "no " + what + " on object \"" + path + "\"");
  }
  return c;
}

void assignComponent(const ComponentSlot& slot, const json& j, const FindObject& find) {
  Component* c = resolveComponent(slot, j, find);
  if (!slot.set(c))
    throw ValueError("", std::string(c->typeName()) + " on \"" + pathOf(c->object()) + "\" is not a " +
                             typeName(*slot.type));
}

json describeComponent(const Component* c) {
  if (!c) return nullptr;
  std::string path = pathOf(c->object());
  std::string type = c->typeName();
  return type.empty() ? path : path + ":" + type;
}

Object* findAmong(const std::vector<Object*>& roots, std::string_view path) {
  // Strip leading slashes and a "**/" prefix here; below the first object the scene's own look-up
  // applies the same grammar.
  while (!path.empty() && path.front() == '/') path.remove_prefix(1);
  if (path.empty()) return nullptr;
  if (path.substr(0, 3) == "**/") {
    std::string_view rest = path.substr(3);
    std::string_view first = rest.substr(0, rest.find('/'));
    std::string_view tail = first.size() < rest.size() ? rest.substr(first.size() + 1) : std::string_view{};
    std::string_view name = first.substr(0, first.rfind('#'));
    if (name.size() != first.size() && first.substr(name.size() + 1).find_first_not_of("0123456789") !=
                                           std::string_view::npos)
      name = first;
    // Depth first over the roots in order, each root before its subtree.
    for (Object* r : roots) {
      Object* hit = r->name() == name ? r : findPath(r->scene(), r, std::string("**/") + std::string(name));
      if (!hit) continue;
      return tail.empty() ? hit : findPath(hit->scene(), hit, tail);
    }
    return nullptr;
  }
  std::string_view first = path.substr(0, path.find('/'));
  std::string_view tail = first.size() < path.size() ? path.substr(first.size() + 1) : std::string_view{};
  std::string_view name = first;
  int index = 0;
  if (auto hash = first.rfind('#'); hash != std::string_view::npos) {
    std::string digits(first.substr(hash + 1));
    // Only digits after the last '#' count as an index. "Door#2" means the third root named
    // "Door", whereas "Door#a" is taken whole as a name.
    if (!digits.empty() && digits.find_first_not_of("0123456789") == std::string::npos) {
      name = first.substr(0, hash);
      index = std::stoi(digits);
    }
  }
  // The index is lowered only when a name matches. For "Door#2" the matching roots see 2, 1 and 0,
  // and the third one is taken.
  for (Object* r : roots)
    if (r->name() == name && index-- == 0) return tail.empty() ? r : findPath(r->scene(), r, tail);
  return nullptr;
}

}  // namespace ef::sf
