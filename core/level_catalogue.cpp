// The one list of level places. The test level still holds every place no real level has
// taken yet; real levels replace these names one by one as they land.
#include "core/level_catalogue.h"

#include <algorithm>

namespace everyfix {

namespace {
std::vector<std::string> filled(int n, const char* name) { return std::vector<std::string>(n, name); }
}  // namespace

const std::vector<std::string>& LevelCatalogue::mainSequence() {
  static const std::vector<std::string> list = [] {
    std::vector<std::string> l = filled(kMainCount, "TestLevel");
    // In the order a player meets them: easy first, harder later.
    l[0] = "Level1";
    l[1] = "Level8";
    l[2] = "Level11";
    l[3] = "Level3";
    l[4] = "Level56";
    l[5] = "Level45_KeySort";
    l[6] = "Level57";
    l[7] = "Level10";
    l[8] = "Level37";
    l[9] = "Level20_PenBalance";
    l[10] = "Level35_PencilSharpener";
    l[25] = "Level21";
    l[26] = "Level22";
    l[27] = "Level23";
    return l;
  }();
  return list;
}

const std::vector<std::string>& LevelCatalogue::bundle(int set) {
  static const std::vector<std::string> sets[kBundleCount] = {
      filled(5, "TestLevel"), filled(5, "TestLevel"), filled(5, "TestLevel"), filled(5, "TestLevel")};
  static const std::vector<std::string> none;
  return set >= 0 && set < kBundleCount ? sets[set] : none;
}

const std::vector<std::string>& LevelCatalogue::challenges() {
  static const std::vector<std::string> list = filled(3, "TestLevel");
  return list;
}

const LevelInfo* LevelCatalogue::at(const std::vector<std::string>& list, int index) {
  if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
  return LevelRegistry::instance().find(list[index]);
}

int LevelCatalogue::mainIndexOf(const std::string& name) {
  const auto& l = mainSequence();
  auto it = std::find(l.begin(), l.end(), name);
  return it == l.end() ? -1 : static_cast<int>(it - l.begin());
}

}  // namespace everyfix
