// Reading clip files into animator controllers, with every fault named by file and key.
#include "engine/animator/clip_file.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/asset_path.h"
#include "engine/scene_file/field_io.h"

namespace ef {

namespace {

using nlohmann::json;

// Gives, for example, walk.json: key "states[0].name": followed by the problem; a fault of the
// whole file has an empty key and leaves that part out.
std::string formatError(const std::string& file, const std::string& key, const std::string& problem) {
  return file + ":" + (key.empty() ? " " : " key \"" + key + "\": ") + problem;
}

// at() and dot() build the key path used in errors, such as states[0].tracks[1].keys. At the top
// level the key is empty and dot() adds no leading dot.
std::string at(const std::string& key, size_t i) { return key + "[" + std::to_string(i) + "]"; }
std::string dot(const std::string& key, const char* name) { return key.empty() ? name : key + "." + name; }

const char* paramTypeName(ParamType t) {
  switch (t) {
    case ParamType::Float: return "float";
    case ParamType::Int: return "int";
    case ParamType::Bool: return "bool";
    case ParamType::Trigger: return "trigger";
  }
  return "";
}

// Walks one parsed document and fills a new controller as it goes, throwing at the first fault.
// Names are checked against what the controller already holds, so the order in read() matters:
// parameters, then states, then transitions and the default state.
class Reader {
 public:
  explicit Reader(const std::string& file) : file_(file) {}

  ControllerPtr read(const json& doc) {
    if (!doc.is_object()) fail("", "expected {\"states\": [...]} at the top");
    allow(doc, "", {"parameters", "states", "transitions", "defaultState", "writeDefaults"});
    auto c = std::make_shared<AnimatorController>();
    ctrl_ = c.get();
    // States and conditions look their parameters up by name, so these must be declared first,
    // wherever they stand in the file.
    if (auto p = doc.find("parameters"); p != doc.end()) parameters(*p);
    auto states = doc.find("states");
    if (states == doc.end() || !states->is_array() || states->empty())
      fail("states", "a clip file needs a list of at least one state");
    // All states exist before the first transition is read, so a transition may lead to a state
    // further down the list.
    for (size_t i = 0; i < states->size(); ++i) state((*states)[i], at("states", i));
    if (auto t = doc.find("transitions"); t != doc.end()) transitions(*t);
    if (auto d = doc.find("defaultState"); d != doc.end()) {
      std::string name = text(*d, "defaultState");
      if (ctrl_->stateIndex(name) < 0) fail("defaultState", "no state named \"" + name + "\"");
      ctrl_->defaultState(name);
    }
    if (auto w = doc.find("writeDefaults"); w != doc.end()) ctrl_->writeDefaults(boolean(*w, "writeDefaults"));
    return c;
  }

 private:
  // Being noreturn lets callers go on as if the check had passed, and lets value() end its catch
  // block without a return.
  [[noreturn]] void fail(const std::string& key, const std::string& problem) const {
    throw ClipFileError(file_, key, problem);
  }

  void allow(const json& obj, const std::string& key, std::initializer_list<const char*> keys) const {
    // Refuses a misspelt key such as "lenght" instead of silently ignoring it. Callers make sure
    // that obj is an object beforehand.
    for (auto it = obj.begin(); it != obj.end(); ++it)
      if (std::none_of(keys.begin(), keys.end(), [&](const char* k) { return it.key() == k; }))
        fail(dot(key, it.key().c_str()), "unknown key");
  }
  const json& object(const json& j, const std::string& key) const {
    if (!j.is_object()) fail(key, "expected an object {...}");
    return j;
  }
  const json& list(const json& j, const std::string& key) const {
    if (!j.is_array()) fail(key, "expected a list [...]");
    return j;
  }
  /// Runs a value conversion of the scene-file coding, naming this key when it refuses.
  template <class F>
  auto value(const std::string& key, F&& convert) const {
    try {
      return convert();
    } catch (const sf::ValueError& e) {
      // Only ValueError is translated here; any other exception passes through unchanged.
      fail(key, e.problem());
    }
  }
  float number(const json& j, const std::string& key) const {
    float f = value(key, [&] { return sf::toFloat(j); });
    // A JSON number such as 1e39 is a fine double but lies beyond the range of float, so the
    // converted value is what gets tested.
    if (!std::isfinite(f)) fail(key, "expected a finite number");
    return f;
  }
  // Also reads a transition's exitTime and offset, so those cannot be negative either.
  float time(const json& j, const std::string& key) const {
    float t = number(j, key);
    if (t < 0) fail(key, "times are seconds from the start of the clip, 0 or more");
    return t;
  }
  bool boolean(const json& j, const std::string& key) const { return value(key, [&] { return sf::toBool(j); }); }
  // Refuses empty text. A track's path and a transition's "from" may be empty, so they are read
  // with sf::toText directly.
  std::string text(const json& j, const std::string& key) const {
    std::string s = value(key, [&] { return sf::toText(j); });
    if (s.empty()) fail(key, "expected a name, got an empty text");
    return s;
  }

  // --- parameters ------------------------------------------------------------------------------

  void parameters(const json& j) {
    list(j, "parameters");
    for (size_t i = 0; i < j.size(); ++i) {
      const std::string key = at("parameters", i);
      const json& p = object(j[i], key);
      allow(p, key, {"name", "type", "default"});
      if (!p.contains("name")) fail(key, "a parameter needs a \"name\"");
      if (!p.contains("type")) fail(key, "a parameter needs a \"type\": float, int, bool or trigger");
      std::string name = text(p["name"], dot(key, "name"));
      // Everything else refers to parameters by name, so a second one of the same name would be
      // ambiguous.
      if (ctrl_->paramIndex(name) >= 0) fail(dot(key, "name"), "a second parameter named \"" + name + "\"");
      std::string type = text(p["type"], dot(key, "type"));
      // Tested with contains() first, because operator[] on a const json must not be given a key
      // that is absent.
      const json* def = p.contains("default") ? &p["default"] : nullptr;
      const std::string defKey = dot(key, "default");
      if (type == "float") {
        ctrl_->floatParam(name, def ? number(*def, defKey) : 0);
      } else if (type == "int") {
        ctrl_->intParam(name, def ? value(defKey, [&] { return sf::toInt(*def); }) : 0);
      } else if (type == "bool") {
        ctrl_->boolParam(name, def ? boolean(*def, defKey) : false);
      } else if (type == "trigger") {
        if (def) fail(defKey, "a trigger has no default: it is set by code and used up");
        ctrl_->trigger(name);
      } else {
        fail(dot(key, "type"), "unknown type \"" + type + "\" (float, int, bool or trigger)");
      }
    }
  }

  // Turns a parameter name used in a state or condition into its definition, or fails at the key
  // that used it. The reference stays good because parameters() has finished adding by then.
  const ParamDef& param(const std::string& name, const std::string& key) const {
    int i = ctrl_->paramIndex(name);
    if (i < 0) fail(key, "no parameter named \"" + name + "\" (declare it under \"parameters\")");
    return ctrl_->params()[i];
  }

  // --- states and their clips ------------------------------------------------------------------

  void state(const json& j, const std::string& key) {
    object(j, key);
    allow(j, key, {"name", "length", "loop", "speed", "speedParameter", "timeParameter", "tracks", "events"});
    if (!j.contains("name")) fail(key, "a state needs a \"name\"");
    std::string name = text(j["name"], dot(key, "name"));
    if (ctrl_->stateIndex(name) >= 0) fail(dot(key, "name"), "a second state named \"" + name + "\"");
    AnimationClip clip(name);
    // -1 means no length was given, and the limit checks on keys and events are then skipped. The
    // length is read before the tracks because track() needs it, whatever the order in the file.
    float length = -1;
    if (auto l = j.find("length"); l != j.end()) clip.length(length = time(*l, dot(key, "length")));
    if (auto l = j.find("loop"); l != j.end()) clip.loop(boolean(*l, dot(key, "loop")));
    if (auto t = j.find("tracks"); t != j.end()) {
      list(*t, dot(key, "tracks"));
      for (size_t i = 0; i < t->size(); ++i) track(clip, (*t)[i], at(dot(key, "tracks"), i), length);
    }
    if (auto e = j.find("events"); e != j.end()) {
      list(*e, dot(key, "events"));
      for (size_t i = 0; i < e->size(); ++i) {
        const std::string ek = at(dot(key, "events"), i);
        const json& ev = (*e)[i];
        if (!ev.is_array() || ev.size() != 2) fail(ek, "an event is [time, \"Name\"]");
        float t = time(ev[0], ek + "[0]");
        // An event exactly at the clip's length is allowed. The message prints the JSON number
        // itself rather than its float conversion.
        if (length >= 0 && t > length) fail(ek, "at " + ev[0].dump() + " s, past the clip's length");
        clip.event(t, text(ev[1], ek + "[1]"));
      }
    }
    // The clip is moved in only after its tracks and events are complete. What follows is set on
    // the stored state through the returned reference.
    StateDef& st = ctrl_->state(name, std::move(clip));
    if (auto s = j.find("speed"); s != j.end()) st.setSpeed(number(*s, dot(key, "speed")));
    // Handles both fields with the same checks by pairing each name with the StateDef method that
    // stores it. Either one must name a declared float parameter.
    for (auto [field, setter] : {std::pair{"speedParameter", &StateDef::speedParameter},
                                 std::pair{"timeParameter", &StateDef::timeParameter}}) {
      auto p = j.find(field);
      if (p == j.end()) continue;
      const std::string pk = dot(key, field);
      std::string pname = text(*p, pk);
      if (param(pname, pk).type != ParamType::Float)
        fail(pk, "\"" + pname + "\" is a " + paramTypeName(param(pname, pk).type) + " parameter; this needs a float");
      (st.*setter)(pname);
    }
  }

  void track(AnimationClip& clip, const json& j, const std::string& key, float length) {
    object(j, key);
    allow(j, key, {"path", "property", "interp", "keys"});
    // No path, or an empty one, means the animated object itself.
    std::string path = j.contains("path") ? value(dot(key, "path"), [&] { return sf::toText(j["path"]); }) : "";
    if (!j.contains("property")) fail(key, "a track needs a \"property\"");
    std::string prop = text(j["property"], dot(key, "property"));
    // For these two, a given "interp" can only be "step". Without one, interp stays Linear but has
    // no effect, since active() and picture() choose Step themselves.
    const bool stepped = prop == "active" || prop == "picture";
    Interp interp = Interp::Linear;
    if (auto i = j.find("interp"); i != j.end()) {
      std::string name = text(*i, dot(key, "interp"));
      if (name == "linear") interp = Interp::Linear;
      else if (name == "step") interp = Interp::Step;
      else if (name == "smooth") interp = Interp::Smooth;
      else fail(dot(key, "interp"), "unknown interpolation \"" + name + "\" (linear, step or smooth)");
      if (stepped && interp != Interp::Step) fail(dot(key, "interp"), prop + " tracks always step");
    }
    if (!j.contains("keys")) fail(key, "a track needs \"keys\": [[time, value], ...]");
    const json& keys = list(j["keys"], dot(key, "keys"));
    if (keys.empty()) fail(dot(key, "keys"), "a track needs at least one key");
    // Each key as [time, value]; `convert` reads the value.
    auto read = [&](auto convert) {
      using T = decltype(convert(json(), std::string()));
      // T is whatever the converter returns, so vec2 yields Key<Vec2> and the one for "active"
      // yields Key<bool>, as the matching clip method expects. The keys may stand in any order,
      // because the clip sorts them.
      std::vector<Key<T>> out;
      for (size_t i = 0; i < keys.size(); ++i) {
        const std::string kk = at(dot(key, "keys"), i);
        const json& k = keys[i];
        if (!k.is_array() || k.size() != 2) fail(kk, "a key is [time, value]");
        float t = time(k[0], kk + "[0]");
        if (length >= 0 && t > length) fail(kk, "at " + k[0].dump() + " s, past the clip's length");
        out.push_back({t, convert(k[1], kk + "[1]")});
      }
      return out;
    };
    auto vec2 = [this](const json& v, const std::string& k) { return value(k, [&] { return sf::toVec2(v); }); };
    auto num = [this](const json& v, const std::string& k) { return number(v, k); };
    if (prop == "position") {
      clip.position(path, read(vec2), interp);
    } else if (prop == "rotation") {
      clip.rotation(path, read(num), interp);
    } else if (prop == "scale") {
      clip.scale(path, read([&](const json& v, const std::string& k) {
        // A single number scales both axes: 2 is read as {2, 2}.
        if (v.is_number()) {
          float s = number(v, k);
          return Vec2{s, s};
        }
        return vec2(v, k);
      }), interp);
    } else if (prop == "anchoredPosition") {
      clip.anchoredPosition(path, read(vec2), interp);
    } else if (prop == "color") {
      clip.color(path, read([this](const json& v, const std::string& k) { return value(k, [&] { return sf::toColor(v); }); }),
                 interp);
    } else if (prop == "alpha") {
      clip.alpha(path, read(num), interp);
    } else if (prop == "fill") {
      clip.fill(path, read(num), interp);
    } else if (prop == "active") {
      clip.active(path, read([this](const json& v, const std::string& k) { return boolean(v, k); }));
    } else if (prop == "picture") {
      clip.picture(path, read([this](const json& v, const std::string& k) { return text(v, k); }));
    } else {
      // Properties are matched by exact name. Float and discrete tracks need functions, so a file
      // cannot describe them.
      fail(dot(key, "property"), "unknown property \"" + prop +
                                     "\" (position, rotation, scale, anchoredPosition, color, alpha, fill, "
                                     "active or picture)");
    }
  }

  // --- transitions -----------------------------------------------------------------------------

  void transitions(const json& j) {
    list(j, "transitions");
    for (size_t i = 0; i < j.size(); ++i) {
      const std::string key = at("transitions", i);
      const json& t = object(j[i], key);
      allow(t, key, {"from", "to", "conditions", "exitTime", "offset"});
      // Stays empty when "from" is missing, and an empty name is passed on without a state lookup.
      std::string from;
      if (t.contains("from")) {
        from = value(dot(key, "from"), [&] { return sf::toText(t["from"]); });
        if (!from.empty() && ctrl_->stateIndex(from) < 0) fail(dot(key, "from"), "no state named \"" + from + "\"");
      }
      if (!t.contains("to")) fail(key, "a transition needs \"to\"");
      std::string to = text(t["to"], dot(key, "to"));
      if (ctrl_->stateIndex(to) < 0) fail(dot(key, "to"), "no state named \"" + to + "\"");
      // The definition is already in the controller and is filled in place. A fault further down
      // still discards everything, since read() then never returns the controller.
      TransitionDef& def = ctrl_->transition(from, to);
      if (auto e = t.find("exitTime"); e != t.end()) def.exitTime(time(*e, dot(key, "exitTime")));
      if (auto o = t.find("offset"); o != t.end()) def.startAt(time(*o, dot(key, "offset")));
      if (auto c = t.find("conditions"); c != t.end()) {
        list(*c, dot(key, "conditions"));
        for (size_t k = 0; k < c->size(); ++k) condition(def, (*c)[k], at(dot(key, "conditions"), k));
      }
      // Can only be decided once both the conditions and the exit time have been read.
      if (def.conditions.empty() && !def.hasExitTime)
        fail(key, "a transition without conditions needs an \"exitTime\"");
    }
  }

  // Reads one test of a parameter; the parameter's type decides which comparisons are allowed.
  // Bools and triggers take "is", ints take the four others, floats only greater and less.
  void condition(TransitionDef& def, const json& j, const std::string& key) {
    object(j, key);
    allow(j, key, {"parameter", "is", "greater", "less", "equals", "notEquals"});
    if (!j.contains("parameter")) fail(key, "a condition needs a \"parameter\"");
    std::string name = text(j["parameter"], dot(key, "parameter"));
    const ParamDef& p = param(name, dot(key, "parameter"));
    // allow() has already refused foreign keys, so the size counts the comparisons: 1 is the
    // parameter alone, 2 is one comparison.
    if (j.size() > 2) fail(key, "a condition compares one way: is, greater, less, equals or notEquals");
    const std::string type = paramTypeName(p.type);
    if (p.type == ParamType::Trigger || p.type == ParamType::Bool) {
      // "is" may be left out: {"parameter": "grounded"} waits for grounded to be true.
      bool want = true;
      if (j.size() == 2) {
        if (!j.contains("is")) fail(key, "a " + type + " parameter is tested with \"is\"");
        want = boolean(j["is"], dot(key, "is"));
      }
      if (p.type == ParamType::Trigger && !want) fail(dot(key, "is"), "a trigger can only be waited for (true)");
      def.whenBool(name, want);
      return;
    }
    if (j.size() == 1) fail(key, "a " + type + " parameter needs greater, less, equals or notEquals");
    if (j.contains("is")) fail(key, "\"is\" tests bools and triggers; \"" + name + "\" is a " + type + " parameter");
    std::string op;
    // Exactly one of these is present by now, since the size is 2 and "is" has been ruled out, so
    // op cannot stay empty.
    for (const char* o : {"greater", "less", "equals", "notEquals"})
      if (j.contains(o)) op = o;
    const std::string ok = dot(key, op.c_str());
    // Computed floats seldom hit an exact value, so an equality test on one would be unreliable.
    if (p.type == ParamType::Float && (op == "equals" || op == "notEquals"))
      fail(ok, "a float is compared with greater or less");
    const json& arg = j[op];
    // An int argument goes through float and is cast back for the equality tests, so 3 becomes 3.0
    // and then 3 again.
    float v = p.type == ParamType::Int ? static_cast<float>(value(ok, [&] { return sf::toInt(arg); })) : number(arg, ok);
    if (op == "greater") def.whenGreater(name, v);
    else if (op == "less") def.whenLess(name, v);
    else if (op == "equals") def.whenEquals(name, static_cast<int>(v));
    else def.whenNotEquals(name, static_cast<int>(v));
  }

  // A reference, so the string given to the constructor must outlive the reader.
  const std::string& file_;
  // Does not own the controller; the shared pointer in read() does, and frees it if a fault is
  // thrown.
  AnimatorController* ctrl_ = nullptr;
};

// A parsed controller with the write time its file had; the entry counts only while that time is
// unchanged.
struct Cached {
  std::filesystem::file_time_type time;
  ControllerPtr controller;
};

std::map<std::string, Cached>& cache() {
  // Created on first use, so it is ready even for a call made while other statics are being
  // initialised.
  static std::map<std::string, Cached> c;
  return c;
}

}  // namespace

// The base class is initialised first, so the message is built before the three strings are moved
// into the members.
ClipFileError::ClipFileError(std::string file, std::string key, std::string problem)
    : std::runtime_error(formatError(file, key, problem)),
      file_(std::move(file)),
      key_(std::move(key)),
      problem_(std::move(problem)) {}

// The name serves only for error messages; nothing is read from disk here.
ControllerPtr parseClipFile(std::string_view text, const std::string& name) {
  json doc;
  try {
    doc = json::parse(text.begin(), text.end(), nullptr, true, /*ignore_comments=*/true);
  } catch (const json::parse_error& e) {
    std::string msg = e.what();
    // Cuts the library's bracketed exception tag from the front, leaving the position and the
    // reason.
    if (auto close = msg.find("] "); close != std::string::npos) msg.erase(0, close + 2);
    throw ClipFileError(name, "", "bad JSON: " + msg);
  }
  return Reader(name).read(doc);
}

// Loads a file at most once per write time, so animators naming the same unchanged file share one
// controller. After an edit the next load returns a new controller, while animators already
// running keep the one they hold.
ControllerPtr loadClipFile(const std::string& path) {
  // Normalising lets a/../b.json and b.json share one cache entry.
  const std::filesystem::path full = assetPath(path).lexically_normal();
  std::error_code ec;
  // Taken before the contents are read: if the file is rewritten in between, the stored time is
  // the older one and the next load reads it again.
  const auto time = std::filesystem::last_write_time(full, ec);
  if (ec) throw ClipFileError(path, "", "cannot read the file");
  auto it = cache().find(full.string());
  if (it != cache().end() && it->second.time == time) return it->second.controller;
  std::ifstream in(full, std::ios::binary);
  if (!in) throw ClipFileError(path, "", "cannot read the file");
  std::ostringstream textOf;
  textOf << in.rdbuf();
  ControllerPtr c = parseClipFile(textOf.str(), path);
  // Reached only when parsing succeeded, so a faulty file is never cached and is tried again on
  // the next load.
  cache()[full.string()] = {time, c};
  return c;
}

// Goes by the ending alone, in lower case: "hero.json" is taken for a file, while "hero.JSON" is
// looked up as a controller name.
bool isClipFileName(std::string_view name) { return name.ends_with(".json"); }

}  // namespace ef
