/*
 * Reads, writes, compares and dumps an object's state by name, with every value passing through as
 * JSON. A name without a dot is looked up in a table of getter and setter lambdas; a name with a
 * dot is split into component and field, then handed to the scene-file field functions. Value
 * errors raised underneath are rethrown by read and write as InspectError carrying the object's
 * path, while compare turns them into a message. Nothing is cached between calls except the
 * property table, so each call finds its component afresh.
 */
#include "engine/inspect.h"

#include <functional>
#include <vector>

#include "engine/component.h"
#include "engine/scene.h"
#include "engine/scene_file.h"
#include "engine/scene_file/field_io.h"

namespace ef::inspect {

using nlohmann::json;

namespace {

// Picks how sameProperty decodes and compares a value; reading and writing go through the lambdas
// instead. Scale differs from Vector only in accepting a single number, so an expected 2 means (2,
// 2).
enum class Kind { Bool, Float, Text, Vector, Scale, Layer };

// A scale may be written as one number for both axes.
Vec2 toScale(const json& j) { return j.is_number() ? Vec2{j.get<float>(), j.get<float>()} : sf::toVec2(j); }

struct Property {
  const char* name;
  Kind kind;
  std::function<json(Object&)> get;
  std::function<void(Object&, const json&)> set;  // empty: read-only
};

// Guards the interface-only properties. The ValueError has an empty location because the callers
// add the object and property name themselves.
RectData& rectOf(Object& o) {
  if (!o.isRect()) throw sf::ValueError("", "\"" + o.name() + "\" is not an interface object");
  return o.makeRect();
}

// Built on first use and never changed afterwards, so the pointers that property() hands out stay
// valid. The setters evaluate rectOf(o) before they change anything, either left of a comma or as
// an argument, so a plain object is refused untouched.
const std::vector<Property>& properties() {
  using sf::fromVec2;
  using sf::toVec2;
  static const std::vector<Property> table = {
      {"active", Kind::Bool, [](Object& o) { return json(o.activeSelf()); },
       [](Object& o, const json& j) { o.setActive(sf::toBool(j)); }},
      {"activeInHierarchy", Kind::Bool, [](Object& o) { return json(o.activeInHierarchy()); }, {}},
      {"name", Kind::Text, [](Object& o) { return json(o.name()); },
       [](Object& o, const json& j) { o.setName(sf::toText(j)); }},
      {"tag", Kind::Text, [](Object& o) { return json(o.tag()); },
       [](Object& o, const json& j) { o.setTag(sf::toText(j)); }},
      {"layer", Kind::Layer, [](Object& o) { return json(o.layer()); },
       [](Object& o, const json& j) {
         // Names and numbers share the range check below: a name that resolves to a negative index
         // is refused just like the number 32, before setLayer sees it.
         int l = j.is_string() ? layerByName(j.get<std::string>()) : sf::toInt(j);
         if (l < 0 || l > 31) throw sf::ValueError("", "no layer " + j.dump());
         o.setLayer(l);
       }},
      {"path", Kind::Text, [](Object& o) { return json(sf::pathOf(o)); }, {}},
      {"position", Kind::Vector, [](Object& o) { return fromVec2(o.position()); },
       [](Object& o, const json& j) { o.setPosition(toVec2(j)); }},
      {"localPosition", Kind::Vector, [](Object& o) { return fromVec2(o.localPosition()); },
       [](Object& o, const json& j) { o.setLocalPosition(toVec2(j)); }},
      {"rotation", Kind::Float, [](Object& o) { return json(o.rotation()); },
       [](Object& o, const json& j) { o.setRotation(sf::toFloat(j)); }},
      {"localRotation", Kind::Float, [](Object& o) { return json(o.localRotation()); },
       [](Object& o, const json& j) { o.setLocalRotation(sf::toFloat(j)); }},
      {"scale", Kind::Scale, [](Object& o) { return fromVec2(o.localScale()); },
       [](Object& o, const json& j) { o.setLocalScale(toScale(j)); }},
      {"lossyScale", Kind::Vector, [](Object& o) { return fromVec2(o.lossyScale()); }, {}},
      {"anchoredPosition", Kind::Vector, [](Object& o) { return fromVec2(o.anchoredPosition()); },
       [](Object& o, const json& j) { rectOf(o), o.setAnchoredPosition(toVec2(j)); }},
      {"sizeDelta", Kind::Vector, [](Object& o) { return fromVec2(o.sizeDelta()); },
       [](Object& o, const json& j) { rectOf(o), o.setSizeDelta(toVec2(j)); }},
      {"anchorMin", Kind::Vector, [](Object& o) { return fromVec2(rectOf(o).anchorMin); },
       [](Object& o, const json& j) { o.setAnchors(toVec2(j), rectOf(o).anchorMax); }},
      {"anchorMax", Kind::Vector, [](Object& o) { return fromVec2(rectOf(o).anchorMax); },
       [](Object& o, const json& j) { o.setAnchors(rectOf(o).anchorMin, toVec2(j)); }},
      {"pivot", Kind::Vector, [](Object& o) { return fromVec2(rectOf(o).pivot); },
       [](Object& o, const json& j) { rectOf(o), o.setPivot(toVec2(j)); }},
  };
  return table;
}

const Property* property(std::string_view name) {
  for (const auto& p : properties())
    if (name == p.name) return &p;
  return nullptr;
}

// The component pointer is borrowed from the object, so use it at once and don't keep it.
struct FieldName {
  Component* component;
  std::string type, field;
};

/// "Type.field" or "Type#n.field" on `o`; throws InspectError when absent.
FieldName splitField(Object& o, std::string_view name) {
  // Callers check for the dot first. Only the first dot splits, so any later ones stay in the
  // field name.
  auto dot = name.find('.');
  std::string type(name.substr(0, dot)), field(name.substr(dot + 1));
  int index = 0;
  if (auto hash = type.rfind('#'); hash != std::string::npos) {
    // Text after the # that is not a number gives 0, which selects the first match.
    index = std::atoi(type.c_str() + hash + 1);
    type.erase(hash);
  }
  for (auto& c : o.components())
    if (!c->destroyedNow() && !c->destroying() && type == c->typeName() && index-- == 0)
      return {c.get(), type, field};
  throw InspectError("no component " + std::string(name.substr(0, dot)) + " on \"" + sf::pathOf(o) + "\"");
}

// The returned finder holds a bare scene pointer, so it must not outlive the scene. The null start
// object makes paths resolve from the scene roots, not from the object being inspected.
sf::FindObject fromRoots(Object& o) {
  Scene* scene = &o.scene();
  return [scene](std::string_view p) { return findPath(*scene, nullptr, p); };
}

std::string label(Object& o, std::string_view name) { return "\"" + sf::pathOf(o) + "\" " + std::string(name); }

// Here `actual` comes from the property's own getter, so its type is known; `expected` is outside
// input, and a wrong type raises a ValueError that compare reports.
bool sameProperty(const Property& p, const json& actual, const json& expected, float tol) {
  switch (p.kind) {
    case Kind::Bool: return actual.get<bool>() == sf::toBool(expected);
    case Kind::Text: return actual.get<std::string>() == sf::toText(expected);
    case Kind::Float: return sf::nearlyEqual(actual.get<float>(), sf::toFloat(expected), tol);
    case Kind::Layer:
      return actual.get<int>() == (expected.is_string() ? layerByName(expected.get<std::string>()) : sf::toInt(expected));
    case Kind::Vector:
    case Kind::Scale: {
      Vec2 a = sf::toVec2(actual), e = p.kind == Kind::Scale ? toScale(expected) : sf::toVec2(expected);
      return sf::nearlyEqual(a.x, e.x, tol) && sf::nearlyEqual(a.y, e.y, tol);
    }
  }
  return false;
}

}  // namespace

json read(Object& o, std::string_view name) {
  if (name.find('.') == std::string_view::npos) {
    const Property* p = property(name);
    if (!p) throw InspectError("no property " + std::string(name) + " (fields are Type.field)");
    // Getters can fail too: reading pivot on a plain object throws from rectOf.
    try {
      return p->get(o);
    } catch (const sf::ValueError& e) {
      throw InspectError(label(o, name) + ": " + e.problem());
    }
  }
  FieldName f = splitField(o, name);
  auto v = sf::readField(*f.component, f.field);
  if (!v) throw InspectError(f.type + " has no field " + f.field);
  return *v;
}

void write(Object& o, std::string_view name, const json& value) {
  if (name.find('.') == std::string_view::npos) {
    const Property* p = property(name);
    if (!p) throw InspectError("no property " + std::string(name) + " (fields are Type.field)");
    if (!p->set) throw InspectError(std::string(name) + " is read-only");
    try {
      p->set(o, value);
    } catch (const sf::ValueError& e) {
      throw InspectError(label(o, name) + ": " + e.problem());
    }
    return;
  }
  FieldName f = splitField(o, name);
  // Read first for two reasons: an empty result shows the field does not exist, and the value is
  // needed to undo a failed write.
  auto before = sf::readField(*f.component, f.field);
  if (!before) throw InspectError(f.type + " has no field " + f.field);
  sf::FindObject find = fromRoots(o);
  // Limits applyFields to this one field, for both the write and the undo.
  std::vector<std::string> only{f.field};
  try {
    sf::applyFields(*f.component, json{{f.field, value}}, &find, &only);
  } catch (const sf::ValueError& e) {
    // A list may be half written: put the old value back (it was readable, so it fits).
    try {
      sf::applyFields(*f.component, json{{f.field, *before}}, &find, &only);
    } catch (const sf::ValueError&) {
    }
    // The location from the error is used instead of the plain field name, so the message can
    // point inside a nested value.
    throw InspectError(label(o, std::string(f.type) + "." + e.where()) + ": " + e.problem());
  }
}

json parseValue(std::string_view text) {
  // The last argument turns parse exceptions off, so bad input yields a discarded value. Thus 3
  // becomes a number, true a boolean, and hello falls back to the string "hello"; to get the text
  // 3, write it with quotes.
  json j = json::parse(text.begin(), text.end(), nullptr, false);
  if (j.is_discarded()) return json(std::string(text));
  return j;
}

Comparison compare(Object& o, std::string_view name, const json& expected, float tolerance) {
  Comparison out;
  // Reads out.actual when called, so the actual value must be stored beforehand; if the getter
  // itself threw, the message shows null.
  auto differs = [&](const std::string& why) {
    out.equal = false;
    out.message = label(o, name) + " is " + out.actual.dump() +
                  ", expected " + expected.dump() + (why.empty() ? "" : " (" + why + ")");
    return out;
  };
  if (name.find('.') == std::string_view::npos) {
    const Property* p = property(name);
    if (!p) {
      out.message = "no property " + std::string(name);
      return out;
    }
    try {
      out.actual = p->get(o);
      out.equal = sameProperty(*p, out.actual, expected, tolerance);
      return out.equal ? out : differs("");
    } catch (const sf::ValueError& e) {
      return differs(e.problem());
    }
  }
  // The component pointer is unset until splitField succeeds, and the catch returns before
  // anything could use it.
  FieldName f;
  try {
    f = splitField(o, name);
  } catch (const InspectError& e) {
    out.message = e.what();
    return out;
  }
  auto r = sf::compareField(*f.component, f.field, expected, fromRoots(o), tolerance);
  if (!r.found) {
    out.message = f.type + " has no field " + f.field;
    return out;
  }
  out.actual = r.actual;
  out.equal = r.equal;
  return out.equal ? out : differs(r.why);
}

json dump(Object& o) {
  json j = json::object();
  for (const auto& p : properties()) {
    // These are left out for plain objects since the anchor and pivot getters would throw and end
    // the whole dump.
    if (!o.isRect() && (std::string_view(p.name) == "anchorMin" || std::string_view(p.name) == "anchorMax" ||
                        std::string_view(p.name) == "pivot" || std::string_view(p.name) == "sizeDelta" ||
                        std::string_view(p.name) == "anchoredPosition"))
      continue;
    j[p.name] = p.get(o);
  }
  json kids = json::array();
  for (Object* c : o.children()) kids.push_back(c->name());
  j["children"] = kids;
  json comps = json::array();
  for (auto& c : o.components()) {
    // Components still being destroyed are listed here, though splitField passes over them, so
    // positions in this list need not match the "#n" numbering.
    if (c->destroyedNow()) continue;
    std::string type = c->typeName();
    // The fallback name is for display only: splitField matches typeName() alone, so it can't be
    // used to address the component.
    comps.push_back({{"type", type.empty() ? sf::typeName(typeid(*c)) : type},
                     {"enabled", c->enabled()},
                     {"fields", sf::readFields(*c)}});
  }
  j["components"] = comps;
  return j;
}

}  // namespace ef::inspect
