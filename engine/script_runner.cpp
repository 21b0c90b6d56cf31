/*
 * Plays a script file against a live App by giving a ScriptDriver hooks that step frames, take
 * screenshots, find touchable objects and compare fields, then adding commands and conditions for
 * preferences, device state, sounds and volume. Registered ScriptExtension functions are applied
 * next and the caller's extend last, before the file runs. The lambdas capture app, engine and
 * services by reference, so these must outlive the run. Misused commands and unusable values are
 * reported by throwing ScriptError or ScriptNumberError.
 */
#include "engine/script_runner.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <vector>

#include "engine/app.h"
#include "engine/audio.h"
#include "engine/driver.h"
#include "engine/haptics.h"
#include "engine/input.h"
#include "engine/inspect.h"
#include "engine/physics.h"
#include "engine/services.h"
#include "engine/store.h"

namespace ef {

namespace {

// The first active and enabled collider in component order decides the point; later ones are not
// looked at.
std::optional<Vec2> touchPointOf(Object& o) {
  for (auto* c : o.getComponents<Collider>())
    if (c->isActiveAndEnabled()) return c->bounds().center();
  return std::nullopt;  // the driver falls back to the rectangle or the position
}

// Walks the scene depth first with its own stack. An inactive object is dropped before its
// children are pushed, so its whole subtree is skipped. The stack pops from the back, so later
// siblings come out before earlier ones.
void interactiveObjects(Scene& scene, std::vector<Object*>& out) {
  std::vector<Object*> stack(scene.roots().begin(), scene.roots().end());
  while (!stack.empty()) {
    Object* o = stack.back();
    stack.pop_back();
    if (!o->activeInHierarchy()) continue;
    bool takes = false;
    // The flag keeps an object from being listed twice when several of its components qualify.
    for (auto& c : o->components())
      if (c->isActiveAndEnabled() && (c->handlesPointer() || dynamic_cast<Collider*>(c.get()))) takes = true;
    if (takes) out.push_back(o);
    stack.insert(stack.end(), o->children().begin(), o->children().end());
  }
}

// "5" is an integer, "5.0" a float, anything else text. Numbers past an int's or a float's range
// are refused rather than wrapped.
bool writePref(const std::string& key, const std::string& value) {
  char* end = nullptr;
  // The strto functions set errno on failure but never clear it, so an old ERANGE would otherwise
  // condemn a good number.
  errno = 0;
  if (value.find('.') != std::string::npos) {
    float f = std::strtof(value.c_str(), &end);
    // The whole text must be consumed: "5.0x" stops early and falls through to the error at the
    // bottom.
    if (end == value.c_str() + value.size()) {
      if (errno == ERANGE || !std::isfinite(f)) throw ScriptNumberError("pref value '" + value + "' is not a float");
      return Prefs::setFloat(key, f);
    }
  } else {
    long long n = std::strtoll(value.c_str(), &end, 10);
    // For empty text strtoll stops where it began, which is also the end, so without the empty
    // test it would be stored as 0.
    if (!value.empty() && end == value.c_str() + value.size()) {
      // 3000000000 fits a long long and sets no ERANGE, so the int limits are compared separately.
      if (errno == ERANGE || n < INT_MIN || n > INT_MAX)
        throw ScriptNumberError("pref value '" + value + "' is outside an integer's range");
      return Prefs::setInt(key, static_cast<int>(n));
    }
  }
  throw ScriptError("pref value '" + value + "' is neither an integer nor a float with a point");
}

}  // namespace

int playScript(App& app, DesktopServices& services, const std::string& path,
               const std::function<void(ScriptDriver&)>& extend) {
  Engine& engine = app.engine();
  ScriptDriver::Hooks hooks;
  hooks.step = [&app] {
    double dt = app.nextFrameTime();
    app.stepWith(dt);
    // Checked after the step, so a signal ends the script between frames and not in the middle of
    // one.
    if (int sig = App::stopSignal()) throw ScriptError("stopped by signal " + std::to_string(sig));
    return dt;
  };
  hooks.screenshot = [&app](const std::string& file) { return app.saveScreenshot(file); };
  hooks.touchPoint = touchPointOf;
  hooks.interactive = [&engine](std::vector<Object*>& out) { interactiveObjects(engine.scene(), out); };
  hooks.compareField = [](Object& o, const std::string& field, const std::string& expected, std::string& seen) {
    inspect::Comparison c = inspect::compare(o, field, inspect::parseValue(expected));
    // Strings are taken as they are because dump() would put JSON quotes around them.
    seen = c.actual.is_string() ? c.actual.get<std::string>() : c.actual.dump();
    if (!c.equal && !c.message.empty() && c.actual.is_null()) seen = c.message;
    return c.equal;
  };
  hooks.clearLogs = [&engine] {
    if (auto* a = engine.system<AudioSystem>()) a->playLog().clear();
    if (auto* h = engine.system<Haptics>()) h->clear();
  };
  ScriptDriver driver(engine, app.input(), hooks);

  driver.addCommand("pref", [](const ScriptArgs& a) {
    if (a[1] == "set") {
      writePref(a[2], a[3]);
    } else if (a[1] == "delete") {
      Prefs::deleteKey(a[2]);
    } else {
      throw ScriptError("use: pref set KEY VALUE | pref delete KEY");
    }
  });
  driver.addCommand("device", [&services](const ScriptArgs& a) {
    if (a[1] == "memory") {
      services.memory.setOverride(a.integer(2, 1, static_cast<double>(AppOptions::kMaxMemoryMb)));
    } else if (a[1] == "network") {
      if (a[2] != "on" && a[2] != "off") throw ScriptError("use: device network on|off");
      services.network.setOverride(a[2] == "on");
    } else if (a[1] == "lowmemory") {
      services.lowMemory.raise();
    } else {
      throw ScriptError("use: device memory MB | device network on|off | device lowmemory");
    }
  });
  driver.addCondition("pref", [](const ScriptArgs& a, std::string& why) {
    if (a.size() < 4 || a[2] != "==") throw ScriptError("use: pref KEY == VALUE");
    const std::string& key = a[1];
    const std::string& want = a[3];
    // A point in the wanted value selects the float comparison, the same rule writePref uses to
    // choose the stored type.
    if (want.find('.') != std::string::npos) {
      // An absent key reads as NaN, and a comparison with NaN is false, so the condition fails
      // without a separate test.
      float v = Prefs::getFloat(key, std::nanf(""));
      why = key + " is " + (std::isnan(v) ? std::string("absent") : std::to_string(v));
      return std::fabs(v - a.number(3)) < 1e-4;
    }
    // Without this test an absent key would read as the default 0 and satisfy "== 0".
    if (!Prefs::hasKey(key)) {
      why = key + " is absent";
      return false;
    }
    int v = Prefs::getInt(key, 0);
    why = key + " is " + std::to_string(v);
    return v == a.integer(3);
  });
  driver.addCondition("sound", [&engine](const ScriptArgs& a, std::string& why) {
    auto* audio = engine.system<AudioSystem>();
    int n = audio ? audio->playLog().count(a[1]) : 0;
    why = "\"" + a[1] + "\" played " + std::to_string(n) + " times";
    // Without the word "count" one play is enough. With no audio system n is 0, so that form
    // fails.
    return a.hasWord("count") ? n == static_cast<int>(a.option("count", 0)) : n > 0;
  });
  driver.addCondition("volume", [&engine](const ScriptArgs& a, std::string& why) {
    auto* audio = engine.system<AudioSystem>();
    // With no audio system the volume is taken as 1, so a script expecting full volume still
    // passes.
    float v = audio ? audio->listenerVolume() : 1.0f;
    why = "volume is " + std::to_string(v);
    return std::fabs(v - a.number(1)) < 1e-4;
  });
  ScriptExtension::applyAll(driver);
  if (extend) extend(driver);
  return driver.runFile(path);
}

namespace {
// ScriptExtension objects in different source files are constructed in no fixed order at program
// start. A static inside a function is built on first use, so the list exists whichever comes
// first.
std::vector<std::function<void(ScriptDriver&)>>& extensions() {
  static std::vector<std::function<void(ScriptDriver&)>> list;
  return list;
}
}  // namespace

ScriptExtension::ScriptExtension(std::function<void(ScriptDriver&)> add) { extensions().push_back(std::move(add)); }

// Applies the functions in registration order and leaves the list intact, so a later script run
// can apply them to its own driver.
void ScriptExtension::applyAll(ScriptDriver& d) {
  for (auto& f : extensions()) f(d);
}

}  // namespace ef
