// A few takes of one sound, one put on a source at random: every take comes up, draws repeat with
// the seed, and an empty set, a missing source or a broken recipe leave things as they were.
#include "engine/clip_set.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/audio/library.h"
#include "engine/engine.h"

using namespace ef;
namespace fs = std::filesystem;

namespace {

// Tests drawing a random take from a set of recipe clips and putting it on an audio source. The
// fixture writes three small recipe files, starts an engine whose audio system has their folder as
// its asset root, and creates one source in the scene. Tests load the paths into a set, draw with
// putOn, and read the result back from the source. Draws use the engine's own random generator, so
// reseeding it is what makes a sequence repeat.
class Takes : public ::testing::Test {
 protected:
  Takes() {
    dir = fs::path(EVERYFIX_TEST_TMP) / "clip_set";
    fs::create_directories(dir);
    for (const char* name : {"take-a", "take-b", "take-c"}) {
      std::ofstream(dir / (std::string(name) + ".recipe")) << "name " << name << "\nlayer\n  note 0 A4 0.05\n";
      paths.push_back((dir / (std::string(name) + ".recipe")).string());
    }
    AudioSettings s;
    s.assetRoot = dir.string();
    audio = engine.addSystem(std::make_unique<AudioSystem>(s));
    source = engine.scene().create("Speaker")->addComponent<AudioSource>();
  }
  std::string nameOn() const { return source->clip() ? source->clip()->name : ""; }

  fs::path dir;
  std::vector<std::string> paths;
  Engine engine;
  AudioSystem* audio;
  AudioSource* source;
};

TEST_F(Takes, EveryTakeComesUpAndTheDrawsRepeatWithTheSeed) {
  ClipSet set;
  set.load(paths);
  ASSERT_EQ(set.size(), 3u);
  EXPECT_EQ(set.at(1)->name, "take-b");
  EXPECT_EQ(set.at(3), nullptr);
  // Reseeds before its 60 draws, so the sequence depends on the seed and not on draws made
  // earlier; the same set can serve both runs.
  auto draws = [&](uint64_t seed) {
    engine.random().seed(seed);
    std::vector<std::string> out;
    for (int i = 0; i < 60; ++i) {
      ClipRef c = set.putOn(source);
      EXPECT_EQ(c, source->clip());
      out.push_back(nameOn());
    }
    return out;
  };
  const std::vector<std::string> first = draws(7);
  EXPECT_EQ(std::set<std::string>(first.begin(), first.end()), (std::set<std::string>{"take-a", "take-b", "take-c"}));
  EXPECT_EQ(draws(7), first);
}

TEST_F(Takes, NothingToPutLeavesTheSourceAlone) {
  ClipSet set;
  // A clip is put on first, so a putOn that cleared the source would show up as a lost name.
  source->setClip(audio->clips().load(paths[0]));
  EXPECT_EQ(set.putOn(source), nullptr) << "empty set";
  EXPECT_EQ(nameOn(), "take-a");
  set.load(paths);
  EXPECT_EQ(set.putOn(nullptr), nullptr) << "no source";
  Random r(3);
  EXPECT_EQ(ClipSet{}.pick(r), nullptr);
}

TEST_F(Takes, ABrokenOrMissingRecipeIsASilentTakeNotAGap) {
  ClipSet set;
  // The second path names a file the fixture never writes. It still takes a slot, so indexes keep
  // matching the paths.
  set.load(audio->clips(), {paths[0], (dir / "missing.recipe").string()});
  ASSERT_EQ(set.size(), 2u);
  ASSERT_NE(set.at(1), nullptr);
  EXPECT_TRUE(set.at(1)->placeholder);
  EXPECT_FALSE(set.at(0)->placeholder);
}

TEST(TakesWithoutAudio, LoadingWithoutAnAudioSystemLeavesTheSetEmpty) {
  Engine engine;
  ClipSet set;
  set.load(std::vector<std::string>{"levels/x/none.recipe"});
  EXPECT_TRUE(set.empty());
}

}  // namespace
