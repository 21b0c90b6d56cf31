// Framework sounds: the pool of sources, the sound switch, clip lists, stop and query by clip, the
// completion particles on small devices, and the music switch.
#include <gtest/gtest.h>

#include <set>

#include "core/pref_keys.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/particles.h"
#include "engine/store.h"
#include "presentation/sfx_vfx_manager.h"

using namespace everyfix;

namespace {

const std::string kCoin = "assets/sounds/coin.recipe";
const std::string kBell = "assets/sounds/bell.recipe";
const std::string kPop = "assets/sounds/pop.recipe";

// Member order matters: the store must exist before it is scoped, and the engine before the audio
// system is added to it. Preferences set by a test therefore land in the in-memory store. Tests
// call `build` first, since `sfx` is null until then.
struct Sound : ::testing::Test {
  std::unique_ptr<ef::PrefStore> store = ef::PrefStore::inMemory();
  ef::PrefStore::Scoped scoped{*store};
  ef::Engine e;
  ef::AudioSystem* audio = e.addSystem(std::make_unique<ef::AudioSystem>(ef::AudioSettings{
      ef::AudioOutput::None, EVERYFIX_ASSET_DIR, ""}));
  SFX_VFXManager* sfx = nullptr;

  // A manager with `sources` sources in its pool.
  void build(int sources) {
    ef::Object* o = e.scene().create("SFX_VFXManager");
    sfx = o->addComponent<SFX_VFXManager>();
    for (int i = 0; i < sources; ++i)
      sfx->audioSources.push_back(e.scene().create("src" + std::to_string(i), o)->addComponent<ef::AudioSource>());
    e.frame(1.0 / 60);
  }
  // Takes the short name the play log uses, such as "coin", not the recipe path given to the
  // manager.
  int plays(const std::string& clip) { return audio->playLog().count(clip); }
};

}  // namespace

// Two sources for three requests: coin and bell take both, so pop finds none free.
TEST_F(Sound, ASoundThatFindsEverySourceBusyIsDropped) {
  build(2);
  sfx->PlaySound(kCoin);
  sfx->PlaySound(kBell);
  sfx->PlaySound(kPop);
  EXPECT_EQ(plays("coin"), 1);
  EXPECT_EQ(plays("bell"), 1);
  EXPECT_EQ(plays("pop"), 0);
  EXPECT_TRUE(sfx->IsPlaying(kCoin));
  EXPECT_FALSE(sfx->IsPlaying(kPop));
  // Nothing was queued: once the pool is free again, only new requests sound.
  e.run(5.0);
  EXPECT_EQ(plays("pop"), 0);
  sfx->PlaySound(kPop);
  EXPECT_EQ(plays("pop"), 1);
}

TEST_F(Sound, StopFindsTheSourceByClipAndFreesIt) {
  build(1);
  sfx->PlaySound(kBell, true);
  ASSERT_TRUE(sfx->IsPlaying(kBell));
  e.run(3.0);
  EXPECT_TRUE(sfx->IsPlaying(kBell)) << "a loopable sound keeps going";
  // With a single source, the coin below can sound only if this call really frees it.
  sfx->StopSound(kBell);
  EXPECT_FALSE(sfx->IsPlaying(kBell));
  sfx->PlaySound(kCoin);
  EXPECT_EQ(plays("coin"), 1);
  sfx->StopSound(kPop);  // no source holds it: nothing happens
  EXPECT_TRUE(sfx->IsPlaying(kCoin));
}

TEST_F(Sound, SoundsSwitchedOffSilenceSinglesAndLists) {
  build(2);
  sfx->list_click_sounds = {kPop};
  // The stored flag is inverted: 1 silences sounds and 0 lets them play.
  ef::Prefs::setInt(keys::kSounds, 1);
  sfx->PlaySound(kCoin);
  sfx->PlayClickSound();
  EXPECT_EQ(audio->playLog().count(""), 0);
  ef::Prefs::setInt(keys::kSounds, 0);
  sfx->PlayClickSound();
  EXPECT_EQ(plays("pop"), 1);
}

// Repeats the request 60 times and collects what was heard. If picks were even and independent, a
// given clip would be missed with a chance of (2/3)^60, about 3 in 100 billion.
TEST_F(Sound, ListPlayersPickEveryClipOfTheirListAndNothingElse) {
  build(1);
  sfx->list_appreciation_sounds = {kCoin, kBell, kPop};
  std::set<std::string> heard;
  for (int i = 0; i < 60; ++i) {
    // The mark limits the records read below to those of this round.
    uint64_t mark = audio->playLog().mark();
    sfx->PlayAppreciationSound();
    for (auto& r : audio->playLog().since(mark)) heard.insert(r.clip);
    // Frees the only source; otherwise the next round's request could find it busy and be dropped.
    sfx->audioSources[0]->stop();
  }
  EXPECT_EQ(heard, (std::set<std::string>{"coin", "bell", "pop"}));
  sfx->PlayEnterSound();  // an empty list plays nothing
  EXPECT_FALSE(sfx->audioSources[0]->isPlaying());
}

TEST_F(Sound, CompletionParticlesAreSkippedOnSmallDevices) {
  build(1);
  auto* fx = e.scene().create("confetti")->addComponent<ef::ParticleSystem>();
  // With play on awake off, any emission seen below comes from the manager's call.
  fx->settings().playOnAwake = false;
  sfx->levelCompletionPar = {fx};
  e.frame(1.0 / 60);
  // This preference decides the case: at 1 the particles are skipped, at 0 they play.
  ef::Prefs::setInt(keys::kMaxAdStop, 1);
  sfx->PlayLevelCompletionParticles();
  EXPECT_FALSE(fx->isEmitting());
  ef::Prefs::setInt(keys::kMaxAdStop, 0);
  sfx->PlayLevelCompletionParticles();
  EXPECT_TRUE(fx->isEmitting());
}

TEST_F(Sound, ASecondManagerLeavesTheFirstInCharge) {
  build(1);
  ef::Object* second = e.scene().create("another");
  second->addComponent<SFX_VFXManager>();
  // After this frame the second manager's object is gone from the scene, so `second` must not be
  // used any more.
  e.frame(1.0 / 60);
  EXPECT_EQ(SFX_VFXManager::instance, sfx);
  EXPECT_EQ(e.scene().find("another"), nullptr);
}

TEST_F(Sound, MusicRunsOnTheMusicChannelAndStops) {
  build(1);
  ef::Object* m = e.scene().create("Music");
  auto* src = m->addComponent<ef::AudioSource>();
  src->setClip(audio->clips().load("assets/sounds/music.recipe"));
  auto* bg = m->addComponent<BgSoundController>();
  e.frame(1.0 / 60);
  EXPECT_FALSE(audio->musicPlaying()) << "nothing starts by itself";
  bg->PlayMusic();
  EXPECT_TRUE(audio->musicPlaying());
  bg->PlayMusic();  // again: the tune goes on, it is not started twice
  // One log entry after two calls shows that the second left the running tune alone.
  EXPECT_EQ(audio->playLog().count("music"), 1);
  bg->StopMusic();
  // The music gets a second to end, so the check does not demand silence at the moment of the
  // call.
  e.run(1.0);
  EXPECT_FALSE(audio->musicPlaying());
}
