// A scene object written out as a template, so it can be copied as if it came from a file.
#include <functional>

#include "engine/component.h"
#include "engine/engine.h"
#include "engine/scene.h"
#include "engine/scene_file.h"
#include "engine/scene_file/field_io.h"

namespace ef {

namespace {

using sf::json;

/// `seg` with "#n" when earlier siblings share its name, as the path grammar reads it.
std::string segment(const Object& o) {
  int index = 0;
  for (const Object* s : o.parent()->children()) {
    if (s == &o) break;
    if (s->name() == o.name()) ++index;
  }
  return index > 0 ? o.name() + "#" + std::to_string(index) : o.name();
}

/// Path of `o` as a template on `root` writes it: "." for the root, "A/B" below it, and
/// "/Scene/Path" for anything outside.
std::string templatePath(const Object& root, const Object& o) {
  if (&o == &root) return ".";
  if (!o.isChildOf(&root)) return "/" + sf::pathOf(o);
  std::string path;
  for (const Object* cur = &o; cur != &root; cur = cur->parent())
    path = path.empty() ? segment(*cur) : segment(*cur) + "/" + path;
  return path;
}

json entryOf(const Object& root, const Object& o, const sf::PathOf& pathFor) {
  json e = json::object();
  e["name"] = o.name();
  if (&o != &root) e["parent"] = templatePath(root, *o.parent());
  if (!o.activeSelf()) e["active"] = false;
  if (!o.tag().empty()) e["tag"] = o.tag();
  if (o.layer() != 0) e["layer"] = o.layer();
  if (const RectData* r = o.rectData()) {
    e["anchorMin"] = sf::fromVec2(r->anchorMin);
    e["anchorMax"] = sf::fromVec2(r->anchorMax);
    e["pivot"] = sf::fromVec2(r->pivot);
    e["sizeDelta"] = sf::fromVec2(r->sizeDelta);
    e["anchoredPosition"] = sf::fromVec2(r->anchoredPosition);
  } else {
    e["position"] = sf::fromVec2(o.localPosition());
  }
  e["rotation"] = o.localRotation();
  e["scale"] = sf::fromVec2(o.localScale());
  json components = json::array();
  for (const auto& c : o.components()) {
    if (c->destroying()) continue;
    if (std::string(c->typeName()).empty()) {
      logWarning("Copy of \"" + sf::pathOf(root) + "\": a component of \"" + sf::pathOf(o) +
              "\" has no registered type and is left out");
      continue;
    }
    json ce = {{"type", c->typeName()}, {"fields", sf::readFields(*c, pathFor)}};
    if (!c->enabled()) ce["enabled"] = false;
    components.push_back(std::move(ce));
  }
  if (!components.empty()) e["components"] = std::move(components);
  return e;
}

}  // namespace

SceneFile SceneFile::capture(const Object& root) {
  const sf::PathOf pathFor = [&root](const Object& o) { return templatePath(root, o); };
  json objects = json::array();
  std::function<void(const Object&)> visit = [&](const Object& o) {
    if (o.destroying()) return;
    objects.push_back(entryOf(root, o, pathFor));
    for (const Object* child : o.children()) visit(*child);
  };
  visit(root);
  return parse(json{{"objects", std::move(objects)}}.dump(), "copy of \"" + sf::pathOf(root) + "\"");
}

}  // namespace ef
