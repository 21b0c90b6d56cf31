// Setting and reading declared fields from JSON (the loader and the inspector's write path).
#include <algorithm>

#include "engine/component.h"
#include "engine/fields.h"
#include "engine/scene_file/field_io.h"
#include "engine/scene_file/refs.h"

namespace ef::sf {

namespace {

// Runs f and puts prefix in front of the location of a ValueError it throws. Nested calls build
// the location from the inside out: a bad third entry of "items" gets "[2]" first and then becomes
// "items[2]".
template <class F>
void guard(std::string_view prefix, F&& f) {
  try {
    f();
  } catch (const ValueError& e) {
    throw ValueError(std::string(prefix) + e.where(), e.problem());
  }
}

// One visitor for a whole component (top level) or for one list element (nameless field).
class ApplyVisitor final : public FieldVisitor {
 public:
  using FieldVisitor::field;
  // Top-level form: fields are looked up by name in values, and only, when given, limits which
  // names are taken. The visitor keeps pointers, so the JSON and the list must outlive it.
  ApplyVisitor(const json& values, const FindObject* find, const std::vector<std::string>* only)
      : values_(&values), find_(find), only_(only) {}
  // Element form: values_ and only_ stay null, and take returns this one value whatever name is
  // asked for.
  ApplyVisitor(const json* element, const FindObject* find) : element_(element), find_(find) {}

  void field(const char* n, bool& v) override { set(n, [&](const json& j) { v = toBool(j); }); }
  void field(const char* n, int& v) override { set(n, [&](const json& j) { v = toInt(j); }); }
  void field(const char* n, float& v) override { set(n, [&](const json& j) { v = toFloat(j); }); }
  void field(const char* n, std::string& v) override { set(n, [&](const json& j) { v = toText(j); }); }
  void field(const char* n, Vec2& v) override { set(n, [&](const json& j) { v = toVec2(j); }); }
  void field(const char* n, Color& v) override { set(n, [&](const json& j) { v = toColor(j); }); }
  void field(const char* n, Object*& v) override {
    // Without a look-up function the reference cannot be resolved yet, so the field keeps its
    // value and its name is noted if the JSON holds it.
    if (!find_) return deferIfPresent(n);
    set(n, [&](const json& j) { v = resolveObject(j, *find_); });
  }
  void componentField(const char* n, const ComponentSlot& slot) override {
    if (!find_) return deferIfPresent(n);
    set(n, [&](const json& j) { assignComponent(slot, j, *find_); });
  }
  void listField(const char* n, const ListSlot& slot) override {
    set(n, [&](const json& j) {
      if (!j.is_array()) throw ValueError("", "expected a list, got " + j.dump());
      // The list takes the length of the JSON array before its elements are visited, so that
      // visitElement finds a slot for each index. Elements are then set in place, one by one: if
      // index 2 does not fit, 0 and 1 already hold their new values.
      slot.resize(j.size());
      for (size_t i = 0; i < j.size(); ++i) {
        ApplyVisitor ev(&j[i], find_);
        guard("[" + std::to_string(i) + "]", [&] { slot.visitElement(ev, i); });
        // The element's visitor only raises a flag, because an element has no name a second pass
        // could use. The flag is turned into the name of the whole list here, and defer keeps that
        // name from being added twice.
        if (ev.deferredHere_) defer(n);
      }
    });
  }
  void custom(const char* n, const CustomSlot& slot) override {
    set(n, [&](const json& j) {
      std::string error;
      // The slot reports a refusal by returning false, with or without a message. Both cases
      // become a ValueError, so guard can add the field name.
      if (!slot.set(toText(j), error)) throw ValueError("", error.empty() ? "value refused" : error);
    });
  }
  void enumField(const char* n, int& v, const std::vector<const char*>& names) override {
    set(n, [&](const json& j) { v = toEnum(j, names); });
  }

  /// Names in `values` the component never declared.
  std::vector<std::string> unknown() const {
    std::vector<std::string> out;
    // With only_ set, names outside it are skipped on purpose and never reach seen_, so they would
    // wrongly count as undeclared.
    if (!values_ || only_) return out;
    for (auto it = values_->begin(); it != values_->end(); ++it)
      if (std::find(seen_.begin(), seen_.end(), it.key()) == seen_.end()) out.push_back(it.key());
    return out;
  }
  std::vector<std::string> deferred;

 private:
  // Returns the JSON meant for field n, or null when the field is to be left as it is. A name
  // found in values_ is recorded in seen_, which unknown later compares with the keys; this
  // includes references that are merely deferred.
  const json* take(const char* n) {
    if (element_) return element_;
    if (only_ && std::find(only_->begin(), only_->end(), n) == only_->end()) return nullptr;
    auto it = values_->find(n);
    if (it == values_->end()) return nullptr;
    seen_.emplace_back(n);
    return &*it;
  }
  template <class F>
  void set(const char* n, F&& f) {
    // A field that the JSON does not mention is no error: f is not called and the field keeps its
    // current value.
    if (const json* j = take(n)) guard(n, [&] { f(*j); });
  }
  void deferIfPresent(const char* n) {
    if (take(n)) defer(n);
  }
  void defer(const char* n) {
    if (element_) {
      deferredHere_ = true;
    } else if (std::find(deferred.begin(), deferred.end(), n) == deferred.end()) {
      deferred.emplace_back(n);
    }
  }

  const json* values_ = nullptr;
  const json* element_ = nullptr;
  const FindObject* find_;
  const std::vector<std::string>* only_ = nullptr;
  std::vector<std::string> seen_;
  bool deferredHere_ = false;
};

// Turns fields into JSON in one of three ways. With no name it collects the fields into an object,
// with a name in only_ it keeps just that field's value, and with element_ set it takes the value
// of a list element. A pathFor function, if given, replaces pathOf for writing references.
class ReadVisitor final : public FieldVisitor {
 public:
  using FieldVisitor::field;
  explicit ReadVisitor(std::string_view only = {}, bool element = false, const PathOf* pathFor = nullptr)
      : only_(only), element_(element), pathFor_(pathFor) {}

  void field(const char* n, bool& v) override { put(n, v); }
  void field(const char* n, int& v) override { put(n, v); }
  void field(const char* n, float& v) override { put(n, v); }
  void field(const char* n, std::string& v) override { put(n, v); }
  void field(const char* n, Vec2& v) override { put(n, fromVec2(v)); }
  void field(const char* n, Color& v) override { put(n, fromColor(v)); }
  void field(const char* n, Object*& v) override { put(n, v ? json(path(*v)) : json()); }
  void componentField(const char* n, const ComponentSlot& slot) override {
    if (!wanted(n)) return;
    const Component* c = slot.get();
    // describeComponent writes paths with pathOf, so it serves when there is no pathFor, and also
    // for null. Otherwise the same "path:type" form is built here around the caller's path.
    if (!pathFor_ || !c) return put(n, describeComponent(c));
    std::string type = c->typeName();
    put(n, type.empty() ? path(c->object()) : path(c->object()) + ":" + type);
  }
  void listField(const char* n, const ListSlot& slot) override {
    if (!wanted(n)) return;
    json arr = json::array();
    for (size_t i = 0; i < slot.size(); ++i) {
      // The elements get the same pathFor, so references inside a list are written like those
      // outside it.
      ReadVisitor ev({}, true, pathFor_);
      slot.visitElement(ev, i);
      arr.push_back(ev.value);
    }
    put(n, arr);
  }
  void custom(const char* n, const CustomSlot& slot) override {
    if (!wanted(n)) return;
    std::string text = slot.get();
    // Copies leave an unset picture or clip at its default: a slot may refuse empty text.
    if (pathFor_ && text.empty() && !element_) return;
    put(n, std::move(text));
  }
  void enumField(const char* n, int& v, const std::vector<const char*>& names) override {
    if (!wanted(n)) return;
    // A number without a name is written as the number itself, which toEnum accepts when the value
    // is read back.
    put(n, v >= 0 && v < static_cast<int>(names.size()) ? json(names[v]) : json(v));
  }

  json value = json::object();  // the fields, or the element's value
  bool found = false;

 private:
  bool wanted(const char* n) const { return element_ || only_.empty() || only_ == n; }
  std::string path(const Object& o) const { return pathFor_ ? (*pathFor_)(o) : pathOf(o); }
  void put(const char* n, json v) {
    if (!wanted(n)) return;
    found = true;
    // An element or a single named field is the whole result, so it replaces the empty object.
    // When fields are collected, the first declaration of a repeated name is kept.
    if (element_ || !only_.empty()) value = std::move(v);
    else if (!value.contains(n)) value[n] = std::move(v);
  }
  std::string_view only_;
  bool element_;
  const PathOf* pathFor_;
};

}  // namespace

// Walks the component's fields once and sets those the JSON names. A caller without a look-up
// function passes null for find, then calls again with a real one and the returned names as only.
// Undeclared names are detected after the walk, so the declared fields are already set when that
// error is thrown, and the error carries the first such name.
std::vector<std::string> applyFields(Component& c, const json& values, const FindObject* find,
                                     const std::vector<std::string>* only) {
  if (!values.is_object()) throw ValueError("", "\"fields\" must be an object of name: value");
  ApplyVisitor v(values, find, only);
  c.fields(v);
  auto unknown = v.unknown();
  if (!unknown.empty()) throw ValueError(unknown.front(), "no such field");
  return v.deferred;
}

json readFields(Component& c) {
  ReadVisitor v;
  c.fields(v);
  return v.value;
}

json readFields(Component& c, const PathOf& pathFor) {
  ReadVisitor v({}, false, &pathFor);
  c.fields(v);
  return v.value;
}

std::optional<json> readField(Component& c, std::string_view name) {
  // ReadVisitor takes an empty name to mean all fields, so an empty name has to be turned away
  // here.
  if (name.empty()) return std::nullopt;
  ReadVisitor v(name);
  c.fields(v);
  if (!v.found) return std::nullopt;
  return v.value;
}

}  // namespace ef::sf
