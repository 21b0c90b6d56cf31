// The level lists: the game's own file, look-ups by place and by name, lists that tests put in
// place for a while, and what a broken list file does.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/level_catalogue.h"
#include "engine/engine.h"

using namespace everyfix;
namespace fs = std::filesystem;

namespace {

// Holds the level lists to their rules: what the shipped file may contain, how the text of a place
// splits into class and design, what look-ups answer, and how bad files are reported. Tests that
// need known lists build them with lists() and install them through LevelCatalogue::Scoped, whose
// end puts the previous lists back. parse and read hand a failure back in an error string, while
// load tells it through the engine's log, so the load test listens with LogCapture. The log sink
// is one setting for the whole engine and LogCapture's destructor clears it, so two captures must
// follow each other, not nest.
struct LogCapture {
  std::vector<std::string> lines;
  LogCapture() {
    // The sink keeps `this`, so it has to be cleared before `lines` goes; a line logged later
    // would be pushed into a vector that no longer exists.
    ef::Engine::setLogSink([this](const std::string& l) { lines.push_back(l); });
  }
  ~LogCapture() { ef::Engine::setLogSink(nullptr); }
};

// Fills the main sequence and set 0. The other sets and the challenges stay empty, and the look-up
// test counts on that when it expects bundle(1) and challenges() to hold nothing.
LevelLists lists(std::vector<std::string> main, std::vector<std::string> set0 = {}) {
  LevelLists l;
  l.main = std::move(main);
  l.bundles[0] = std::move(set0);
  return l;
}

}  // namespace

TEST(Catalogue, TheGamesFileFillsEveryPlaceWithABuiltLevel) {
  std::string error;
  const auto file = LevelCatalogue::read(fs::path(EVERYFIX_ASSET_DIR) / LevelCatalogue::kFile, error);
  // Has to stop the test on failure, since the lines below dereference `file`.
  ASSERT_TRUE(file) << error;
  EXPECT_EQ(file->main.size(), static_cast<size_t>(LevelCatalogue::kMainCount));
  for (const auto& set : file->bundles) EXPECT_EQ(set.size(), 5u);
  EXPECT_EQ(file->challenges.size(), 3u);
  // Pointers to every list, so that one loop can check all the names: 56 main places, 3 challenges
  // and 4 sets of 5 make 79. They point into `file`, which must stay alive and unchanged
  // meanwhile.
  std::vector<const std::vector<std::string>*> all = {&file->main, &file->challenges};
  for (const auto& set : file->bundles) all.push_back(&set);
  for (const auto* list : all)
    for (const std::string& name : *list) {
      // The registry is asked for the class, not for the place's whole text: a place "Level9:2"
      // has to find Level9.
      EXPECT_NE(LevelRegistry::instance().find(LevelCatalogue::className(name)), nullptr) << name;
      // The test level (a Win and a Lose button) is for tests only: no player may meet it.
      EXPECT_NE(LevelCatalogue::className(name), "TestLevel") << "a place a player can reach holds the test level";
    }
  // Every challenge is played from its place in the main sequence.
  for (const std::string& name : file->challenges)
    EXPECT_NE(std::find(file->main.begin(), file->main.end(), name), file->main.end()) << name;
  // 56 different levels in the main sequence; no extra-set place repeats one the player met
  // before, in the main sequence or another set.
  std::vector<std::string> seen;
  for (const std::string& n : file->main) {
    // Classes are compared here, so "Level9" and "Level9:2" would count as the same level. The
    // count comes before the push_back, or each name would find itself.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), LevelCatalogue::className(n)), 0) << n << " twice in the main sequence";
    EXPECT_EQ(LevelCatalogue::designOf(n), -1) << n << ": the main sequence plays the levels' own design cycle";
    seen.push_back(LevelCatalogue::className(n));
  }
  for (const auto& set : file->bundles)
    for (const std::string& n : set) {
      // Here the place's whole text is compared with the classes of the main sequence. A set may
      // therefore hold "Level9:2" although the main sequence has Level9, but not plain "Level9",
      // and no two sets may share the same text.
      EXPECT_EQ(std::count(seen.begin(), seen.end(), n), 0) << n << " is met twice";
      seen.push_back(n);
    }
}

TEST(Catalogue, APlaceMayNameADesignOfALevel) {
  struct Case {
    const char* place;
    const char* cls;
    int design;
  };
  // A design of -1 means that the place names none. An empty, non-numeric, negative or overlong
  // number after the colon also gives -1, and the class is still cut at the colon, so a bad suffix
  // costs the design but not the level.
  for (const Case& c : std::vector<Case>{{"Level9", "Level9", -1},
                                         {"Level9:2", "Level9", 2},
                                         {"Level9:0", "Level9", 0},
                                         {"Level9:", "Level9", -1},
                                         {"Level9:x", "Level9", -1},
                                         {"Level9:-1", "Level9", -1},
                                         {"Level9:12345", "Level9", -1}}) {
    EXPECT_EQ(LevelCatalogue::className(c.place), c.cls) << c.place;
    EXPECT_EQ(LevelCatalogue::designOf(c.place), c.design) << c.place;
  }
  // TestLevel stands in these lists with a suffix and nowhere without one, so a look-up that took
  // the whole text for a class name would find no level.
  LevelCatalogue::Scoped scoped(lists({"Level8", "TestLevel:1"}, {"TestLevel:2"}));
  ASSERT_NE(LevelCatalogue::mainLevel(1), nullptr) << "a design of a built level is that level";
  EXPECT_EQ(LevelCatalogue::mainLevel(1)->name, "TestLevel");
  EXPECT_EQ(LevelCatalogue::mainIndexOf("TestLevel"), 1) << "found by its class";
  EXPECT_EQ(LevelCatalogue::mainIndexOf("TestLevel:1"), 1) << "and by the place's own text";
  ASSERT_NE(LevelCatalogue::bundleLevel(0, 0), nullptr);
  EXPECT_EQ(LevelCatalogue::bundleLevel(0, 0)->name, "TestLevel");
}

TEST(Catalogue, LooksUpPlacesAndNamesInTheListsInUse) {
  // TestLevel is at places 0 and 3 to show which one a search by name returns, and place 1 holds a
  // name without a class behind it. With four places, index 4 is the first past the end.
  LevelCatalogue::Scoped scoped(lists({"TestLevel", "NotBuiltYet", "Level8", "TestLevel"}, {"Level8"}));
  ASSERT_NE(LevelCatalogue::mainLevel(0), nullptr);
  EXPECT_EQ(LevelCatalogue::mainLevel(0)->name, "TestLevel");
  EXPECT_EQ(LevelCatalogue::mainLevel(0)->templatePath(), "levels/TestLevel/level.json");
  EXPECT_EQ(LevelCatalogue::mainLevel(1), nullptr) << "a name nobody registered";
  EXPECT_EQ(LevelCatalogue::mainLevel(4), nullptr) << "past the end";
  EXPECT_EQ(LevelCatalogue::mainLevel(-1), nullptr);
  EXPECT_EQ(LevelCatalogue::mainIndexOf("TestLevel"), 0) << "the first place that holds it";
  EXPECT_EQ(LevelCatalogue::mainIndexOf("Level8"), 2);
  // The search by name looks at the list alone, not at the registry: this name has place 1
  // although mainLevel(1) is null. An index of 0 or more is no promise that a level can be built
  // there.
  EXPECT_EQ(LevelCatalogue::mainIndexOf("NotBuiltYet"), 1);
  EXPECT_EQ(LevelCatalogue::mainIndexOf("Level3"), -1);
  ASSERT_NE(LevelCatalogue::bundleLevel(0, 0), nullptr);
  EXPECT_EQ(LevelCatalogue::bundleLevel(0, 0)->name, "Level8");
  EXPECT_EQ(LevelCatalogue::bundleLevel(0, 1), nullptr);
  // Set 1 exists but is empty, while 4 and -1 are outside the range. All three answer with an
  // empty list, so a caller can't tell them apart by the result.
  EXPECT_TRUE(LevelCatalogue::bundle(1).empty());
  EXPECT_TRUE(LevelCatalogue::bundle(4).empty());
  EXPECT_TRUE(LevelCatalogue::bundle(-1).empty());
  EXPECT_TRUE(LevelCatalogue::challenges().empty());
}

TEST(Catalogue, ScopedListsNestAndPutBackWhatWasInUse) {
  // A copy, so that the last check compares against the lists as they were before any Scoped, not
  // against the list in use at that moment.
  const std::vector<std::string> game = LevelCatalogue::mainSequence();
  {
    LevelCatalogue::Scoped outer(lists({"Level8"}));
    {
      // The blocks make the inner lists go before the outer ones. Each Scoped puts back what it
      // found, so ending them in another order would bring back the wrong lists.
      LevelCatalogue::Scoped inner(lists({"Level3", "Level1"}));
      EXPECT_EQ(LevelCatalogue::mainSequence(), (std::vector<std::string>{"Level3", "Level1"}));
    }
    EXPECT_EQ(LevelCatalogue::mainSequence(), std::vector<std::string>{"Level8"});
  }
  EXPECT_EQ(LevelCatalogue::mainSequence(), game);
}

TEST(Catalogue, ListFilesOfTheWrongShapeAreRefusedWithTheirName) {
  struct Case {
    const char* text;
    const char* says;
  };
  const std::string manyMain = "{\"main\": [" + [] {
    std::string s;
    // Runs up to and including kMainCount, which gives 57 names where 56 are allowed. The comma
    // goes before every name but the first, so the text is good JSON and can fail by its length
    // alone.
    for (int i = 0; i <= LevelCatalogue::kMainCount; ++i) s += std::string(i ? "," : "") + "\"TestLevel\"";
    return s;
  }() + "]}";
  // Places and sets are counted from 0 in the messages, so "place 1" is the second entry. The
  // cases hold bare pointers, and the one from manyMain.c_str() needs that string to outlive the
  // loop.
  const std::vector<Case> cases = {
      {"{\"main\": [\"Level1\",]", "not JSON"},
      {"[\"Level1\"]", "not an object"},
      {"{\"bundles\": []}", "no \"main\" list"},
      {"{\"main\": [\"Level1\"], \"mian\": []}", "unknown key \"mian\""},
      {"{\"main\": \"Level1\"}", "\"main\" is not a list"},
      {"{\"main\": [\"Level1\", 7]}", "\"main\" place 1 is not a level name"},
      {"{\"main\": [\"\"]}", "\"main\" place 0 is not a level name"},
      {manyMain.c_str(), "at most 56"},
      {"{\"main\": [], \"bundles\": [[], [], [], [], []]}", "at most 4 sets"},
      {"{\"main\": [], \"bundles\": [[], [\"Level1\", null]]}", "\"bundles\" set 1 place 1"},
      {"{\"main\": [], \"challenges\": {}}", "\"challenges\" is not a list"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    EXPECT_FALSE(LevelCatalogue::parse(c.text, "lists.json", error));
    // Searching backwards from position 0 can match at the very start and nowhere else, so this
    // demands the file's name as a prefix.
    EXPECT_EQ(error.rfind("lists.json: ", 0), 0u) << error;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
}

TEST(Catalogue, ListFilesMayCarryCommentsAndLeaveOutTheSetsAndChallenges) {
  std::string error;
  // One comment stands ahead of the object and one inside the list, so the parser has to skip
  // both. `main` is the one key given; the sets and challenges come back empty, without an error.
  const auto l = LevelCatalogue::parse("// the order\n{\n  \"main\": [\n    // place 0\n    \"Level1\"\n  ]\n}\n",
                                       "lists.json", error);
  ASSERT_TRUE(l) << error;
  EXPECT_EQ(l->main, std::vector<std::string>{"Level1"});
  for (const auto& set : l->bundles) EXPECT_TRUE(set.empty());
  EXPECT_TRUE(l->challenges.empty());
}

TEST(Catalogue, AMissingOrBrokenFilePlaysWithNoLevelsAndSaysSoOnce) {
  const fs::path dir = fs::path(EVERYFIX_TEST_TMP) / "catalogue";
  fs::create_directories(dir);
  const fs::path broken = dir / "broken.json";
  // The unnamed stream is destroyed at the end of this statement, which writes and closes the file
  // before load() reads it.
  std::ofstream(broken) << "{\"main\": [\"Level1\"";
  const fs::path unbuilt = dir / "unbuilt.json";
  std::ofstream(unbuilt) << "{\"main\": [\"Level1\", \"Level99\", \"Level99\"], \"challenges\": [\"Level98\"]}";

  for (const fs::path& file : {dir / "missing.json", broken}) {
    SCOPED_TRACE(file);
    // A new capture for each file, so the count of one line is per load. It ends with the loop
    // body, before the later capture installs its own sink.
    LogCapture log;
    const LevelLists l = LevelCatalogue::load(file);
    EXPECT_TRUE(l.main.empty());
    EXPECT_TRUE(l.challenges.empty());
    // Stops the test when nothing was logged, because the next line reads lines[0].
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find(file.string()), std::string::npos) << log.lines[0];
  }
  // Names of levels not built yet are kept (their places send the player to the selection) and
  // told in one line.
  LogCapture log;
  const LevelLists l = LevelCatalogue::load(unbuilt);
  EXPECT_EQ(l.main.size(), 3u);
  ASSERT_EQ(log.lines.size(), 1u);
  // Level99 stands twice in the file but is named once, main names come before challenges, and
  // Level1 is left out because it is built.
  EXPECT_NE(log.lines[0].find(unbuilt.string() + " names levels that are not built: Level99 Level98"), std::string::npos)
      << log.lines[0];
}
