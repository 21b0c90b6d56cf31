// What a level's hint key follows: its own folder, the shared files its templates name (through
// shared templates too) and the drawing version, and nothing else.
#include "tools/bake_hints/hint_key.h"

#include <fstream>
#include <functional>

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using namespace everyfix::bake;

namespace {

// Creates the parent folders first, since an ofstream does not. The temporary stream closes at the
// end of the statement, so the text is on disk before the next key is taken.
void write(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::trunc) << text;
}

// A small asset tree to take keys of. LevelA's template names its own room.svg, the shared
// badge.svg and part.json, and part.json names deep.svg, so deep.svg is reached only through a
// second template. unused.svg and LevelB are there to be ignored.
struct HintKey : ::testing::Test {
  // One folder per test: ctest runs them side by side.
  fs::path root = fs::path(EVERYFIX_TEST_TMP) /
                  (std::string("hint_key_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());

  // Clears the folder before writing it, so this can be called again inside a test to undo an
  // edit, including files the edit added.
  void SetUp() override {
    fs::remove_all(root);
    // The template opens with a comment and is never parsed as JSON here: the key comes from
    // scanning its text for quoted paths, and "quotes" drops out because it has no slash.
    write(root / "levels/LevelA/level.json",
          "// a comment with \"quotes\"\n"
          R"({"objects": [{"name": "LevelA", "components": [{"type": "Image", "fields": {"sprite": "levels/LevelA/room.svg"}},)"
          R"({"type": "Image", "fields": {"sprite": "assets/ui/badge.svg"}}, {"type": "T", "fields": {"tmpl": "assets/shared/part.json"}}]}]})");
    write(root / "levels/LevelA/room.svg", "<svg/>");
    write(root / "levels/LevelA/solve-simple.play", "play LevelA simple\ntap **/Lever\n");
    write(root / "levels/LevelA/LevelA.cpp", "// code\n");
    write(root / "levels/LevelB/level.json", R"({"objects": [{"name": "LevelB"}]})");
    write(root / "assets/ui/badge.svg", "<svg id='badge'/>");
    write(root / "assets/ui/unused.svg", "<svg id='unused'/>");
    write(root / "assets/shared/part.json", R"({"objects": [{"name": "P", "sprite": "assets/shared/deep.svg"}]})");
    write(root / "assets/shared/deep.svg", "<svg id='deep'/>");
  }
  // The drawing version stays the same between calls unless a test passes another, so a changed
  // key can only come from the tree.
  uint64_t key(uint64_t drawing = 7) { return levelKey(root, "levels/LevelA", drawing); }
};

TEST_F(HintKey, FollowsWhatThePictureIsDrawnFromAndNothingElse) {
  // One edit to the tree and whether the key must change with it; `what` names the case in a
  // failure message.
  struct Case {
    const char* what;
    std::function<void(HintKey&)> edit;
    bool changes;
  };
  const std::vector<Case> cases = {
      {"nothing", [](HintKey&) {}, false},
      {"the template", [](HintKey& t) { write(t.root / "levels/LevelA/level.json", "{}"); }, true},
      {"the simple solution", [](HintKey& t) { write(t.root / "levels/LevelA/solve-simple.play", "tap 1,2\n"); }, true},
      {"the level's own art", [](HintKey& t) { write(t.root / "levels/LevelA/room.svg", "<svg id='x'/>"); }, true},
      {"the level's code", [](HintKey& t) { write(t.root / "levels/LevelA/LevelA.cpp", "// other\n"); }, true},
      {"a new file in the folder", [](HintKey& t) { write(t.root / "levels/LevelA/sub/more.json", "{}"); }, true},
      {"a removed file of the folder", [](HintKey& t) { fs::remove(t.root / "levels/LevelA/LevelA.cpp"); }, true},
      {"shared art the template names", [](HintKey& t) { write(t.root / "assets/ui/badge.svg", "<svg/>"); }, true},
      {"art a shared template names", [](HintKey& t) { write(t.root / "assets/shared/deep.svg", "<svg/>"); }, true},
      {"shared art nobody names", [](HintKey& t) { write(t.root / "assets/ui/unused.svg", "<svg/>"); }, false},
      {"another level", [](HintKey& t) { write(t.root / "levels/LevelB/level.json", "{}"); }, false},
      {"a file moved between two names", [](HintKey& t) {
         // The bytes stay the same and only the name differs, which changes the key because
         // hashFiles mixes in each name before the contents.
         fs::rename(t.root / "levels/LevelA/LevelA.cpp", t.root / "levels/LevelA/LevelA2.cpp");
       }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every case starts from a fresh tree, so the edits do not add up and `before` is the key of
    // the untouched one.
    SetUp();
    const uint64_t before = key();
    c.edit(*this);
    EXPECT_EQ(key() != before, c.changes);
  }
  SetUp();
  EXPECT_NE(key(7), key(8)) << "the drawing version is part of the key";
  EXPECT_NE(key(), levelKey(root, "levels/LevelB", 7));
}

TEST_F(HintKey, DoesNotDependOnWhereTheTreeLies) {
  const uint64_t here = key();
  const fs::path moved = root.string() + "-moved";
  // Clears what an earlier stopped run may have left, since a folder cannot be renamed onto one
  // that is not empty.
  fs::remove_all(moved);
  fs::rename(root, moved);
  EXPECT_EQ(levelKey(moved, "levels/LevelA", 7), here);
  // SetUp clears only `root`, so the moved tree has to be removed here.
  fs::remove_all(moved);
}

TEST_F(HintKey, NamedFilesAreExistingFilesUnderTheRoot) {
  // One string for each way to fail: b has no file, c is absolute, d climbs out with "..", e has a
  // slash but is no file, and f holds a real path inside escaped quotes, so the string as a whole
  // is no path.
  const std::string text =
      R"({"a": "assets/ui/badge.svg", "b": "assets/ui/missing.svg", "c": "/etc/passwd", "d": "../x/y.svg",)"
      R"( "e": "Table/Weight2", "f": "say \"assets/ui/unused.svg\"", "g": "levels/LevelA/room.svg"})";
  EXPECT_EQ(namedFiles(text, root), (std::vector<std::string>{"assets/ui/badge.svg", "levels/LevelA/room.svg"}));
}

TEST_F(HintKey, ManifestRoundTripsAndDropsBadLines) {
  const fs::path file = root / "manifest";
  // Both keys need zero padding to survive: 42 is written as 000000000000002a, and without its
  // leading zero the first key would be 15 digits long and be dropped on reading.
  const Manifest m = {{"Level1", {0x0123456789abcdefull, "Level1-aa.png"}}, {"Level10", {42, "Level10-bb.png"}}};
  ASSERT_TRUE(writeManifest(file, m));
  const Manifest back = readManifest(file);
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back.at("Level1").key, 0x0123456789abcdefull);
  EXPECT_EQ(back.at("Level10").file, "Level10-bb.png");

  // Three ways to be malformed: a key that is not hex, a key of two digits, and a line with only a
  // name. The append leaves the two good entries before them readable.
  std::ofstream(file, std::ios::app) << "Level3 nothex Level3-cc.png\nLevel4 12 short-key.png\nLevel5\n";
  EXPECT_EQ(readManifest(file).size(), 2u);
  // A file that is not there reads as an empty record, which is also what a first bake starts
  // from.
  EXPECT_TRUE(readManifest(root / "absent").empty());
}

}  // namespace
