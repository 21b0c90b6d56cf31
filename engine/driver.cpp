/*
 * Runs a line-based script that plays the game and checks its state. runText splits each line into
 * words, and execute sends them to a command or, for `expect`, to a condition whose result is
 * counted. Pointer commands push platform events into the input system and then advance the game
 * through hooks_.step(). `pointer_` carries the last pointer place from one command to the next,
 * so a release or a move continues from there. A failed expect lets the script go on, while a
 * ScriptError ends it.
 */
#include "engine/driver.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>

#include "engine/camera.h"
#include "engine/input.h"
#include "engine/physics.h"
#include "engine/screen.h"

namespace ef {

// --- words ---------------------------------------------------------------------------------------

namespace {
std::string fmtRange(double lo, double hi) {
  std::ostringstream s;
  s.precision(12);
  s << lo << ".." << hi;
  return s.str();
}
}  // namespace

// Words are split at white space, and a quote or `#` has its special meaning only at the start of
// a word. `say "a b" c#d # note` gives three words: say, a b and c#d. A blank or comment line
// gives an empty list, which runText skips.
std::vector<std::string> splitScriptLine(const std::string& line) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    if (i >= line.size() || line[i] == '#') break;
    std::string w;
    if (line[i] == '"') {
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char c = line[i++];
        if (c == '\\' && i < line.size()) {
          w += line[i++];
        } else if (c == '"') {
          closed = true;
          break;
        } else {
          w += c;
        }
      }
      if (!closed) throw ScriptError("unclosed quote");
    } else {
      while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) w += line[i++];
    }
    out.push_back(w);
  }
  return out;
}

const std::string& ScriptArgs::operator[](size_t i) const {
  if (i >= words_.size()) throw ScriptError("missing argument " + std::to_string(i) + " of '" + rest(0) + "'");
  return words_[i];
}

double ScriptArgs::number(size_t i) const {
  const std::string& s = (*this)[i];
  char* end = nullptr;
  double v = std::strtod(s.c_str(), &end);
  // The whole word has to be used up, so `12px` is refused here. `nan` and `1e400` do parse, and
  // the finiteness test below throws the number error that makes runText return 2.
  if (s.empty() || end != s.c_str() + s.size()) throw ScriptError("'" + s + "' is not a number");
  if (!std::isfinite(v)) throw ScriptNumberError("'" + s + "' is not a finite number");
  return v;
}

double ScriptArgs::number(size_t i, double lo, double hi) const {
  const double v = number(i);
  if (v < lo || v > hi)
    throw ScriptNumberError("'" + (*this)[i] + "' is outside " + fmtRange(lo, hi));
  return v;
}

// The bounds passed in have to fit an int, since the range test is what keeps the final cast
// defined. `1e3` gives 1000, and `2.5` is refused before the range is looked at.
int ScriptArgs::integer(size_t i, double lo, double hi) const {
  double v = number(i);
  if (v != std::floor(v)) throw ScriptError("'" + (*this)[i] + "' is not a whole number");
  if (v < lo || v > hi) throw ScriptNumberError("'" + (*this)[i] + "' is outside " + fmtRange(lo, hi));
  return static_cast<int>(v);
}

double ScriptArgs::option(const std::string& key, double def, double lo, double hi) const {
  // Takes the first match and stops one short of the end, so a key standing last has no value and
  // `def` is returned. `def` itself is not checked against the range.
  for (size_t i = 0; i + 1 < words_.size(); ++i)
    if (words_[i] == key) return number(i + 1, lo, hi);
  return def;
}

bool ScriptArgs::hasWord(const std::string& w) const {
  for (auto& x : words_)
    if (x == w) return true;
  return false;
}

std::string ScriptArgs::rest(size_t i) const {
  std::string s;
  for (size_t k = i; k < words_.size(); ++k) {
    if (!s.empty()) s += ' ';
    s += words_[k];
  }
  return s;
}

// --- driver --------------------------------------------------------------------------------------

ScriptDriver::ScriptDriver(Engine& engine, InputSystem& input, Hooks hooks)
    : engine_(engine), input_(input), hooks_(std::move(hooks)) {
  out = [](const std::string& s) {
    std::fputs((s + "\n").c_str(), stdout);
    std::fflush(stdout);
  };
  registerBuiltins();
}

void ScriptDriver::stepFrames(int n) {
  for (int i = 0; i < n; ++i) hooks_.step();
}

// The value step() returns is added up as seconds, so it has to be above 0 or this does not end.
// The small margin absorbs rounding: ten steps of 0.1 add up to just under 1, which would
// otherwise cost an eleventh frame.
void ScriptDriver::stepFor(double seconds) {
  double t = 0;
  while (t + 1e-9 < seconds) t += hooks_.step();
}

// The condition is tested before the first frame and once more after the last, so one that already
// holds costs no time and a timeout of 0 still gets one test.
void ScriptDriver::stepUntil(const std::function<bool()>& cond, double timeout, const std::string& what) {
  double t = 0;
  while (!cond()) {
    if (t >= timeout) throw ScriptError("timed out after " + std::to_string(timeout) + " s waiting for " + what);
    t += hooks_.step();
  }
}

Object& ScriptDriver::resolve(const std::string& path) const {
  Object* o = engine_.scene().find(path);
  if (!o) throw ScriptError("no object at path '" + path + "'");
  return *o;
}

// Reads `X,Y` as image coordinates and returns them unconverted; anything else is an object path.
// A slash decides for the path, so `Menu/A,B` is an object while `A,B` is taken as two numbers and
// refused.
Vec2 ScriptDriver::targetPoint(const std::string& target) const {
  auto comma = target.find(',');
  if (comma != std::string::npos && target.find('/') == std::string::npos) {
    ScriptArgs xy({target.substr(0, comma), target.substr(comma + 1)});
    return {static_cast<float>(xy.number(0, -kScriptMaxCoordinate, kScriptMaxCoordinate)),
            static_cast<float>(xy.number(1, -kScriptMaxCoordinate, kScriptMaxCoordinate))};
  }
  Object& o = resolve(target);
  // The hook's touch point comes first, then the centre of a rect (halfway between opposite
  // corners), then the plain position.
  std::optional<Vec2> world = hooks_.touchPoint ? hooks_.touchPoint(o) : std::nullopt;
  if (!world && o.isRect()) {
    Vec2 c[4];
    o.worldCorners(c);
    world = (c[0] + c[2]) * 0.5f;
  }
  if (!world) world = o.position();
  Camera* cam = Camera::main();
  // With no main camera the world origin is put at the middle of the reference screen, and one
  // world unit spans kPixelsPerUnit.
  Vec2 screen = cam ? cam->worldToScreen(*world)
                    : Vec2{world->x * kPixelsPerUnit + kRefWidth / 2.0f, world->y * kPixelsPerUnit + kRefHeight / 2.0f};
  return screenToImage(screen);
}

void ScriptDriver::pointerMove(Vec2 from, Vec2 to, double over) {
  // One move a frame, spread evenly over `over` seconds of frames; the last lands on `to`.
  double t = 0;
  if (over <= 0) {
    input_.push({PlatformEvent::Type::PointerMove, to});
    pointer_ = to;
    hooks_.step();
    return;
  }
  // `t` starts at 0, so the first event repeats `from`. With 0.125 s frames and `over` 0.5 the
  // fractions are 0, 0.25, 0.5 and 0.75; the push after the loop supplies the end point in a fifth
  // frame.
  while (t < over) {
    double f = std::min(1.0, t / over);
    Vec2 p = Vec2::lerp(from, to, static_cast<float>(f));
    input_.push({PlatformEvent::Type::PointerMove, p});
    t += hooks_.step();
  }
  input_.push({PlatformEvent::Type::PointerMove, to});
  pointer_ = to;
  hooks_.step();
}

bool ScriptDriver::evaluate(const ScriptArgs& cond, std::string& why) {
  auto it = conditions_.find(cond[0]);
  // A misspelt condition ends the script instead of counting as a failed expect.
  if (it == conditions_.end()) throw ScriptError("unknown condition '" + cond[0] + "'");
  return it->second(cond, why);
}

namespace {
bool yesNo(const std::string& w) {
  if (w == "yes") return true;
  if (w == "no") return false;
  throw ScriptError("expected yes or no, not '" + w + "'");
}
std::string fmt(double v) {
  std::ostringstream s;
  s << v;
  return s.str();
}
}  // namespace

// Wraps the present hook in a new one, so clearers run in the order they were added, after the one
// given to the constructor. Empty functions are skipped.
void ScriptDriver::addLogClearer(std::function<void()> clear) {
  hooks_.clearLogs = [before = std::move(hooks_.clearLogs), clear = std::move(clear)] {
    if (before) before();
    if (clear) clear();
  };
}

// Word 0 is the command or condition name, so arguments start at 1. The lambdas hold `this`, so
// the driver has to stay at one address while they are in use.
void ScriptDriver::registerBuiltins() {
  addCommand("scene", [this](const ScriptArgs& a) {
    if (!engine_.hasScene(a[1])) throw ScriptError("no scene named '" + a[1] + "'");
    engine_.loadScene(a[1]);
    stepFrames(1);
  });
  addCommand("wait", [this](const ScriptArgs& a) { stepFor(a.seconds(1)); });
  addCommand("frames", [this](const ScriptArgs& a) { stepFrames(a.integer(1, 0, kScriptMaxFrames)); });
  addCommand("until", [this](const ScriptArgs& a) {
    std::vector<std::string> w(a.words().begin() + 1, a.words().end());
    double timeout = 30;
    // `until exists Menu yes timeout 5` leaves `exists Menu yes` as the condition; without the
    // last two words the limit is 30 seconds.
    if (w.size() >= 2 && w[w.size() - 2] == "timeout") {
      timeout = ScriptArgs({w.back()}).seconds(0);
      w.resize(w.size() - 2);
    }
    ScriptArgs cond(w);
    std::string why;
    stepUntil([&] { return evaluate(cond, why); }, timeout, cond.rest(0) + (why.empty() ? "" : " (" + why + ")"));
  });
  addCommand("press", [this](const ScriptArgs& a) {
    Vec2 p = targetPoint(a[1]);
    input_.push({PlatformEvent::Type::PointerMove, p});
    input_.push({PlatformEvent::Type::PointerDown, p});
    pointer_ = p;
    stepFrames(1);
  });
  addCommand("release", [this](const ScriptArgs&) {
    input_.push({PlatformEvent::Type::PointerUp, pointer_});
    stepFrames(1);
  });
  addCommand("tap", [this](const ScriptArgs& a) {
    commands_["press"](a);
    commands_["release"](a);
  });
  addCommand("move", [this](const ScriptArgs& a) {
    pointerMove(pointer_, targetPoint(a[1]), a.option("over", 0, 0, kScriptMaxSeconds));
  });
  auto gesture = [this](const ScriptArgs& a, double defaultOver) {
    if (a.size() < 4 || a[2] != "to") throw ScriptError("use: " + a[0] + " TARGET to TARGET [over S]");
    Vec2 from = targetPoint(a[1]);
    // Both ends are worked out before the press, so a target that the drag itself moves is aimed
    // at where it stood beforehand.
    Vec2 to = targetPoint(a[3]);
    input_.push({PlatformEvent::Type::PointerMove, from});
    input_.push({PlatformEvent::Type::PointerDown, from});
    pointer_ = from;
    stepFrames(1);
    pointerMove(from, to, a.option("over", defaultOver, 0, kScriptMaxSeconds));
    // `drag Key to Door over 1 hold 0.5` presses for a frame, moves for about a second, rests half
    // a second on the goal and then lets go.
    stepFor(a.option("hold", 0, 0, kScriptMaxSeconds));
    input_.push({PlatformEvent::Type::PointerUp, to});
    stepFrames(1);
  };
  addCommand("drag", [gesture](const ScriptArgs& a) { gesture(a, 0.5); });
  addCommand("swipe", [gesture](const ScriptArgs& a) { gesture(a, 0.15); });
  addCommand("key", [this](const ScriptArgs& a) {
    if (a[1] != "back") throw ScriptError("only 'key back' exists");
    input_.push({PlatformEvent::Type::Back, pointer_});
    stepFrames(1);
  });
  addCommand("clear", [this](const ScriptArgs& a) {
    if (a[1] != "logs") throw ScriptError("use: clear logs");
    if (hooks_.clearLogs) hooks_.clearLogs();
  });
  addCommand("screenshot", [this](const ScriptArgs& a) {
    if (!hooks_.screenshot || !hooks_.screenshot(a[1])) throw ScriptError("could not write screenshot " + a[1]);
  });
  addCommand("say", [this](const ScriptArgs& a) { out(a.rest(1)); });
  addCommand("monkey", [this](const ScriptArgs& a) {
    monkey(a.seconds(1), static_cast<uint64_t>(a.option("seed", 1, 0, 9007199254740992.0)));
  });

  addCondition("scene", [this](const ScriptArgs& a, std::string& why) {
    why = "scene is '" + engine_.scene().name() + "'";
    return engine_.scene().name() == a[1];
  });
  addCondition("exists", [this](const ScriptArgs& a, std::string& why) {
    bool is = engine_.scene().find(a[1]) != nullptr;
    why = is ? "it exists" : "it does not exist";
    return is == yesNo(a[2]);
  });
  addCondition("active", [this](const ScriptArgs& a, std::string& why) {
    // A missing object ends the script here through resolve, whereas `exists` answers it with no.
    bool is = resolve(a[1]).activeInHierarchy();
    why = is ? "it is active" : "it is not active";
    return is == yesNo(a[2]);
  });
  addCondition("timescale", [this](const ScriptArgs& a, std::string& why) {
    float ts = engine_.clock().timeScale();
    why = "game speed is " + fmt(ts);
    return std::fabs(ts - a.number(1)) < 1e-4;
  });
  addCondition("position", [this](const ScriptArgs& a, std::string& why) {
    Vec2 p = resolve(a[1]).position();
    auto comma = a[2].find(',');
    if (comma == std::string::npos) throw ScriptError("position wants X,Y");
    ScriptArgs xy({a[2].substr(0, comma), a[2].substr(comma + 1)});
    double within = a.option("within", 0.01, 0, kScriptMaxCoordinate);
    why = "position is " + fmt(p.x) + "," + fmt(p.y);
    // Each axis is tested alone, edges included: with `within 0.5`, a position of 2.5,2.5 matches
    // 2,3.
    return std::fabs(p.x - xy.number(0)) <= within && std::fabs(p.y - xy.number(1)) <= within;
  });
  // Every moving body in sight: each active, simulated body that is not static has its position
  // inside the main camera's view, widened by the margin (world units) when one is given.
  addCondition("bodies", [this](const ScriptArgs& a, std::string& why) {
    if (a.size() < 2 || a[1] != "inside") throw ScriptError("use: bodies inside [margin M]");
    Camera* cam = Camera::main();
    if (!cam) throw ScriptError("bodies inside needs a main camera");
    const float m = static_cast<float>(a.option("margin", 0, 0, kScriptMaxCoordinate));
    const Rect view = cam->viewRect();
    int n = 0;
    std::vector<Object*> stack(engine_.scene().roots().begin(), engine_.scene().roots().end());
    while (!stack.empty()) {
      Object* o = stack.back();
      stack.pop_back();
      // An inactive object is dropped with its whole subtree, as nothing below it can be active in
      // the hierarchy.
      if (!o->activeInHierarchy()) continue;
      stack.insert(stack.end(), o->children().begin(), o->children().end());
      for (Rigidbody* rb : o->getComponents<Rigidbody>()) {
        if (!rb->isActiveAndEnabled() || !rb->simulated() || rb->bodyType() == BodyType::Static) continue;
        ++n;
        const Vec2 p = rb->position();
        // Tests the body's position, not its extent, and the edge counts as inside. A view from x
        // −5, 10 wide, with margin 1 accepts 5.5 and refuses 6.5.
        if (p.x < view.x - m || p.x > view.x + view.w + m || p.y < view.y - m || p.y > view.y + view.h + m) {
          why = o->path() + " is at " + fmt(p.x) + "," + fmt(p.y);
          return false;
        }
      }
    }
    why = std::to_string(n) + " bodies, all in view";
    return true;
  });
  addCondition("scale", [this](const ScriptArgs& a, std::string& why) {
    Vec2 s = resolve(a[1]).localScale();
    double within = a.option("within", 0.01, 0, kScriptMaxCoordinate);
    why = "scale is " + fmt(s.x);
    return std::fabs(s.x - a.number(2)) <= within;
  });
  auto fieldCondition = [this](const std::string& path, const std::string& compField, const std::string& expected,
                               std::string& why) {
    if (!hooks_.compareField) throw ScriptError("fields cannot be read in this build");
    std::string seen;
    bool same = hooks_.compareField(resolve(path), compField, expected, seen);
    why = compField + " is " + seen;
    return same;
  };
  addCondition("field", [fieldCondition](const ScriptArgs& a, std::string& why) {
    if (a.size() < 5 || a[3] != "==") throw ScriptError("use: field PATH Component.field == VALUE");
    return fieldCondition(a[1], a[2], a[4], why);
  });
  addCondition("text", [fieldCondition](const ScriptArgs& a, std::string& why) {
    if (a.size() < 4 || a[2] != "==") throw ScriptError("use: text PATH == \"TEXT\"");
    // Quoted as a JSON string, so a text of digits ("250") is compared as a text, not a number.
    std::string quoted = "\"";
    for (char ch : a[3]) {
      if (ch == '"' || ch == '\\') quoted += '\\';
      if (static_cast<unsigned char>(ch) < 0x20) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "\\u%04x", ch);
        quoted += buf;
        continue;
      }
      quoted += ch;
    }
    quoted += '"';
    return fieldCondition(a[1], "Text.text", quoted, why);
  });
}

// Plays random gestures until `seconds` have passed; a gesture under way is finished, so the run
// can last longer. The seed fixes the sequence of random draws.
void ScriptDriver::monkey(double seconds, uint64_t seed) {
  std::mt19937_64 rng(seed);
  auto uni = [&](double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng); };
  auto randomPoint = [&] { return Vec2{static_cast<float>(uni(20, kRefWidth - 20)), static_cast<float>(uni(20, kRefHeight - 20))}; };
  double t = 0;
  auto timed = [&](const std::function<void()>& f) {
    // Unscaled time is measured around the gesture, so a game that is paused or slowed still uses
    // up the limit.
    double before = engine_.clock().unscaledTime();
    f();
    t += engine_.clock().unscaledTime() - before;
  };
  while (t < seconds) {
    Vec2 p = randomPoint();
    // When the hook lists objects, about seven picks in ten aim at one of them; the rest keep the
    // random point.
    if (hooks_.interactive && uni(0, 1) < 0.7) {
      std::vector<Object*> objs;
      hooks_.interactive(objs);
      if (!objs.empty()) {
        // The remainder guards the index: rounding can make a real distribution return its upper
        // bound, which would be one past the end.
        Object* o = objs[static_cast<size_t>(uni(0, static_cast<double>(objs.size()))) % objs.size()];
        try {
          p = targetPoint(o->path());
        } catch (const ScriptError&) {
        }
      }
    }
    double kind = uni(0, 1);
    timed([&] {
      input_.push({PlatformEvent::Type::PointerMove, p});
      input_.push({PlatformEvent::Type::PointerDown, p});
      pointer_ = p;
      stepFrames(1);
      if (kind < 0.4) {  // tap
      } else if (kind < 0.7) {  // drag somewhere near
        Vec2 to = p + Vec2{static_cast<float>(uni(-400, 400)), static_cast<float>(uni(-400, 400))};
        pointerMove(p, to, uni(0.1, 0.6));
      } else if (kind < 0.85) {  // hold
        stepFor(uni(0.2, 1.0));
      } else {  // swipe
        pointerMove(p, randomPoint(), uni(0.05, 0.2));
      }
      // `pointer_` is the press point after a tap or hold and the end point after a move, so the
      // release lands where the pointer is.
      input_.push({PlatformEvent::Type::PointerUp, pointer_});
      stepFrames(1);
      stepFor(uni(0.0, 0.3));
    });
  }
}

void ScriptDriver::execute(const ScriptArgs& a, int line) {
  // `expect` is handled here and not in commands_, as it needs the line number and the two
  // counters.
  if (a[0] == "expect") {
    ScriptArgs cond(std::vector<std::string>(a.words().begin() + 1, a.words().end()));
    std::string why;
    if (evaluate(cond, why)) {
      ++passed_;
    } else {
      ++failed_;
      out(name_ + ":" + std::to_string(line) + ": expect " + cond.rest(0) + " failed: " + why);
    }
    return;
  }
  auto it = commands_.find(a[0]);
  if (it == commands_.end()) throw ScriptError("unknown command '" + a[0] + "'");
  it->second(a);
}

int ScriptDriver::runFile(const std::string& path) {
  std::ifstream in(path);
  if (!in) {
    out(path + ": cannot read the script");
    out("0 passed, 1 failed");
    return 1;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  return runText(ss.str(), path);
}

// Resets the counts but not the pointer or the scene, so a second script starts from the state the
// first one left. Returns 0 when the script ran to its end and no expect failed, 2 when a
// non-finite or out-of-range number stopped it, and 1 otherwise. Three expects with one failing
// print 2 passed, 1 failed and return 1.
int ScriptDriver::runText(const std::string& text, const std::string& name) {
  name_ = name;
  passed_ = failed_ = 0;
  std::istringstream in(text);
  std::string lineText;
  int line = 0;
  bool complete = true;
  bool badNumber = false;
  while (std::getline(in, lineText)) {
    ++line;
    line_ = line;
    try {
      auto words = splitScriptLine(lineText);
      if (words.empty()) continue;
      execute(ScriptArgs(words), line);
      // Asked after each line that ran, so a quit fails the script even when its last line caused
      // it.
      if (engine_.quitRequested()) {
        ++failed_;
        complete = false;
        out(name_ + ":" + std::to_string(line) + ": the game quit before the script ended");
        break;
      }
    } catch (const ScriptError& e) {
      ++failed_;
      complete = false;
      badNumber = dynamic_cast<const ScriptNumberError*>(&e) != nullptr;
      out(name_ + ":" + std::to_string(line) + ": error: " + e.what());
      break;
    }
  }
  out(std::to_string(passed_) + " passed, " + std::to_string(failed_) + " failed");
  if (badNumber) return 2;
  return (failed_ == 0 && complete) ? 0 : 1;
}

}  // namespace ef
