// Single values to and from JSON, object paths and type names.
#include <cxxabi.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "engine/scene.h"
#include "engine/scene_file/field_io.h"

namespace ef::sf {

namespace {

std::string kindOf(const json& j) {
  // Integers must be tested first, because is_number is true for them as well.
  if (j.is_number_integer() || j.is_number_unsigned()) return "an integer " + j.dump();
  if (j.is_number()) return "a number " + j.dump();
  if (j.is_string()) return "a string " + j.dump();
  if (j.is_boolean()) return j.dump();
  if (j.is_null()) return "null";
  if (j.is_array()) return "a list " + j.dump();
  return "an object";
}

// Being marked noreturn, this can stand at the end of a function that returns a value, as in toInt
// and toColor.
[[noreturn]] void mismatch(const char* wanted, const json& j) {
  throw ValueError("", std::string("expected ") + wanted + ", got " + kindOf(j));
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

bool toBool(const json& j) {
  if (!j.is_boolean()) mismatch("true or false", j);
  return j.get<bool>();
}

int toInt(const json& j) {
  if (j.is_number_integer() || j.is_number_unsigned()) {
    // Compare as a double so huge unsigned values do not wrap into range.
    double d = j.get<double>();
    if (d < INT_MIN || d > INT_MAX) throw ValueError("", "integer " + j.dump() + " out of range");
    return j.get<int>();
  }
  if (j.is_number_float()) {
    double d = j.get<double>();
    // A float is accepted when it is whole: 3.0 gives 3, while 3.5 falls through to the mismatch.
    // The range is tested before the cast because converting an out-of-range double to int is
    // undefined.
    if (std::isfinite(d) && d == std::floor(d) && d >= INT_MIN && d <= INT_MAX) return static_cast<int>(d);
  }
  mismatch("an integer", j);
}

// Integers are accepted as well, so a file may write 2 for a float field.
float toFloat(const json& j) {
  if (!j.is_number()) mismatch("a number", j);
  return j.get<float>();
}

std::string toText(const json& j) {
  if (!j.is_string()) mismatch("a string", j);
  return j.get<std::string>();
}

Vec2 toVec2(const json& j) {
  if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number())
    mismatch("a vector [x, y]", j);
  return {j[0].get<float>(), j[1].get<float>()};
}

Color toColor(const json& j) {
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    // The lengths are the '#' plus six or eight hex digits.
    if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
      uint32_t v = 0;
      bool ok = true;
      for (size_t i = 1; i < s.size(); ++i) {
        int d = hexDigit(s[i]);
        ok = ok && d >= 0;
        // Each digit shifts the earlier ones up by four bits, so "#FF8000" ends as 0xFF8000, and
        // eight digits exactly fill the 32 bits. A bad character adds 0 here, but ok has already
        // become false and the text is refused.
        v = (v << 4) | static_cast<uint32_t>(d < 0 ? 0 : d);
      }
      if (ok) return Color::hex(v, s.size() == 9);
    }
    mismatch("a colour \"#RRGGBB\" or \"#RRGGBBAA\"", j);
  }
  if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
    // Alpha starts at 1, so [r, g, b] gives an opaque colour. Channel values are taken as written,
    // without clamping.
    float ch[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < j.size(); ++i) {
      if (!j[i].is_number()) mismatch("a colour [r, g, b, a]", j);
      ch[i] = j[i].get<float>();
    }
    return {ch[0], ch[1], ch[2], ch[3]};
  }
  mismatch("a colour \"#RRGGBB\" or [r, g, b, a]", j);
}

// Names must match exactly, and the first match gives the index. A number goes through toInt and
// is not held against the length of names: with three names, 7 still returns 7. An unknown name
// lists the known ones in the error.
int toEnum(const json& j, const std::vector<const char*>& names) {
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    for (size_t i = 0; i < names.size(); ++i)
      if (s == names[i]) return static_cast<int>(i);
    std::string known;
    for (const char* n : names) known += std::string(known.empty() ? "" : ", ") + n;
    throw ValueError("", "no value named \"" + s + "\"" + (known.empty() ? "" : " (known: " + known + ")"));
  }
  return toInt(j);
}

json fromVec2(Vec2 v) { return json::array({v.x, v.y}); }
json fromColor(Color c) { return json::array({c.r, c.g, c.b, c.a}); }

// The margin grows with the expected value but never drops below the tolerance. With a tolerance
// of 0.01, an expected 200 allows a difference of 2, and an expected 0.5 allows 0.01. A NaN on
// either side compares as unequal.
bool nearlyEqual(float actual, float expected, float tolerance) {
  return std::fabs(actual - expected) <= tolerance * std::max(1.0f, std::fabs(expected));
}

// Walks from the object up to its root, putting each name in front of the path so far. The index
// counts earlier siblings of the same name: among Door, Key, Door the last is written "Door#1" and
// the first plain "Door". findAmong counts roots the same way.
std::string pathOf(const Object& o) {
  std::string path;
  for (const Object* cur = &o; cur; cur = cur->parent()) {
    const auto& siblings = cur->parent() ? cur->parent()->children() : cur->scene().roots();
    int index = 0;
    for (const Object* s : siblings) {
      if (s == cur) break;
      if (s->name() == cur->name()) ++index;
    }
    std::string seg = cur->name();
    if (index > 0) seg += "#" + std::to_string(index);
    path = path.empty() ? seg : seg + "/" + path;
  }
  return path;
}

std::string typeName(const std::type_info& t) {
  int status = 0;
  // __cxa_demangle allocates its result with malloc, hence std::free as the deleter. If it fails,
  // the raw name is used. One leading "ef::" is removed, so "ef::Door" reads "Door".
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(t.name(), nullptr, nullptr, &status),
                                              std::free);
  std::string s = status == 0 && name ? name.get() : t.name();
  if (s.rfind("ef::", 0) == 0) s.erase(0, 4);
  return s;
}

}  // namespace ef::sf
