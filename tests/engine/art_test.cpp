/*
 * Checks how SVG and PNG pictures become pixels: size and colour rules, the memory and disk
 * caches, placeholders, the raster file format and the attributes read from an SVG's root element.
 * The fixture gives each of its tests an empty folder and collects the engine's log lines, which
 * several tests count. Such a test writes small files, opens an ArtLibrary on them and reads
 * stats() to learn whether pixels were drawn or came from a cache. A second library on the same
 * folder plays the part of the next start. The last test goes through the pictures in the asset
 * folder instead.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "engine/app.h"
#include "engine/art.h"
#include "engine/art/raster_file.h"
#include "engine/art/svg.h"
#include "engine/engine.h"
#include "engine/render.h"

namespace fs = std::filesystem;
using namespace ef;
using ::testing::HasSubstr;

namespace {

// Left half: orange at half opacity; right half: opaque blue. 100 × 50 user units.
constexpr const char* kHalfAlphaSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="50" viewBox="0 0 100 50">
  <rect x="0" y="0" width="50" height="50" fill="#ff8000" fill-opacity="0.5"/>
  <rect x="50" y="0" width="50" height="50" fill="#0000ff"/>
</svg>)";

class ArtTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name is part of the path, so tests do not see one another's pictures or cache
    // entries.
    dir_ = fs::path(EVERYFIX_TEST_TMP) / "art" / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // Must come before the folders are made: a cache left by an earlier run would turn expected
    // draws into disk hits.
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "assets");
    Engine::setLogSink([this](const std::string& line) { log_.push_back(line); });
  }
  // The sink captures this fixture, so it has to go before the fixture is destroyed.
  void TearDown() override { Engine::setLogSink(nullptr); }

  void write(const std::string& name, const std::string& text) {
    // The stream is a temporary and closes at the end of the statement, so the file is complete
    // before a library reads it.
    std::ofstream(dir_ / "assets" / name, std::ios::binary) << text;
  }
  ArtLibraryDef def(bool withCache = true) const {
    ArtLibraryDef d;
    d.assetRoot = (dir_ / "assets").string();
    if (withCache) d.cacheDir = (dir_ / "cache").string();
    return d;
  }
  // Returns ints rather than bytes so that a failed comparison prints numbers, not characters.
  static std::vector<int> px(const Art& a, int x, int y) {
    const uint8_t* p = a.pixels.at(x, y);
    return {p[0], p[1], p[2], p[3]};
  }

  fs::path dir_;
  std::vector<std::string> log_;
};

TEST_F(ArtTest, RasterHasAskedSizeStraightAlphaAndRgbaByteOrder) {
  write("half.svg", kHalfAlphaSvg);
  ArtLibrary lib(def(false));
  ArtHandle a = lib.load("half.svg", 200, 100);
  ASSERT_FALSE(a->placeholder);
  // Twice the natural size, so x = 40 below is inside the orange half and x = 160 inside the blue
  // one.
  EXPECT_EQ(a->pixels.width, 200);
  EXPECT_EQ(a->pixels.height, 100);
  ASSERT_EQ(a->pixels.rgba.size(), 200u * 100u * 4u);
  EXPECT_EQ(a->naturalSize, Vec2(100, 50));

  // Straight alpha: the colour stays orange (premultiplied it would read about 128, 64, 0).
  std::vector<int> half = px(*a, 40, 50);
  // The tolerances allow for rounding when alpha is divided out again: green 128 at half opacity
  // is stored as about 64, and 64 × 255 / 128 comes to 127.5.
  EXPECT_NEAR(half[0], 255, 1);
  EXPECT_NEAR(half[1], 128, 2);
  EXPECT_EQ(half[2], 0);
  EXPECT_NEAR(half[3], 128, 1);
  // R, G, B, A byte order (cairo's native word would put blue first on this machine).
  EXPECT_EQ(px(*a, 160, 50), (std::vector<int>{0, 0, 255, 255}));
  EXPECT_TRUE(log_.empty());
}

TEST_F(ArtTest, SizeRulesForScaleAndOneFreeSide) {
  write("half.svg", kHalfAlphaSvg);
  ArtLibrary lib(def(false));
  // A side of 0 is left to the picture's 2:1 shape, and a scale of 0 marks the rows that go
  // through load. In the last row 133.3 rounds down to 133 and 66.65 rounds up to 67.
  struct Case { int w, h; float scale; int ew, eh; } cases[] = {
      {0, 0, 0, 100, 50},      // natural size
      {300, 0, 0, 300, 150},   // height follows the aspect ratio
      {0, 10, 0, 20, 10},      // width follows
      {64, 64, 0, 64, 64},     // stretched to exactly what was asked
      {0, 0, 0.5f, 50, 25},    // loadScaled
      {0, 0, 1.333f, 133, 67}, // rounded to whole pixels
  };
  for (const Case& c : cases) {
    ArtHandle a = c.scale > 0 ? lib.loadScaled("half.svg", c.scale) : lib.load("half.svg", c.w, c.h);
    EXPECT_EQ(a->pixels.width, c.ew) << c.w << "x" << c.h << " scale " << c.scale;
    EXPECT_EQ(a->pixels.height, c.eh) << c.w << "x" << c.h << " scale " << c.scale;
  }
  EXPECT_EQ(lib.naturalSize("half.svg"), Vec2(100, 50));
}

TEST_F(ArtTest, SliceBordersComeFromTheRootElementAndScaleToPixels) {
  // The comment and the inner rect carry borders of their own; only those on the root svg element
  // may be read.
  write("panel.svg", R"(<?xml version="1.0"?>
<!-- data-slice="1 1 1 1" in a comment does not count -->
<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 200 100" data-slice="10 20 30 40">
  <rect width="200" height="100" rx="20" fill="#336699" data-slice="5 5 5 5"/>
</svg>)");
  ArtLibrary lib(def(false));
  EXPECT_EQ(lib.sliceBorders("panel.svg"), (SliceBorders{10, 20, 30, 40}));
  ArtHandle a = lib.load("panel.svg", 400, 100);
  EXPECT_EQ(a->slice, (SliceBorders{10, 20, 30, 40}));
  // The order is left, top, right, bottom. The width is doubled and the height kept, so 10 and 30
  // become 20 and 60 while 20 and 40 stay. The borders in slice remain in user units.
  EXPECT_EQ(a->slicePixels(), (SliceBorders{20, 20, 60, 40}));
}

TEST(SliceAttribute, ParsesForms) {
  // One number serves all four sides, and commas or spaces may separate four. A missing attribute
  // is fine and means no borders, while a wrong count, a negative number or a word is an error.
  // The row with "a > b" makes sure that a bracket inside a quoted value does not end the tag.
  struct Case { const char* svg; bool ok; SliceBorders expect; } cases[] = {
      {R"(<svg data-slice="8">)", true, {8, 8, 8, 8}},
      {R"(<svg data-slice='1,2, 3 4'>)", true, {1, 2, 3, 4}},
      {R"(<svg viewBox="0 0 1 1">)", true, {}},
      {R"(<svg title="a > b" data-slice="2 2 2 2">)", true, {2, 2, 2, 2}},
      {R"(<svg data-slice="1 2 3">)", false, {}},
      {R"(<svg data-slice="1 2 3 4 5">)", false, {}},
      {R"(<svg data-slice="1 -2 3 4">)", false, {}},
      {R"(<svg data-slice="wide">)", false, {}},
  };
  for (const Case& c : cases) {
    // Starts as true, so the error rows show that the parser itself clears it.
    bool ok = true;
    SliceBorders s = art::parseSliceAttribute(c.svg, ok);
    EXPECT_EQ(ok, c.ok) << c.svg;
    if (c.ok) {
      EXPECT_EQ(s, c.expect) << c.svg;
    }
  }
}

TEST(ResolutionAttribute, ParsesForms) {
  // The accepted range is above 0 up to and including 1. A refused value still returns 1, the same
  // as a missing attribute, so only the flag tells the two apart.
  struct Case { const char* svg; bool ok; float expect; } cases[] = {
      {R"(<svg viewBox="0 0 1 1">)", true, 1},
      {R"(<svg data-resolution="0.5">)", true, 0.5f},
      {R"(<svg data-resolution=' 0.25 '>)", true, 0.25f},
      {R"(<svg data-resolution="1">)", true, 1},
      {R"(<svg data-resolution="0">)", false, 1},
      {R"(<svg data-resolution="2">)", false, 1},
      {R"(<svg data-resolution="-0.5">)", false, 1},
      {R"(<svg data-resolution="half">)", false, 1},
      {R"(<svg data-resolution="0.5 0.5">)", false, 1},
  };
  for (const Case& c : cases) {
    bool ok = true;
    EXPECT_EQ(art::parseResolutionAttribute(c.svg, ok), c.expect) << c.svg;
    EXPECT_EQ(ok, c.ok) << c.svg;
  }
}

// A soft picture is drawn at its declared fraction of the size asked for, also when its size
// comes from the disk cache on a later start; an exact size asked for is drawn exactly.
TEST_F(ArtTest, SoftPicturesAreDrawnCoarserWhenScaled) {
  write("glow.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="100" viewBox="0 0 200 100" data-resolution="0.25">
  <rect width="200" height="100" fill="#ffcc00" fill-opacity="0.3"/></svg>)");
  write("bad.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10" data-resolution="3"/>)");
  for (int start = 0; start < 2; ++start) {
    SCOPED_TRACE(start == 0 ? "first start" : "from the disk cache");
    ArtLibraryDef d = def();
    // With nothing kept in memory, the second pass has to get its answers from the disk cache or
    // the file.
    d.memoryCache = false;
    ArtLibrary lib(d);
    // The width is 200 × 2 × 0.25 = 100 and the height 100 × 2 × 0.25 = 50.
    Art a = lib.takeScaled("glow.svg", 2);
    EXPECT_EQ(a.pixels.width, 100);
    EXPECT_EQ(a.pixels.height, 50);
    EXPECT_EQ(lib.resolution("glow.svg"), 0.25f);
    // An exact width of 40 is not reduced by the declared fraction; otherwise it would come out as
    // 10.
    EXPECT_EQ(lib.load("glow.svg", 40, 0)->pixels.width, 40);
    EXPECT_EQ(lib.memoryBytes(), 0u) << "nothing kept with the memory cache off";
    // A fraction of 3 is outside the range, so the whole picture is refused rather than drawn at
    // full resolution.
    EXPECT_TRUE(lib.loadScaled("bad.svg", 1)->placeholder);
  }
  EXPECT_THAT(log_.back(), HasSubstr("data-resolution"));
}

// Through the game's picture store: a soft picture has fewer pixels but the same world size.
TEST_F(ArtTest, SoftPicturesKeepTheirWorldSize) {
  // Continues an svg tag that the two writes below begin, so the files differ in data-resolution
  // alone.
  const char* body = R"(width="384" height="192" viewBox="0 0 384 192"><rect width="384" height="192" fill="#336699"/></svg>)";
  write("sharp.svg", std::string(R"(<svg xmlns="http://www.w3.org/2000/svg" )") + body);
  write("soft.svg", std::string(R"(<svg xmlns="http://www.w3.org/2000/svg" data-resolution="0.5" )") + body);
  AppOptions o;
  o.headless = true;
  o.dataDir = (dir_ / "data").string();
  App app(o);
  // The store is used only after init has succeeded.
  ASSERT_TRUE(app.init());
  SpriteHandle sharp = TextureStore::instance().sprite((dir_ / "assets" / "sharp.svg").string());
  SpriteHandle soft = TextureStore::instance().sprite((dir_ / "assets" / "soft.svg").string());
  EXPECT_EQ(sharp->texture->width(), 384);
  EXPECT_EQ(soft->texture->width(), 192);
  EXPECT_EQ(soft->worldSize(), sharp->worldSize());
  // 384 pixels make 2 world units, or 192 to a unit. The soft picture has only 192 pixels across
  // and still measures 2 units.
  EXPECT_EQ(sharp->worldSize(), Vec2(2, 1));
}

TEST_F(ArtTest, DiskCacheGivesIdenticalPixelsAndIsUsedOnTheNextStart) {
  write("half.svg", kHalfAlphaSvg);
  PixelImage first;
  {
    // The inner block destroys this library before the next is opened, so the later hit cannot
    // come from its memory.
    ArtLibrary lib(def());
    first = lib.load("half.svg", 120, 60)->pixels;
    EXPECT_EQ(lib.stats().rasterised, 1);
    // Same name and size again, which the library answers from memory without drawing.
    lib.load("half.svg", 120, 60);
    EXPECT_EQ(lib.stats().memoryHits, 1);
  }
  ArtLibrary again(def());
  // 100 × 1.2 gives the same 120 × 60 pixels as the exact request above, and that entry is found
  // although it was asked for in another way.
  ArtHandle a = again.loadScaled("half.svg", 1.2f);
  EXPECT_EQ(again.stats().rasterised, 0);
  EXPECT_EQ(again.stats().diskHits, 1);
  EXPECT_EQ(a->pixels.width, first.width);
  EXPECT_EQ(a->pixels.height, first.height);
  EXPECT_TRUE(a->pixels.rgba == first.rgba);
  // The natural size has to come back with the cached entry too, since nothing was drawn on this
  // start.
  EXPECT_EQ(a->naturalSize, Vec2(100, 50));

  // The key is the content: an edited file is drawn anew, not served stale.
  write("half.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 50"><rect width="100" height="50" fill="#00ff00"/></svg>)");
  ArtLibrary edited(def());
  ArtHandle b = edited.load("half.svg", 120, 60);
  EXPECT_EQ(edited.stats().rasterised, 1);
  EXPECT_EQ(px(*b, 10, 10), (std::vector<int>{0, 255, 0, 255}));
}

// Rasters drawn at build time are read when the game's own cache has none, and never written to.
TEST_F(ArtTest, BakedRastersServeTheFirstStart) {
  write("half.svg", kHalfAlphaSvg);
  PixelImage baked;
  {
    ArtLibraryDef bake = def();
    // Baking is an ordinary run whose cache folder is the one later given as bakedDir.
    bake.cacheDir = (dir_ / "baked").string();
    ArtLibrary lib(bake);
    baked = lib.loadScaled("half.svg", 1)->pixels;
  }
  // Counted before the second library opens and compared at the end, so a raster added to the
  // baked folder would be noticed.
  const auto bakedFiles = std::distance(fs::directory_iterator(dir_ / "baked"), fs::directory_iterator());
  ArtLibraryDef d = def();
  d.bakedDir = (dir_ / "baked").string();
  ArtLibrary lib(d);
  // The game's own cache is still empty here, so the one disk hit can only come from the baked
  // folder.
  ArtHandle a = lib.loadScaled("half.svg", 1);
  EXPECT_EQ(lib.stats().rasterised, 0);
  EXPECT_EQ(lib.stats().diskHits, 1);
  EXPECT_TRUE(a->pixels.rgba == baked.rgba);
  lib.loadScaled("half.svg", 2);  // a size nobody baked is drawn into the game's own cache
  EXPECT_EQ(lib.stats().rasterised, 1);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "baked"), fs::directory_iterator()), bakedFiles);
  EXPECT_TRUE(fs::exists(dir_ / "cache"));
}

TEST_F(ArtTest, DamagedCacheEntryIsDrawnAgain) {
  write("half.svg", kHalfAlphaSvg);
  PixelImage good;
  {
    ArtLibrary lib(def());
    good = lib.load("half.svg", 100, 50)->pixels;
  }
  // Cuts each raster to half its length, as an interrupted write might. The entry must be rejected
  // as a whole, with no disk hit counted, and drawn again to the same pixels.
  for (const auto& e : fs::directory_iterator(dir_ / "cache"))
    if (e.path().extension() == ".px") fs::resize_file(e.path(), fs::file_size(e.path()) / 2);
  ArtLibrary lib(def());
  ArtHandle a = lib.load("half.svg", 100, 50);
  EXPECT_EQ(lib.stats().diskHits, 0);
  EXPECT_EQ(lib.stats().rasterised, 1);
  EXPECT_TRUE(a->pixels.rgba == good.rgba);
}

TEST_F(ArtTest, MissingOrBrokenFileGivesPlaceholderAndOneLogLine) {
  // These five files fail in different ways: XML cut off inside a tag, bytes that are not XML, no
  // size or viewBox, two slice numbers, and text under a PNG name. The sixth name in the loop has
  // no file at all.
  write("broken.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 10 10\"><rect");
  // The explicit length of 19 takes in the literal's closing NUL, so the file ends in a zero byte.
  write("noise.svg", std::string("\x89\x01\x02 not xml at all", 19));
  write("nosize.svg", R"(<svg xmlns="http://www.w3.org/2000/svg"><rect width="5" height="5"/></svg>)");
  write("badslice.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10" data-slice="1 2"/>)");
  write("broken.png", "definitely not a png");
  ArtLibrary lib(def());
  for (const char* name : {"missing.svg", "broken.svg", "noise.svg", "nosize.svg", "badslice.svg", "broken.png"}) {
    // Emptied for each picture, so the counts below belong to that name alone.
    log_.clear();
    ArtHandle a = lib.load(name, 48, 32);
    ASSERT_TRUE(a);
    EXPECT_TRUE(a->placeholder) << name;
    // The placeholder takes the size asked for, so a layout keeps its shape when a picture is
    // missing.
    EXPECT_EQ(a->pixels.width, 48) << name;
    EXPECT_EQ(a->pixels.height, 32) << name;
    ASSERT_EQ(log_.size(), 1u) << name;
    EXPECT_THAT(log_[0], HasSubstr(name));
    // The failure is remembered for this name and size; without that, a picture asked for in every
    // frame would flood the log.
    lib.load(name, 48, 32);
    EXPECT_EQ(log_.size(), 1u) << name << " logged again on the second load";
  }
  // Unknown size falls back to a small square.
  EXPECT_EQ(lib.loadScaled("missing.svg", 2)->pixels.width, 64);
  // Placeholders do not count as drawn pictures.
  EXPECT_EQ(lib.stats().rasterised, 0);
}

TEST_F(ArtTest, OversizedRequestIsRefusedWithoutAllocatingIt) {
  write("half.svg", kHalfAlphaSvg);
  ArtLibraryDef d = def(false);
  d.maxSide = 1024;
  ArtLibrary lib(d);
  ArtHandle a = lib.load("half.svg", 100000, 10);
  EXPECT_TRUE(a->placeholder);
  // The placeholder has to obey the limit as well; at the size asked for it would be 100000 pixels
  // wide.
  EXPECT_LE(a->pixels.width, 1024);
  EXPECT_TRUE(lib.loadScaled("half.svg", -1)->placeholder);
  // 100 × 1e30 does not fit an int, so the size has to be checked before it is converted to whole
  // pixels.
  EXPECT_TRUE(lib.loadScaled("half.svg", 1e30f)->placeholder);
  // One line per refused size: both bad scales share the small fallback square.
  EXPECT_EQ(log_.size(), 2u);
}

TEST(Placeholder, IsMagentaBlackCheckerWithWhiteCross) {
  PixelImage p = makePlaceholder(64, 64);
  auto colour = [&](int x, int y) { const uint8_t* c = p.at(x, y); return std::vector<int>{c[0], c[1], c[2], c[3]}; };
  EXPECT_EQ(colour(32, 32), (std::vector<int>{255, 255, 255, 255}));  // centre of the cross
  // On the diagonal from bottom left to top right x + y is 63, as in 1 + 62.
  EXPECT_EQ(colour(1, 62), (std::vector<int>{255, 255, 255, 255}));   // the other diagonal
  // Cells of 8 pixels at this size, magenta in the top-left corner.
  EXPECT_EQ(colour(20, 2), (std::vector<int>{255, 0, 255, 255}));
  // x = 12 is in the second column of cells and y = 2 in the first row, an odd sum, so black. The
  // point (20, 2) is in the third column and gets magenta again.
  EXPECT_EQ(colour(12, 2), (std::vector<int>{0, 0, 0, 255}));
  EXPECT_EQ(colour(4, 12), (std::vector<int>{0, 0, 0, 255}));
}

TEST_F(ArtTest, PngLoadsThroughTheSameCall) {
  PixelImage img;
  img.width = 3;
  img.height = 2;
  // The faint pixels matter: with alpha 4, the colour 1, 2, 3 would round to 0 if it were
  // multiplied by alpha on the way, so the exact comparison below proves that the colours stay
  // straight.
  img.rgba = {255, 0, 0, 255,  0, 255, 0, 128,  0, 0, 255, 0,
              10, 20, 30, 40,  200, 100, 50, 255, 1, 2, 3, 4};
  std::string error;
  ASSERT_TRUE(art::savePng(img, (dir_ / "assets" / "tiny.png").string(), error)) << error;
  // With both sides 0 the picture comes in at its own 3 × 2 pixels and is not resampled.
  ArtLibrary lib(def());
  ArtHandle a = lib.load("tiny.png", 0, 0);
  ASSERT_FALSE(a->placeholder);
  EXPECT_EQ(a->naturalSize, Vec2(3, 2));
  EXPECT_EQ(a->pixels.width, 3);
  // Fully transparent pixels may lose their colour in a PNG; compare the alpha-bearing ones.
  for (int i : {0, 1, 3, 4, 5}) {
    for (int c = 0; c < 4; ++c) EXPECT_EQ(a->pixels.rgba[i * 4 + c], img.rgba[i * 4 + c]) << i << "/" << c;
  }
  EXPECT_EQ(lib.stats().pngLoads, 1);
}

TEST(RasterFile, RoundTripsAndRefusesDamagedBytes) {
  art::RasterEntry e;
  e.contentHash = 0x1234567890abcdefull;
  e.naturalSize = {300, 200};
  e.slice = {1, 2, 3, 4};
  e.pixels.width = 37;
  e.pixels.height = 23;
  e.pixels.rgba.resize(37 * 23 * 4);
  // A fixed seed gives the same noise on each run, so a failure can be repeated.
  std::mt19937 rng(7);
  // Runs of several lengths (including past the longest packed run) mixed with noise.
  for (size_t i = 0; i < e.pixels.rgba.size(); i += 4) {
    size_t pixel = i / 4;
    // Of the 851 pixels the first 300 are equal, the next 20 are noise, and the rest change value
    // every seventh pixel.
    uint8_t v = pixel < 300 ? 9 : (pixel < 320 ? static_cast<uint8_t>(rng()) : static_cast<uint8_t>(pixel / 7));
    // Adding the channel number makes the four bytes of a pixel differ, so swapped channels would
    // not pass.
    for (int c = 0; c < 4; ++c) e.pixels.rgba[i + c] = static_cast<uint8_t>(v + c);
  }
  std::string bytes = art::encodeRaster(e);
  art::RasterEntry back;
  ASSERT_TRUE(art::decodeRaster(bytes, back));
  EXPECT_EQ(back.contentHash, e.contentHash);
  EXPECT_EQ(back.naturalSize, e.naturalSize);
  EXPECT_EQ(back.slice, e.slice);
  EXPECT_EQ(back.pixels.width, 37);
  EXPECT_TRUE(back.pixels.rgba == e.pixels.rgba);
  // Shows that the runs are really packed; storing the pixels as they are plus a header would be
  // longer than the pixels.
  EXPECT_LT(bytes.size(), e.pixels.rgba.size());

  // From nothing at all to a single missing byte: the decoder must notice that data has run out
  // and return false.
  for (size_t cut : {size_t{0}, size_t{10}, bytes.size() / 2, bytes.size() - 1}) {
    EXPECT_FALSE(art::decodeRaster(bytes.substr(0, cut), back)) << "cut at " << cut;
  }
  std::string huge = bytes;
  // Bytes 4 to 7 hold the width. The rest of the file stays valid, so the refusal has to come from
  // the size itself.
  huge[4] = huge[5] = huge[6] = huge[7] = '\xff';  // width 4 billion
  EXPECT_FALSE(art::decodeRaster(huge, back));
}

}  // namespace

namespace {

// Every picture we ship loads, follows the SVG rules that keep it fast and self-contained, and has
// slice borders that leave a middle to stretch.
TEST(ShippedArt, EverySvgLoadsAndKeepsTheRules) {
  std::vector<fs::path> files;
  for (const char* folder : {"assets/ui", "assets/shared"})
    for (const auto& e : fs::directory_iterator(fs::path(EVERYFIX_ASSET_DIR) / folder))
      if (e.path().extension() == ".svg") files.push_back(e.path());
  // Guards the loop below, which would pass without checking anything if the folders were empty or
  // not found.
  ASSERT_GE(files.size(), 30u);

  ArtLibraryDef d;
  // The names passed to this library are full paths, so no root is put in front of them.
  d.assetRoot = "";
  ArtLibrary lib(d);
  for (const fs::path& f : files) {
    SCOPED_TRACE(f.filename().string());
    std::string text;
    ASSERT_TRUE(art::readFile(f.string(), text));
    // The search is for plain text, so "filter=" also catches an element that merely uses a
    // filter.
    for (const char* banned : {"<text", "<image", "<filter", "filter=", "<foreignObject", "@import", "<script"})
      EXPECT_EQ(text.find(banned), std::string::npos) << banned;
    // The pattern href=" is six characters long, so at + 6 is the first character of the
    // reference; '#' there means an element of the same file. The search also finds the xlink:href
    // form.
    for (size_t at = text.find("href="); at != std::string::npos; at = text.find("href=", at + 1))
      EXPECT_EQ(text[at + 6], '#') << "only references inside the file";

    ArtHandle a = lib.loadScaled(f.string(), 0.5f);
    ASSERT_FALSE(a->placeholder);
    art::SvgInfo info;
    std::string error;
    ASSERT_TRUE(art::readSvgInfo(text, info, error)) << error;
    // width and height equal the viewBox, so one user unit is one reference pixel.
    EXPECT_NE(text.find("width=\"" + std::to_string(static_cast<int>(info.size.x)) + "\""), std::string::npos);
    const SliceBorders& s = info.slice;
    // Strictly less: borders that add up to the full width would leave a middle of 0 units, with
    // nothing to stretch.
    EXPECT_LT(s.left + s.right, info.size.x);
    EXPECT_LT(s.top + s.bottom, info.size.y);
  }
}

}  // namespace
