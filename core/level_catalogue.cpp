/*
 * Turns the JSON level lists into vectors of place names and answers which registered level and
 * design a place stands for. Text passes through parse and listsOf, which accept a document whole
 * or refuse it with a reason; load turns a refusal into empty lists and a log line. Look-ups read
 * the lists currently in use: those of the innermost living Scoped, else the game's file, read
 * once on first need. A place stays plain text until a look-up splits it at the colon and asks
 * LevelRegistry for the class.
 */
#include "core/level_catalogue.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/asset_path.h"
#include "engine/engine.h"

namespace everyfix {

namespace {

using json = nlohmann::json;

// bundle() checks its argument against kBundleCount and then indexes the array unchecked, so the
// two sizes must agree.
static_assert(std::tuple_size_v<decltype(LevelLists::bundles)> == LevelCatalogue::kBundleCount);

// Points into a living Scoped and owns nothing; null means the game's own lists apply.
const LevelLists* installedLists = nullptr;

// A list of level names; false (and `error`) for anything else.
bool readNames(const json& j, const std::string& where, std::vector<std::string>& out, std::string& error) {
  // On failure `out` may already hold the names read so far; listsOf then drops its whole result,
  // so no partial list gets out.
  if (!j.is_array()) {
    error = where + " is not a list of level names";
    return false;
  }
  for (size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_string() || j[i].get<std::string>().empty()) {
      error = where + " place " + std::to_string(i) + " is not a level name";
      return false;
    }
    out.push_back(j[i].get<std::string>());
  }
  return true;
}

std::optional<LevelLists> listsOf(const json& doc, std::string& error) {
  if (!doc.is_object()) {
    error = "not an object with \"main\", \"bundles\" and \"challenges\"";
    return std::nullopt;
  }
  LevelLists l;
  // Refusing unknown keys makes a misspelled optional key an error instead of a silently empty
  // list.
  for (auto it = doc.begin(); it != doc.end(); ++it)
    if (it.key() != "main" && it.key() != "bundles" && it.key() != "challenges") {
      error = "unknown key \"" + it.key() + "\"";
      return std::nullopt;
    }
  // Indexing a const json object requires the key to exist, so each key is tested with contains()
  // first.
  if (!doc.contains("main")) {
    error = "no \"main\" list";
    return std::nullopt;
  }
  if (!readNames(doc["main"], "\"main\"", l.main, error)) return std::nullopt;
  if (l.main.size() > static_cast<size_t>(LevelCatalogue::kMainCount)) {
    error = "\"main\" has " + std::to_string(l.main.size()) + " places, at most " +
            std::to_string(LevelCatalogue::kMainCount) + " are played";
    return std::nullopt;
  }
  if (doc.contains("bundles")) {
    const json& sets = doc["bundles"];
    // Fewer sets than four are accepted, and the remaining ones stay empty.
    if (!sets.is_array() || sets.size() > l.bundles.size()) {
      error = "\"bundles\" is not a list of at most " + std::to_string(l.bundles.size()) + " sets";
      return std::nullopt;
    }
    for (size_t s = 0; s < sets.size(); ++s)
      if (!readNames(sets[s], "\"bundles\" set " + std::to_string(s), l.bundles[s], error)) return std::nullopt;
  }
  if (doc.contains("challenges") && !readNames(doc["challenges"], "\"challenges\"", l.challenges, error))
    return std::nullopt;
  return l;
}

// Every name of the lists that no built level carries, each once, in the order met.
std::vector<std::string> unbuiltNames(const LevelLists& l) {
  std::vector<std::string> out;
  // Duplicates are compared by full place text, so "X:1" and "X:2" of an unbuilt X are both
  // listed.
  auto check = [&out](const std::vector<std::string>& list) {
    for (const std::string& n : list)
      if (!LevelRegistry::instance().find(LevelCatalogue::className(n)) && std::find(out.begin(), out.end(), n) == out.end()) out.push_back(n);
  };
  check(l.main);
  for (const auto& set : l.bundles) check(set);
  check(l.challenges);
  return out;
}

}  // namespace

std::optional<LevelLists> LevelCatalogue::parse(const std::string& text, const std::string& name, std::string& error) {
  // With exceptions off, malformed text comes back as a discarded value, tested next.
  const json doc = json::parse(text, nullptr, /*allow_exceptions=*/false, /*ignore_comments=*/true);
  if (doc.is_discarded()) {
    error = name + ": not JSON";
    return std::nullopt;
  }
  std::string why;
  auto lists = listsOf(doc, why);
  if (!lists) error = name + ": " + why;
  return lists;
}

std::optional<LevelLists> LevelCatalogue::read(const std::filesystem::path& file, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = file.string() + ": cannot be read";
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return parse(text.str(), file.string(), error);
}

LevelLists LevelCatalogue::load(const std::filesystem::path& file) {
  std::string error;
  auto l = read(file, error);
  if (!l) {
    ef::logWarning("Level lists: " + error + "; playing with no levels");
    return {};
  }
  // Unbuilt names are only logged and keep their places, so the indices of later levels don't
  // shift.
  if (auto missing = unbuiltNames(*l); !missing.empty()) {
    std::string line = "Level lists: " + file.string() + " names levels that are not built:";
    for (const std::string& n : missing) line += " " + n;
    ef::logLine(line);
  }
  return *l;
}

const LevelLists& LevelCatalogue::gameLists() {
  static const LevelLists lists = load(ef::assetRoot() / kFile);
  return lists;
}

const LevelLists& LevelCatalogue::lists() { return installedLists ? *installedLists : gameLists(); }

// The previous pointer is saved before the new one is installed, so nested instances must end in
// reverse order of creation.
LevelCatalogue::Scoped::Scoped(LevelLists lists) : lists_(std::move(lists)), previous_(installedLists) { installedLists = &lists_; }

LevelCatalogue::Scoped::~Scoped() { installedLists = previous_; }

const std::vector<std::string>& LevelCatalogue::mainSequence() { return lists().main; }

const std::vector<std::string>& LevelCatalogue::bundle(int set) {
  static const std::vector<std::string> none;
  return set >= 0 && set < kBundleCount ? lists().bundles[static_cast<size_t>(set)] : none;
}

const std::vector<std::string>& LevelCatalogue::challenges() { return lists().challenges; }

const LevelInfo* LevelCatalogue::at(const std::vector<std::string>& list, int index) {
  if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
  return LevelRegistry::instance().find(className(list[index]));
}

std::string LevelCatalogue::className(const std::string& place) { return place.substr(0, place.find(':')); }

int LevelCatalogue::designOf(const std::string& place) {
  const size_t colon = place.find(':');
  // Allows one to three digits after the colon: "Level9:2" has 8 - 6 = 2 characters from the colon
  // on and passes, while "Level9:1234" has 5 and gives -1.
  if (colon == std::string::npos || colon + 1 >= place.size() || place.size() - colon > 4) return -1;
  int n = 0;
  for (size_t i = colon + 1; i < place.size(); ++i) {
    if (place[i] < '0' || place[i] > '9') return -1;
    n = n * 10 + (place[i] - '0');
  }
  return n;
}

int LevelCatalogue::mainIndexOf(const std::string& name) {
  const auto& l = mainSequence();
  auto it = std::find(l.begin(), l.end(), name);
  // An exact match wins even when it comes later: with "Level9:2" at 0 and "Level9" at 1, "Level9"
  // gives 1.
  if (it == l.end()) it = std::find_if(l.begin(), l.end(), [&](const std::string& p) { return className(p) == name; });
  return it == l.end() ? -1 : static_cast<int>(it - l.begin());
}

}  // namespace everyfix
