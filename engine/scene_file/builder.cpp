/*
 * Turns a parsed scene or template document into live objects in two passes. The first walks the
 * entries in file order, creating each object and setting its properties and components; the
 * second fills the fields that had to wait until the file's whole tree stood. A template entry
 * re-enters the same build with per-file state of its own, so its references are settled before
 * the enclosing file applies its values and overrides. Refused values become SceneFileError with
 * object path and field, and the file's roots are destroyed as the error passes.
 */
#include "engine/scene_file/builder.h"

#include <algorithm>
#include <array>

#include "engine/component.h"
#include "engine/scene.h"
#include "engine/scene_file/refs.h"

namespace ef::sf {

namespace {

// Keys that both an entry and an override may carry. A property read in applyProperties must be
// listed here too, or files using it are refused as unknown. The keys parent, name, template and
// overrides are left out, so an override cannot rename or move its target.
constexpr std::array kProperties = {"active",   "tag",      "layer",    "position",         "rotation",
                                    "scale",    "anchorMin", "anchorMax", "pivot",          "anchoredPosition",
                                    "sizeDelta", "persistent", "components"};
constexpr std::array kRectKeys = {"anchorMin", "anchorMax", "pivot", "anchoredPosition", "sizeDelta"};
// Counts open template instances, so a 33rd level is refused; the file given to buildFile from
// outside is not on the stack.
constexpr size_t kMaxTemplateDepth = 32;

bool isProperty(const std::string& key) {
  return std::find(kProperties.begin(), kProperties.end(), key) != kProperties.end();
}

std::string optionalText(const json& e, const char* key) {
  auto it = e.find(key);
  if (it == e.end()) return {};
  return toText(*it);
}

}  // namespace

// State of one file's build. A nested template gets its own, which is why its paths start at its
// own root and not at the roots of the file that includes it.
struct Build::FileBuild {
  const SceneFile::Data& file;
  Scene& scene;
  bool isTemplate;
  Object* parent;
  std::vector<Object*> roots;
  struct Pending {
    Component* component;
    // Points into the parsed document, which must therefore outlive resolvePending; for nested
    // templates the templates_ map holds it.
    const json* fields;
    std::vector<std::string> names;
    std::string path, type;
  };
  std::vector<Pending> pending;

  [[noreturn]] void fail(const std::string& object, const std::string& field, const std::string& problem) const {
    throw SceneFileError(file.name, object, field, problem);
  }

  /// A path as this file means it: from its own roots (then the scene's) for a scene file, from the
  /// single root for a template, where "." is the root and a leading "/" starts at the scene roots.
  Object* find(std::string_view path) const {
    // The file's own roots come first, so "Canvas" means the one just built even if the scene
    // already had another.
    if (!isTemplate) {
      if (Object* o = findAmong(roots, path)) return o;
      return findPath(scene, nullptr, path);
    }
    if (roots.empty()) return nullptr;
    if (path == "." || path.empty()) return roots.front();
    if (path.front() == '/') return findPath(scene, nullptr, path);
    if (path.substr(0, 2) == "./") path.remove_prefix(2);
    return findPath(scene, roots.front(), path);
  }
  /// Path of an entry for messages: its place in the file, the template root's name included.
  std::string describe(const std::string& parentPath, const std::string& name) const {
    if (parentPath.empty()) return name;
    // With root "Panel", parent "Row" and name "Icon" give "Panel/Row/Icon", and parent "." gives
    // "Panel/Icon".
    if (isTemplate && !roots.empty()) {
      std::string root = roots.front()->name();
      return parentPath == "." ? root + "/" + name : root + "/" + parentPath + "/" + name;
    }
    return parentPath + "/" + name;
  }
};

std::vector<Object*> Build::buildFile(const SceneFile& file, Object* parent, bool asTemplate) {
  FileBuild fb{file.data(), scene_, asTemplate, parent, {}, {}};
  try {
    const json& objects = file.data().doc.at("objects");
    // buildTemplate takes the first root unchecked, so an empty template has to stop here; an
    // empty scene file just returns no roots.
    if (asTemplate && objects.empty()) fb.fail("", "objects", "a template needs a root object");
    for (size_t i = 0; i < objects.size(); ++i) buildEntry(fb, objects[i], i);
    resolvePending(fb);
  } catch (...) {
    for (Object* r : fb.roots) scene_.destroyImmediate(r);
    throw;
  }
  return fb.roots;
}

// Checks the entry's shape and finds its parent before creating anything. Overrides come last and
// in list order, so a later one wins over an earlier one and over the entry's own values.
void Build::buildEntry(FileBuild& fb, const json& e, size_t index) {
  std::string where = "objects[" + std::to_string(index) + "]";
  if (!e.is_object()) fb.fail(where, "", "an object entry must be a JSON object");
  std::string parentPath, name;
  try {
    parentPath = optionalText(e, "parent");
    name = optionalText(e, "name");
  } catch (const ValueError& err) {
    fb.fail(where, e.contains("name") ? "name" : "parent", err.problem());
  }
  bool hasTemplate = e.contains("template");
  // An unnamed instance keeps the name of its template's root.
  if (name.empty() && !hasTemplate) fb.fail(where, "name", "an object needs a name");
  if (name.find('/') != std::string::npos) fb.fail(where, "name", "a name may not contain '/' (it separates paths)");
  for (auto it = e.begin(); it != e.end(); ++it) {
    const std::string& k = it.key();
    bool known = isProperty(k) || k == "parent" || k == "name" || k == "template" ||
                 (hasTemplate && k == "overrides");
    if (!known) fb.fail(fb.describe(parentPath, name.empty() ? where : name), k, "unknown property");
  }

  // Decided by the key's presence, not its text: in a template, "parent": "" makes a child of the
  // root, since find reads an empty path as the root.
  bool isRoot = !e.contains("parent");
  // Entry 0 without a parent and entry 3 with one both pass; entry 0 with a parent or entry 3
  // without one fails.
  if (fb.isTemplate && (isRoot != (index == 0)))
    fb.fail(fb.describe(parentPath, name), "parent",
            index == 0 ? "a template's first entry is its root and has no parent"
                       : "a template has one root; every other entry needs a parent");
  Object* parentObj = fb.parent;
  if (!isRoot) {
    parentObj = fb.find(parentPath);
    if (!parentObj)
      fb.fail(fb.describe(parentPath, name), "parent",
              "no object at path \"" + parentPath + "\" (parents come before their children)");
  }

  Object* o = nullptr;
  std::string path;
  if (hasTemplate) {
    // An unnamed instance learns its name only once its template is built, so the path is worked
    // out again afterwards.
    path = fb.describe(parentPath, name.empty() ? "(instance)" : name);
    o = buildTemplate(fb, e, path, parentObj);
    if (!name.empty()) o->setName(name);
    path = fb.describe(parentPath, o->name());
  } else {
    o = scene_.create(name, parentObj);
    path = fb.describe(parentPath, name);
  }
  // Recorded before any value is set, so a bad property still leaves the root where buildFile's
  // cleanup finds it.
  if (isRoot) fb.roots.push_back(o);
  applyProperties(fb, *o, e, path, hasTemplate);

  auto ov = e.find("overrides");
  if (ov == e.end()) return;
  if (!ov->is_array()) fb.fail(path, "overrides", "expected a list of {\"path\": ..., values}");
  for (size_t i = 0; i < ov->size(); ++i) {
    const json& entry = (*ov)[i];
    std::string field = "overrides[" + std::to_string(i) + "]";
    if (!entry.is_object() || !entry.contains("path") || !entry["path"].is_string())
      fb.fail(path, field, "an override needs a \"path\" inside the instance");
    std::string rel = entry["path"].get<std::string>();
    Object* target = rel == "." ? o : findPath(scene_, o, rel);
    if (!target) fb.fail(path, field + ".path", "no object at path \"" + rel + "\" inside the instance");
    for (auto it = entry.begin(); it != entry.end(); ++it)
      if (it.key() != "path" && !isProperty(it.key())) fb.fail(path + "/" + rel, it.key(), "unknown property");
    // References in an override queue in this file's pending list, so they follow this file's path
    // rules and are set after the template's own.
    applyProperties(fb, *target, entry, rel == "." ? path : path + "/" + rel, true);
  }
}

Object* Build::buildTemplate(FileBuild& fb, const json& e, const std::string& path, Object* parent) {
  std::string rel;
  try {
    rel = toText(e["template"]);
  } catch (const ValueError& err) {
    fb.fail(path, "template", err.problem());
  }
  // Normalised so that "ui/../ui/a.json" and "ui/a.json" share one key in both the cycle check and
  // the cache. The path counts from the base folder, even for a template included by another
  // template.
  std::string key = (baseDir_ / rel).lexically_normal().string();
  // If A includes B and B includes A, the stack holds A and B when A comes up again. Sibling
  // instances of one template pass, as the first is popped before the second starts.
  if (std::find(stack_.begin(), stack_.end(), key) != stack_.end())
    fb.fail(path, "template", "template \"" + rel + "\" includes itself");
  if (stack_.size() >= kMaxTemplateDepth)
    fb.fail(path, "template", "templates nest deeper than " + std::to_string(kMaxTemplateDepth));
  auto it = templates_.find(key);
  if (it == templates_.end()) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(key, ec)) fb.fail(path, "template", "no template file \"" + key + "\"");
    it = templates_.emplace(key, SceneFile::read(key)).first;
  }
  stack_.push_back(key);
  std::vector<Object*> made;
  try {
    // Nested builds may add to templates_ while this file is in use; std::map keeps references to
    // its elements valid across insertions.
    made = buildFile(it->second, parent, true);
  } catch (const SceneFileError& err) {
    stack_.pop_back();
    // File, object and field stay those of the inner file, and each level appends its own
    // instance, innermost first.
    throw SceneFileError(err.file(), err.object(), err.field(),
                         err.problem() + " (in instance \"" + path + "\" of " + fb.file.name + ")");
  }
  stack_.pop_back();
  return made.front();
}

// Touches only the keys present, so it serves a fresh object and an override alike. The variable
// key is assigned inside each contains() call, which lets the handler name the property whose
// value was refused.
void Build::applyProperties(FileBuild& fb, Object& o, const json& e, const std::string& path, bool instance) {
  const char* key = "";
  try {
    bool rect = std::any_of(kRectKeys.begin(), kRectKeys.end(), [&](const char* k) { return e.contains(k); });
    if (rect) {
      RectData& r = o.makeRect();
      // Anchors are set as a pair, so one the file omits starts from its current value: giving
      // only anchorMin keeps anchorMax.
      Vec2 mn = r.anchorMin, mx = r.anchorMax;
      if (e.contains(key = "anchorMin")) mn = toVec2(e[key]);
      if (e.contains(key = "anchorMax")) mx = toVec2(e[key]);
      o.setAnchors(mn, mx);
      if (e.contains(key = "pivot")) o.setPivot(toVec2(e[key]));
      if (e.contains(key = "sizeDelta")) o.setSizeDelta(toVec2(e[key]));
      if (e.contains(key = "anchoredPosition")) o.setAnchoredPosition(toVec2(e[key]));
    }
    if (e.contains(key = "position")) o.setLocalPosition(toVec2(e[key]));
    if (e.contains(key = "rotation")) o.setLocalRotation(toFloat(e[key]));
    if (e.contains(key = "scale")) {
      const json& s = e[key];
      // A single number scales both axes: 2 becomes (2, 2).
      o.setLocalScale(s.is_number() ? Vec2{s.get<float>(), s.get<float>()} : toVec2(s));
    }
    if (e.contains(key = "tag")) o.setTag(toText(e[key]));
    if (e.contains(key = "layer")) {
      const json& l = e[key];
      // An unknown name gives -1 and so fails the range check below.
      int layer = l.is_string() ? layerByName(l.get<std::string>()) : toInt(l);
      if (layer < 0 || layer > 31)
        throw ValueError("", l.is_string() ? "no layer named " + l.dump() : "layer must be 0..31");
      o.setLayer(layer);
    }
    if (e.contains(key = "persistent")) {
      bool p = toBool(e[key]);
      // Depends on the key being present, not on its value: even false is refused on an object
      // with a parent.
      if (o.parent()) throw ValueError("", "only root objects can be persistent");
      o.setPersistent(p);
    }
    if (e.contains(key = "active")) o.setActive(toBool(e[key]));
  } catch (const ValueError& err) {
    fb.fail(path, key, err.problem());
  }
  if (auto c = e.find("components"); c != e.end()) applyComponents(fb, o, *c, path, instance);
}

void Build::applyComponents(FileBuild& fb, Object& o, const json& list, const std::string& path, bool instance) {
  if (!list.is_array()) fb.fail(path, "components", "expected a list of {\"type\": ..., \"fields\": {...}}");
  for (size_t i = 0; i < list.size(); ++i) {
    const json& ce = list[i];
    std::string where = "components[" + std::to_string(i) + "]";
    if (!ce.is_object() || !ce.contains("type") || !ce["type"].is_string())
      fb.fail(path, where, "a component needs a \"type\"");
    std::string type = ce["type"].get<std::string>();
    for (auto it = ce.begin(); it != ce.end(); ++it)
      if (it.key() != "type" && it.key() != "enabled" && it.key() != "fields")
        fb.fail(path, type, "unknown key \"" + it.key() + "\" (fields go under \"fields\")");
    Component* c = nullptr;
    if (instance) {
      // The k-th entry of a type overrides the k-th component of that type the template made.
      size_t k = 0;
      // For a list of A, B, A the third entry finds one earlier A, so k is 1.
      for (size_t j = 0; j < i; ++j)
        if (list[j].is_object() && list[j].value("type", "") == type) ++k;
      // The tests before k-- short-circuit, so it counts only live components of this type: k = 1
      // passes the first A and stops at the second. If there is no second, c stays null and a new
      // A is created below.
      for (auto& existing : o.components())
        if (!existing->destroying() && type == existing->typeName() && k-- == 0) {
          c = existing.get();
          break;
        }
    }
    if (!c) {
      if (!ComponentRegistry::instance().has(type))
        fb.fail(path, where, "unknown component type \"" + type + "\"");
      c = ComponentRegistry::instance().create(type, o);
    }
    if (auto en = ce.find("enabled"); en != ce.end()) {
      if (!en->is_boolean()) fb.fail(path, type + ".enabled", "expected true or false, got " + en->dump());
      c->setEnabled(en->get<bool>());
    }
    auto fields = ce.find("fields");
    if (fields == ce.end()) continue;
    try {
      // No finder is passed yet; the names that come back are the fields left for resolvePending.
      auto deferred = applyFields(*c, *fields, nullptr);
      if (!deferred.empty()) fb.pending.push_back({c, &*fields, std::move(deferred), path, type});
    } catch (const ValueError& err) {
      fb.fail(path, err.where().empty() ? type : type + "." + err.where(), err.problem());
    } catch (const SceneFileError&) {
      // SceneFileError is a std::exception too, so without this handler the one below would wrap
      // it and lose its own file and path.
      throw;
    } catch (const std::exception& err) {  // a component's own setter gave up
      fb.fail(path, type, err.what());
    }
  }
}

// Runs after the last entry, so a reference may point to an object listed later in the file.
void Build::resolvePending(FileBuild& fb) {
  FindObject find = [&fb](std::string_view p) { return fb.find(p); };
  for (auto& p : fb.pending) {
    try {
      // The same fields as in the first call, now with a finder and the names that call returned.
      applyFields(*p.component, *p.fields, &find, &p.names);
    } catch (const ValueError& err) {
      fb.fail(p.path, p.type + "." + err.where(), err.problem());
    } catch (const SceneFileError&) {
      throw;
    } catch (const std::exception& err) {
      fb.fail(p.path, p.type, err.what());
    }
  }
}

}  // namespace ef::sf
