#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/audio.h"
#include "engine/audio/synth.h"

namespace ef {
namespace {

using synth::parseRecipe;
using synth::render;

AudioClip renderText(std::string_view text) {
  auto r = parseRecipe(text, "test.recipe");
  EXPECT_TRUE(r.ok) << r.error;
  return render(r.recipe);
}

// Frames in [from, to) seconds, first channel.
std::vector<float> window(const AudioClip& c, double from, double to) {
  std::vector<float> out;
  for (int64_t f = static_cast<int64_t>(from * c.sampleRate); f < std::min<int64_t>(c.frames(), to * c.sampleRate); ++f)
    out.push_back(c.sample(f * c.channels));
  return out;
}

float rmsOf(const std::vector<float>& v) {
  double s = 0;
  for (float x : v) s += x * x;
  return v.empty() ? 0 : static_cast<float>(std::sqrt(s / v.size()));
}

int upwardCrossings(const std::vector<float>& v) {
  int n = 0;
  for (size_t i = 1; i < v.size(); ++i) n += (v[i - 1] < 0 && v[i] >= 0) ? 1 : 0;
  return n;
}

TEST(Pitch, NamesAndFrequencies) {
  struct Case { const char* token; float hz; };
  for (auto c : {Case{"A4", 440}, Case{"C4", 261.63f}, Case{"C#5", 554.37f}, Case{"Bb3", 233.08f},
                 Case{"E2", 82.41f}, Case{"330hz", 330}}) {
    float hz = 0;
    ASSERT_TRUE(synth::parsePitch(c.token, hz)) << c.token;
    EXPECT_NEAR(hz, c.hz, 0.01) << c.token;
  }
  for (const char* bad : {"H4", "C", "Cx4", "C10", "a4", "0hz", "4", "C4x"}) {
    float hz = 0;
    EXPECT_FALSE(synth::parsePitch(bad, hz)) << bad;
  }
}

TEST(Recipe, BrokenRecipesNameFileAndLine) {
  struct Case { const char* text; int line; const char* says; };
  const Case cases[] = {
      {"layer\n  wave sine\n  wobble 3\n  note 0 A4 1\n", 3, "unknown keyword 'wobble'"},
      {"layer\n  wave hum\n", 2, "unknown wave 'hum'"},
      {"layer\n  env 0.1 0.1 0.5\n", 2, "usage: env"},
      {"layer\n  gain loud\n", 2, "expected a number for gain"},
      {"layer\n  seq C4 Q9 E4\n", 2, "bad pitch 'Q9'"},
      {"wave sine\nlayer\n", 1, "before any 'layer'"},
      {"level 3\nlayer\n  note 0 A4 1\n", 1, "level must be between"},
      {"layer\n  lowpass 500 -> \n  note 0 A4 1\n", 2, "unexpected '->'"},
      {"loop\nlayer\n  note 0 A4 1\n", 0, "a loop needs a 'length'"},
      {"tempo 90\nlayer\n  wave sine\n", 0, "no notes"},
      {"# only a comment\n", 0, "no layers"},
  };
  for (const Case& c : cases) {
    auto r = parseRecipe(c.text, "sounds/x.recipe");
    ASSERT_FALSE(r.ok) << c.text;
    EXPECT_EQ(r.line, c.line) << c.text;
    EXPECT_NE(r.error.find(c.says), std::string::npos) << r.error;
    const std::string where = c.line ? "sounds/x.recipe:" + std::to_string(c.line) + ":" : "sounds/x.recipe:";
    EXPECT_EQ(r.error.rfind(where, 0), 0u) << r.error;
  }
}

TEST(Recipe, SequencesPlaceNotesOnTheBeatGrid) {
  auto r = parseRecipe("tempo 120 # two beats a second\nlayer\n  step 0.5\n  vel 0.5\n  seq C4 -*2 E4+G#4*3 #chord\n"
                       "  at 8\n  seq x2 A4\n", "t");
  ASSERT_TRUE(r.ok) << r.error;
  const auto& n = r.recipe.layers[0].notes;
  ASSERT_EQ(n.size(), 5u);
  EXPECT_DOUBLE_EQ(n[0].start, 0);
  EXPECT_DOUBLE_EQ(n[0].length, 0.5);
  EXPECT_DOUBLE_EQ(n[1].start, 1.5);  // after a two-step rest
  EXPECT_DOUBLE_EQ(n[2].start, 1.5);  // a chord: both notes together
  EXPECT_DOUBLE_EQ(n[2].length, 1.5);
  EXPECT_NEAR(n[2].freq, 415.30f, 0.01);  // the sharp is a pitch, not a comment
  EXPECT_FLOAT_EQ(n[1].velocity, 0.5f);
  EXPECT_DOUBLE_EQ(n[3].start, 8);
  EXPECT_DOUBLE_EQ(n[4].start, 8.5);
  EXPECT_DOUBLE_EQ(r.recipe.secondsPerBeat(), 0.5);
  EXPECT_EQ(r.recipe.name, "t");
}

TEST(Render, LengthFollowsNotesAndRelease) {
  // Held 0.5 s at tempo 60, released over 0.2 s.
  AudioClip c = renderText("layer\n  env 0.01 0.1 0.8 0.2\n  note 0 A4 0.5\n");
  EXPECT_NEAR(c.length(), 0.7, 0.01);
  EXPECT_GT(c.peak(), 0.2f);
  // Tempo moves notes: beat 2 at 120 bpm starts one second in.
  AudioClip late = renderText("tempo 120\nlayer\n  env 0.005 0 1 0.05\n  note 2 A4 1\n");
  EXPECT_LT(rmsOf(window(late, 0, 0.99)), 1e-4f);
  EXPECT_GT(rmsOf(window(late, 1.05, 1.4)), 0.05f);
}

TEST(Render, LevelsAreNormalisedWhateverTheGain) {
  AudioClip quiet = renderText("layer\n  gain 0.05\n  env 0.01 0 1 0.1\n  note 0 A4 0.5\n");
  AudioClip loud = renderText("layer\n  gain 2\n  env 0.01 0 1 0.1\n  note 0 A4 0.5\n");
  EXPECT_NEAR(quiet.peak(), loud.peak(), 1e-3);
  // A steady sine: the loudness target (-16 dBFS RMS) decides, under the -3 dBFS ceiling.
  EXPECT_NEAR(rmsOf(window(loud, 0.1, 0.4)), std::pow(10.0f, -16 / 20.0f), 0.01);
  // A loudness target the peaks cannot reach: the ceiling decides.
  AudioClip spike = renderText("peak -6\nlevel -1\nlayer\n  env 0.005 0.03 0 0.005\n  note 0 A4 0.03\n");
  EXPECT_NEAR(spike.peak(), std::pow(10.0f, -6 / 20.0f), 1e-3);
}

TEST(Render, EndsAreFadedSoNothingClicks) {
  // A square wave held at full level to the very end of a fixed-length clip.
  AudioClip c = renderText("length 0.3\nlayer\n  wave square\n  env 0 0 1 0\n  note 0 A4 1\n");
  ASSERT_NEAR(c.length(), 0.3, 1e-3);
  EXPECT_EQ(c.samples.front(), 0);
  EXPECT_LT(std::fabs(c.sample(c.samples.size() - 1)), 0.01f);
  EXPECT_LT(std::fabs(c.sample(10)), 0.2f);  // still rising 0.2 ms in
}

TEST(Render, LoopsAreExactAndSeamless) {
  // A note rings past the end: its tail must come back at the start, so the seam is continuous.
  AudioClip c = renderText(
      "tempo 120\nlength 4\nloop\nlayer\n  env 0.01 0.2 0.6 0.6\n  note 0 C4 1\n  note 3 G4 1\n");
  ASSERT_TRUE(c.loopable);
  EXPECT_EQ(c.frames(), 2 * kAudioSampleRate);
  const float seamStep = std::fabs(c.sample(0) - c.sample(c.samples.size() - 1));
  float typicalStep = 0;
  for (int64_t i = c.frames() - 400; i < c.frames(); ++i)
    typicalStep = std::max(typicalStep, std::fabs(c.sample(i) - c.sample(i - 1)));
  EXPECT_GT(typicalStep, 0.001f);
  EXPECT_LE(seamStep, typicalStep * 1.5f);
  EXPECT_GT(std::fabs(c.sample(20)), 1e-4f);  // the folded tail is audible at the start
}

TEST(Render, PitchSlideAndFilterDoWhatTheySay) {
  // +12 over the first 0.05 s: the second half runs an octave above the note.
  AudioClip slid = renderText("layer\n  env 0.001 0 1 0.01\n  slide 12 0.05\n  note 0 220hz 1\n");
  EXPECT_NEAR(upwardCrossings(window(slid, 0.5, 1.0)), 220, 3);
  // A low-pass well under a bright saw takes the edge off: far less sample-to-sample change for
  // the same loudness (the saw's jumps are what the filter rounds off).
  auto roughness = [](const AudioClip& c) {
    auto w = window(c, 0.1, 0.4);
    std::vector<float> d;
    for (size_t i = 1; i < w.size(); ++i) d.push_back(w[i] - w[i - 1]);
    return rmsOf(d) / rmsOf(w);
  };
  AudioClip bright = renderText("layer\n  wave saw\n  env 0.01 0 1 0.05\n  note 0 A4 0.5\n");
  AudioClip soft = renderText("layer\n  wave saw\n  lowpass 500\n  env 0.01 0 1 0.05\n  note 0 A4 0.5\n");
  EXPECT_LT(roughness(soft), roughness(bright) * 0.5);
}

TEST(Render, NoiseIsRepeatableForASeed) {
  const char* text = "seed 9\nlayer\n  wave noise\n  note 0 A4 0.1\n";
  EXPECT_EQ(renderText(text).samples, renderText(text).samples);
  EXPECT_NE(renderText(text).samples, renderText("seed 10\nlayer\n  wave noise\n  note 0 A4 0.1\n").samples);
}

TEST(FrameworkSounds, EveryRecipeRendersAudibly) {
  ClipLibrary lib(EVERYFIX_ASSET_DIR);
  struct Case { const char* name; double minLen, maxLen; };
  const Case cases[] = {{"click", 0.01, 0.2},  {"pop", 0.02, 0.3},         {"coin", 0.2, 1.5},
                        {"whoosh", 0.2, 1.0},  {"thumbs-up", 0.3, 2.0},    {"bell", 0.5, 3.0},
                        {"pick-up", 0.05, 0.5}, {"drop", 0.05, 0.5},        {"apply", 0.1, 1.0},
                        {"enter", 0.2, 1.5},   {"appreciation", 0.3, 2.0}, {"game-complete", 1.0, 4.0},
                        {"fail", 0.3, 1.5},    {"unlock", 0.3, 1.5},       {"dialogue-open", 0.1, 0.6},
                        {"receive-item", 0.5, 2.0}, {"step-complete", 0.1, 1.0}, {"bonus-level", 0.5, 2.5},
                        {"progress", 0.03, 0.3}};
  for (const Case& c : cases) {
    ClipRef clip = lib.load(std::string("assets/sounds/") + c.name + ".recipe");
    EXPECT_FALSE(clip->placeholder) << c.name;
    EXPECT_EQ(clip->name, c.name);
    EXPECT_GE(clip->length(), c.minLen) << c.name;
    EXPECT_LE(clip->length(), c.maxLen) << c.name;
    EXPECT_GT(clip->peak(), 0.1f) << c.name;        // heard
    EXPECT_LE(clip->peak(), 0.71f) << c.name;       // under the -3 dBFS ceiling
    EXPECT_FALSE(clip->loopable) << c.name;
  }
  ClipRef music = lib.load("assets/sounds/music.recipe");
  EXPECT_TRUE(music->loopable);
  EXPECT_GE(music->length(), 20.0);
  EXPECT_LE(music->length(), 40.0);
  EXPECT_EQ(music->channels, 2);
  EXPECT_TRUE(lib.errors().empty());
}

}  // namespace
}  // namespace ef

namespace ef {
namespace {

namespace fs = std::filesystem;

class Library : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(EVERYFIX_TEST_TMP) / ("library_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "sounds");
    Engine::setLogSink([this](const std::string& l) { logged_.push_back(l); });
  }
  void TearDown() override { Engine::setLogSink(nullptr); }
  void write(const std::string& rel, const std::string& text) { std::ofstream(dir_ / rel) << text; }

  fs::path dir_;
  std::vector<std::string> logged_;
};

TEST_F(Library, MissingFileGivesSilentPlaceholderAndOneLogLine) {
  ClipLibrary lib(dir_.string());
  ClipRef c = lib.load("sounds/nothing.recipe");
  ASSERT_TRUE(c);
  EXPECT_TRUE(c->placeholder);
  EXPECT_EQ(c->name, "nothing");
  EXPECT_GT(c->length(), 0.0);
  EXPECT_EQ(c->peak(), 0.0f);
  ASSERT_EQ(logged_.size(), 1u);
  EXPECT_NE(logged_[0].find("nothing.recipe: not found"), std::string::npos) << logged_[0];
  lib.load("sounds/nothing.recipe");  // asked again (every level reload): no second line
  EXPECT_EQ(logged_.size(), 1u);
  ASSERT_EQ(lib.errors().size(), 1u);
}

TEST_F(Library, BrokenRecipeIsReportedWithFileAndLineNotThrown) {
  write("sounds/bad.recipe", "layer\n  wave sine\n  note 0 A4\n");
  ClipLibrary lib(dir_.string());
  ClipRef c = lib.load("sounds/bad.recipe");
  EXPECT_TRUE(c->placeholder);
  EXPECT_EQ(c->name, "bad");
  ASSERT_EQ(lib.errors().size(), 1u);
  EXPECT_NE(lib.errors()[0].find("bad.recipe:3: usage: note"), std::string::npos) << lib.errors()[0];
  ASSERT_EQ(logged_.size(), 1u);
  EXPECT_NE(logged_[0].find("bad.recipe:3:"), std::string::npos);
}

TEST_F(Library, RendersOnceThenServesFromMemoryAndDisk) {
  write("sounds/beep.recipe", "layer\n  note 0 A5 0.1\n");
  write("sounds/boop.recipe", "name boop-low\nlayer\n  note 0 A3 0.1\n");
  write("sounds/notes.txt", "not a recipe");
  const std::string cache = (dir_ / "cache").string();
  ClipLibrary first(dir_.string());
  first.setCacheDir(cache);
  EXPECT_EQ(first.loadFolder("sounds"), 2);
  ClipRef beep = first.load("sounds/beep.recipe");
  EXPECT_EQ(first.stats().rendered, 2);
  EXPECT_EQ(first.stats().fromMemory, 1);
  EXPECT_EQ(first.find("boop-low"), first.load(dir_.string() + "/sounds/boop.recipe"));  // absolute path, same clip
  EXPECT_EQ(first.find("nope"), nullptr);

  ClipLibrary second(dir_.string());  // a later start-up
  second.setCacheDir(cache);
  ClipRef again = second.load("sounds/beep.recipe");
  EXPECT_EQ(second.stats().rendered, 0);
  EXPECT_EQ(second.stats().fromDisk, 1);
  EXPECT_EQ(again->name, "beep");
  EXPECT_EQ(again->samples, beep->samples);  // 16 bits in memory and on disk: bit for bit

  // Editing the recipe is noticed: the old cache file no longer matches.
  write("sounds/beep.recipe", "layer\n  note 0 A5 0.2\n");
  ClipLibrary third(dir_.string());
  third.setCacheDir(cache);
  EXPECT_NEAR(third.load("sounds/beep.recipe")->length(), 0.28, 0.01);
  EXPECT_EQ(third.stats().rendered, 1);
  EXPECT_TRUE(first.errors().empty());
}

TEST_F(Library, CacheFileNamesStayInsideTheCacheFolder) {
  write("sounds/x.recipe", "name ../../escape\nlayer\n  note 0 A5 0.1\n");
  ClipLibrary lib(dir_.string());
  lib.setCacheDir((dir_ / "cache").string());
  EXPECT_EQ(lib.load("sounds/x.recipe")->name, "../../escape");
  int files = 0;
  for (auto& e : fs::recursive_directory_iterator(dir_)) files += e.path().extension() == ".wav" ? 1 : 0;
  int inCache = 0;
  for (auto& e : fs::directory_iterator(dir_ / "cache")) inCache += e.path().extension() == ".wav" ? 1 : 0;
  EXPECT_EQ(files, 1);
  EXPECT_EQ(inCache, 1);
}

// A 32-bit float WAV as caches of earlier versions kept them, with values of our choosing (off the
// 16-bit grid, beyond full scale, NaN): writeWav can only write what a 16-bit clip holds.
void writeFloatWav(const fs::path& path, int channels, const std::vector<float>& v) {
  auto u32 = [](std::ofstream& f, uint32_t x) { for (int i = 0; i < 4; ++i) f.put(static_cast<char>(x >> (8 * i))); };
  auto u16 = [](std::ofstream& f, uint32_t x) { f.put(static_cast<char>(x)); f.put(static_cast<char>(x >> 8)); };
  const uint32_t bytes = static_cast<uint32_t>(v.size() * 4);
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write("RIFF", 4);
  u32(f, 36 + bytes);
  f.write("WAVEfmt ", 8);
  u32(f, 16);
  u16(f, 3);
  u16(f, channels);
  u32(f, kAudioSampleRate);
  u32(f, kAudioSampleRate * channels * 4);
  u16(f, channels * 4);
  u16(f, 32);
  f.write("data", 4);
  u32(f, bytes);
  f.write(reinterpret_cast<const char*>(v.data()), bytes);  // little-endian, as every target is
}

TEST_F(Library, WavFilesRoundTripAndTruncatedOnesAreRefused) {
  AudioClip c;
  c.channels = 2;
  c.setSamples(std::vector<float>{0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 0.25f});
  EXPECT_EQ(c.samples, (std::vector<int16_t>{0, 16384, -16384, 32767, -32767, 8192}));
  const std::string f16 = (dir_ / "a16.wav").string(), f32 = (dir_ / "a32.wav").string();
  ASSERT_TRUE(writeWav(c, f16));
  ASSERT_TRUE(writeWav(c, f32, true));
  EXPECT_EQ(fs::file_size(f16), 44u + 2 * c.samples.size());
  for (const std::string& f : {f16, f32}) {
    auto r = readWav(f);
    ASSERT_TRUE(r) << f;
    EXPECT_EQ(r->samples, c.samples) << f;  // exact both ways: a float holds every 16-bit step
    EXPECT_EQ(r->channels, 2);
  }
  fs::resize_file(f32, fs::file_size(f32) - 5);
  EXPECT_EQ(readWav(f32), nullptr);
  EXPECT_EQ(readWav((dir_ / "none.wav").string()), nullptr);
}

TEST_F(Library, FloatFilesAreRoundedToTheNearestStepAndClipped) {
  const float s = 1.0f / AudioClip::kFullScale;
  // 0.4 of a step either way rounds back; truncation would lose a step on every second value.
  writeFloatWav(dir_ / "old.wav", 1, {100.4f * s, 99.6f * s, -100.4f * s, -99.6f * s, 1.5f, -7.0f, NAN, 0.0f});
  auto r = readWav((dir_ / "old.wav").string());
  ASSERT_TRUE(r);
  EXPECT_EQ(r->samples, (std::vector<int16_t>{100, 100, -100, -100, 32767, -32767, 0, 0}));
  EXPECT_FLOAT_EQ(r->peak(), 1.0f);
  EXPECT_FLOAT_EQ(r->sample(1), 100 * s);
}

TEST_F(Library, AClipCostsTwoBytesASample) {
  write("sounds/pad.recipe", "channels 2\nlayer\n  note 0 A3 1\n");
  ClipLibrary lib(dir_.string());
  lib.setCacheDir((dir_ / "cache").string());
  ClipRef rendered = lib.load("sounds/pad.recipe");
  ClipLibrary later(dir_.string());
  later.setCacheDir((dir_ / "cache").string());
  ClipRef cached = later.load("sounds/pad.recipe");
  ASSERT_EQ(later.stats().fromDisk, 1);
  for (const ClipRef& c : {rendered, cached}) {
    EXPECT_EQ(c->samples.size(), static_cast<size_t>(2 * c->frames()));
    EXPECT_LE(c->samples.capacity() * sizeof(c->samples[0]), 2 * c->samples.size() + 16);
  }
  for (auto& e : fs::directory_iterator(dir_ / "cache"))
    EXPECT_EQ(e.file_size(), 44u + 2 * rendered->samples.size()) << e.path();  // 16-bit on disk too
}

// The one file in a cache folder.
fs::path onlyCacheFile(const fs::path& dir) {
  std::vector<fs::path> files;
  for (auto& e : fs::directory_iterator(dir)) files.push_back(e.path());
  EXPECT_EQ(files.size(), 1u);
  return files.empty() ? fs::path() : files[0];
}

TEST_F(Library, OlderFloatCachesAreReadAndDamagedFilesRenderedAgain) {
  write("sounds/beep.recipe", "echo 0.05 0.3 0.2\nlayer\n  env 0.01 0.05 0.6 0.05\n  note 0 A5 0.1\n");
  const fs::path cache = dir_ / "cache";
  auto open = [&] {
    auto lib = std::make_unique<ClipLibrary>(dir_.string());
    lib->setCacheDir(cache.string());
    return lib;
  };
  auto first = open();
  ClipRef fresh = first->load("sounds/beep.recipe");
  const fs::path file = onlyCacheFile(cache);
  // The 16-bit file as rendered.
  const std::string good = [&] { std::ifstream f(file, std::ios::binary); return std::string(std::istreambuf_iterator<char>(f), {}); }();

  // An install upgraded from a float cache: the same file name, 32-bit floats a fraction of a step
  // off the grid (the synthesiser's output before rounding). Served from disk, sounding the same.
  std::vector<float> old;
  for (size_t i = 0; i < fresh->samples.size(); ++i) old.push_back(fresh->sample(i) + (i % 2 ? 0.4f : -0.4f) / AudioClip::kFullScale);
  writeFloatWav(file, 1, old);
  auto upgraded = open();
  ClipRef fromOld = upgraded->load("sounds/beep.recipe");
  EXPECT_EQ(upgraded->stats().fromDisk, 1);
  EXPECT_EQ(upgraded->stats().rendered, 0);
  EXPECT_EQ(fromOld->samples, fresh->samples);
  EXPECT_EQ(fromOld->name, "beep");
  EXPECT_EQ(fs::file_size(file), good.size());  // and kept again at half the size
  auto third = open();
  EXPECT_EQ(third->load("sounds/beep.recipe")->samples, fresh->samples);
  EXPECT_EQ(third->stats().fromDisk, 1);

  // Whatever a crash or a full disk left behind is rendered again and the file replaced.
  struct Case { const char* what; std::string bytes; };
  const Case cases[] = {{"truncated", good.substr(0, good.size() / 2)},
                        {"header only", good.substr(0, 40)},
                        {"empty", ""},
                        {"not a wave file", "hello, this is no sound at all"},
                        {"8-bit samples", [&] { std::string b = good; b[34] = 8; return b; }()},
                        {"three channels", [&] { std::string b = good; b[22] = 3; return b; }()}};
  for (const Case& c : cases) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << c.bytes;
    auto lib = open();
    ClipRef again = lib->load("sounds/beep.recipe");
    EXPECT_EQ(lib->stats().rendered, 1) << c.what;
    EXPECT_EQ(again->samples, fresh->samples) << c.what;
    EXPECT_EQ(fs::file_size(file), good.size()) << c.what;
    EXPECT_TRUE(lib->errors().empty()) << c.what;
  }
}

}  // namespace
}  // namespace ef
