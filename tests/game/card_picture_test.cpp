// Card pictures: the level selections show each level's first frame at the size of their cards,
// read from the selection scenes, drawn once (baked or cached) under a name that follows the
// level's template and the cards' size.
#include "flow_fixture.h"

#include <filesystem>
#include <fstream>
#include <functional>

#include "core/level_registry.h"
#include "engine/render.h"
#include "ui/level_selection_covers.h"

using namespace everyfix;
using everyfix::testing::FlowFixture;
namespace fs = std::filesystem;
using HintPictures::CardSize;

namespace {

void write(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::trunc) << text;
}

fs::path scratch(const std::string& what) {
  const fs::path dir = fs::path(EVERYFIX_TEST_TMP) / ("card-" + what);
  fs::remove_all(dir);
  return dir;
}

bool near(const uint8_t* p, ef::Color c, int tol = 40) {
  const int want[3] = {static_cast<int>(c.r * 255), static_cast<int>(c.g * 255), static_cast<int>(c.b * 255)};
  for (int i = 0; i < 3; ++i)
    if (std::abs(p[i] - want[i]) > tol) return false;
  return true;
}

// A PNG's size from its header (big-endian width and height after the signature and IHDR tag).
CardSize pngSize(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  unsigned char h[24] = {};
  in.read(reinterpret_cast<char*>(h), sizeof h);
  if (!in) return {};
  auto be = [&](int at) { return (h[at] << 24) | (h[at + 1] << 16) | (h[at + 2] << 8) | h[at + 3]; };
  return {be(16), be(20)};
}

// One selection-like scene: level buttons whose pictures are `pictureSize` and, when given, a
// chapter card whose picture is `chapterSize`; a big background nobody shows a level in.
std::string sceneText(const char* pictureSize, const char* chapterSize) {
  std::string s = R"(// a comment, as scene files carry
{"objects": [
  {"name": "Canvas", "sizeDelta": [1080, 1920]},
  {"parent": "Canvas", "name": "background", "sizeDelta": [1080, 1920], "components": [{"type": "Image"}]},
  {"parent": "Canvas", "name": "level1", "sizeDelta": [180, 195], "components": [{"type": "LevelPicture", "fields": {"image": "Canvas/level1/picture"}}]},
  {"parent": "Canvas/level1", "name": "picture", "sizeDelta": )" + std::string(pictureSize) + R"(, "components": [{"type": "Image"}]})";
  if (chapterSize)
    s += R"(,
  {"parent": "Canvas", "name": "Chapter1", "sizeDelta": [900, 260], "components": [{"type": "Chapter", "fields": {"curLevelImg": "Canvas/Chapter1/picture"}}]},
  {"parent": "Canvas/Chapter1", "name": "picture", "sizeDelta": )" + std::string(chapterSize) + R"(})";
  return s + "]}\n";
}

TEST(CardPicture, TheSizeFillsTheLargestPicturePlaceOfTheScenes) {
  struct Case {
    const char* what;
    std::vector<std::string> scenes;
    CardSize want;
  };
  const std::vector<Case> cases = {
      // 135 high: the frame (9:16) is 75.94 wide there.
      {"level buttons alone", {sceneText("[162, 135]", nullptr)}, {76, 135}},
      // The chapter card's 150×200 is taller: its height rules.
      {"a chapter card beside", {sceneText("[162, 135]", "[150, 200]")}, {113, 200}},
      // A wide, low place: the width rules (200 wide holds a frame 355.6 high).
      {"width-bound", {sceneText("[200, 1000]", nullptr)}, {200, 356}},
      {"the largest over two scenes", {sceneText("[126, 105]", nullptr), sceneText("[135, 112.5]", nullptr)}, {64, 113}},
      {"a broken scene beside is skipped", {sceneText("[162, 135]", nullptr), "{not json"}, {76, 135}},
      {"no picture place at all", {R"({"objects": [{"name": "a", "sizeDelta": [500, 500]}]})"}, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path dir = scratch("scenes");
    for (size_t i = 0; i < c.scenes.size(); ++i) write(dir / ("scene" + std::to_string(i) + ".json"), c.scenes[i]);
    write(dir / "notes.txt", sceneText("[1000, 1000]", nullptr));  // not a scene file
    EXPECT_EQ(HintPictures::cardSizeFrom(dir), c.want);
  }
  EXPECT_EQ(HintPictures::cardSizeFrom(scratch("absent")), (CardSize{0, 0}));
  // The game's own: read from its scenes, as the baker reads them.
  const CardSize game = HintPictures::cardSize();
  EXPECT_EQ(game, HintPictures::cardSizeFrom(fs::path(EVERYFIX_ASSET_DIR) / "assets" / "scenes"));
  EXPECT_GT(game.width, 0);
  EXPECT_LT(game.height, ef::kRefHeight / HintPictures::kShrink) << "smaller than a hint picture";
}

TEST(CardPicture, TheTestLevelsCardShowsItsFirstFrameWithoutMoves) {
  const LevelInfo* info = LevelRegistry::instance().find("TestLevel");
  ASSERT_NE(info, nullptr);
  auto store = ef::PrefStore::inMemory();
  ef::PrefStore::Scoped scoped(*store);
  const CardSize size{180, 320};  // a sixth of the reference screen each way: easy to reckon with
  const ef::PixelImage img = HintPictures::buildThumbnail(*info, size);
  ASSERT_EQ(img.width, 180);
  ASSERT_EQ(img.height, 320);
  // Screen points (x, y from the top) of the 1080×1920 frame, a sixth of each in the card.
  auto at = [&](int x, int y) { return img.at(x / 6, y / 6); };
  EXPECT_TRUE(near(at(540 - 200, 840), ef::Color::hex(0x52b788))) << "the Win button, 120 px above the middle";
  EXPECT_TRUE(near(at(540 + 102, 840), ef::Color::hex(0x52b788))) << "no hint ring where the hint picture has one";
  EXPECT_TRUE(near(at(540 - 200, 1180), ef::Color::hex(0xe56b6f))) << "the Lose button, 220 px below";
  EXPECT_TRUE(near(at(60, 1700), ef::Color::hex(0xf6e7cf))) << "the level's background";
  EXPECT_TRUE(HintPictures::buildThumbnail(LevelInfo{"NoSuchLevel", "levels/NoSuchLevel"}, size).empty());
}

TEST(CardPicture, TheNameFollowsTheTemplateAndTheCardSize) {
  const fs::path root = scratch("key");
  auto reset = [&] {
    fs::remove_all(root);
    write(root / "levels/LevelA/level.json", R"({"objects": [{"name": "LevelA"}]})");
    write(root / "levels/LevelA/solve-simple.play", "tap **/Lever\n");
    write(root / "levels/LevelB/level.json", R"({"objects": [{"name": "LevelB"}]})");
  };
  const LevelInfo a{"LevelA", "levels/LevelA"};
  const CardSize size{76, 135};
  struct Case {
    const char* what;
    std::function<void()> edit;
    CardSize size;
    bool changes;
  };
  const std::vector<Case> cases = {
      {"nothing", [] {}, size, false},
      {"the level's template", [&] { write(root / "levels/LevelA/level.json", R"({"objects": []})"); }, size, true},
      {"the cards' size", [] {}, {113, 200}, true},
      {"another level's folder", [&] { write(root / "levels/LevelB/level.json", "{}"); }, size, false},
      // The card shows no moves, so its picture stays when only the solution changes.
      {"the simple solution", [&] { write(root / "levels/LevelA/solve-simple.play", "tap 1,2\n"); }, size, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reset();
    const std::string before = HintPictures::thumbnailName(root, a, size);
    c.edit();
    const std::string after = HintPictures::thumbnailName(root, a, c.size);
    EXPECT_EQ(after != before, c.changes) << before << " / " << after;
    EXPECT_EQ(after.rfind("LevelA-", 0), 0u) << after;
  }
}

TEST(CardPicture, DrawnOnceIntoTheCacheAndTakenBakedFirst) {
  const LevelInfo* info = LevelRegistry::instance().find("TestLevel");
  ASSERT_NE(info, nullptr);
  const fs::path cache = scratch("cache"), baked = scratch("baked");
  HintPictures::setCacheDir(cache.string());
  HintPictures::setBakedDir("");
  const std::string drawn = HintPictures::thumbnailPathFor(*info);
  ASSERT_FALSE(drawn.empty());
  EXPECT_EQ(fs::path(drawn).parent_path(), cache / HintPictures::kThumbFolder);
  EXPECT_EQ(pngSize(drawn), HintPictures::cardSize());
  const auto written = fs::last_write_time(drawn);
  EXPECT_EQ(HintPictures::thumbnailPathFor(*info), drawn);
  EXPECT_EQ(fs::last_write_time(drawn), written) << "read back, not drawn again";
  EXPECT_NE(HintPictures::pathFor(*info), drawn) << "the hint picture is a picture of its own";
  EXPECT_EQ(HintPictures::thumbnailPathFor(LevelInfo{"NoSuchLevel", "levels/NoSuchLevel"}), "");

  fs::create_directories(baked / HintPictures::kThumbFolder);
  const fs::path bakedFile = baked / HintPictures::kThumbFolder / fs::path(drawn).filename();
  fs::copy_file(drawn, bakedFile);
  fs::remove_all(cache);
  HintPictures::setBakedDir(baked.string());
  EXPECT_EQ(HintPictures::thumbnailPathFor(*info), bakedFile.string());
  EXPECT_FALSE(fs::exists(cache)) << "nothing drawn when the build drew it";
  HintPictures::setBakedDir(EVERYFIX_BAKED_HINTS_DIR);
  HintPictures::setCacheDir("");
}

// A button at a place that names a design of a level shows that level's card picture.
struct CardPictureOnButton : FlowFixture {};

TEST_F(CardPictureOnButton, APlaceNamingADesignShowsItsLevelsCard) {
  LevelLists lists = everyfix::testing::testLevelLists();
  lists.bundles[1] = {"TestLevel", "TestLevel:2"};
  LevelCatalogue::Scoped designs(lists);
  ef::Scene& s = engine->scene();
  s.beginBatch();
  ef::Object* button = s.createRect("button", nullptr, {180, 195});
  ef::Object* picture = s.createRect("picture", button, {162, 135});
  auto* pic = button->addComponent<LevelPicture>();
  pic->image = picture->addComponent<ef::Image>();
  pic->place = LevelPicture::Place::Bundle;
  pic->set = 1;
  pic->index = 1;
  s.endBatch();
  frames(3);
  const std::string want = HintPictures::thumbnailPathFor(*LevelRegistry::instance().find("TestLevel"));
  ASSERT_FALSE(want.empty());
  EXPECT_EQ(pic->picturePath(), want);
  ASSERT_NE(pic->image->sprite, nullptr);
  EXPECT_EQ(pic->image->sprite->texture->width(), HintPictures::cardSize().width) << "kept at card size";
}

}  // namespace
