#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio.h"
#include "engine/audio/mixer.h"

namespace ef {
namespace {

// A clip of exactly `seconds` holding `value` in every sample.
ClipRef flatClip(std::string name, double seconds, float value = 0.5f) {
  auto c = std::make_shared<AudioClip>();
  c->name = std::move(name);
  c->setSamples(std::vector<float>(static_cast<size_t>(seconds * kAudioSampleRate), value));
  return c;
}

// A clip rising linearly from 0 to 0.5 over one second: each sample tells where the mixer is.
ClipRef rampClip() {
  std::vector<float> v;
  for (int i = 0; i < kAudioSampleRate; ++i) v.push_back(0.5f * i / kAudioSampleRate);
  auto c = std::make_shared<AudioClip>();
  c->name = "ramp";
  c->setSamples(v);
  return c;
}

// Clips hold 16 bits: a level comes out within one step of what was asked for.
constexpr float kStep = 1.0f / AudioClip::kFullScale;

// Frames of 1/8 s: binary fractions, so moments add up exactly.
constexpr double kDt = 0.125;

class Audio : public ::testing::Test {
 protected:
  Audio() {
    audio = engine.addSystem(std::make_unique<AudioSystem>());
    room = engine.scene().create("Room");
    speaker = engine.scene().create("Speaker", room);
    source = speaker->addComponent<AudioSource>();
    source->setClip(half);
  }
  void runTo(double t) {
    while (engine.clock().unscaledTime() + 1e-9 < t) engine.frame(kDt);
  }
  double now() { return engine.clock().unscaledTime(); }

  Engine engine;
  AudioSystem* audio;
  Object* room;
  Object* speaker;
  AudioSource* source;
  ClipRef half = flatClip("half", 0.5);
};

TEST_F(Audio, IsPlayingFollowsLengthPitchAndLoop) {
  struct Case { bool loop; float pitch; double lastPlaying, firstStopped; };
  const Case cases[] = {{false, 1, 0.375, 0.5}, {false, 2, 0.125, 0.25}, {false, 0.5, 0.875, 1.0}, {true, 1, 5.0, -1}};
  for (const Case& c : cases) {
    const double t0 = now();
    source->setLoop(c.loop);
    source->setPitch(c.pitch);
    source->play();
    EXPECT_TRUE(source->isPlaying());
    runTo(t0 + c.lastPlaying);
    EXPECT_TRUE(source->isPlaying()) << "loop " << c.loop << " pitch " << c.pitch;
    if (c.firstStopped > 0) {
      runTo(t0 + c.firstStopped);
      EXPECT_FALSE(source->isPlaying()) << "pitch " << c.pitch;
      EXPECT_TRUE(audio->sounding().empty());
    }
    source->stop();
  }
}

TEST_F(Audio, PlayDelayedStartsAfterItsDelay) {
  const uint64_t mark = audio->playLog().mark();
  source->playDelayed(0.25f);
  EXPECT_TRUE(source->isPlaying());  // "play if not playing" must not start a second copy
  engine.frame(kDt);
  EXPECT_EQ(source->time(), 0.0);
  EXPECT_EQ(audio->playLog().count("half", mark), 0);
  EXPECT_TRUE(audio->sounding().empty());
  runTo(0.5);
  ASSERT_EQ(audio->playLog().count("half", mark), 1);
  EXPECT_DOUBLE_EQ(audio->playLog().entries().back().time, 0.25);
  EXPECT_DOUBLE_EQ(source->time(), 0.25);
  EXPECT_TRUE(source->isPlaying());
  runTo(0.75);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(Audio, SilentSourcesKeepPlaying) {
  struct Case { const char* what; float volume; bool mute; float listener; };
  for (const Case& c : {Case{"volume 0", 0, false, 1}, Case{"mute", 1, true, 1}, Case{"listener 0", 1, false, 0}}) {
    const double t0 = now();
    source->setVolume(c.volume);
    source->setMute(c.mute);
    audio->setListenerVolume(c.listener);
    source->play();
    runTo(t0 + 0.375);
    EXPECT_TRUE(source->isPlaying()) << c.what;
    EXPECT_EQ(audio->sounding().size(), 1u) << c.what;
    runTo(t0 + 0.5);
    EXPECT_FALSE(source->isPlaying()) << c.what;
  }
  source->setVolume(3);
  EXPECT_EQ(source->volume(), 1.0f);
  HasVolume& v = *source;  // tweens fade sources through this
  v.setVolume(0.25f);
  EXPECT_EQ(source->volume(), 0.25f);
}

TEST_F(Audio, GameSpeedDoesNotHoldSoundsButThePausesDo) {
  engine.clock().setTimeScale(0);
  source->play();
  runTo(0.5);
  EXPECT_FALSE(source->isPlaying());  // wall time ran on

  // Global pause from 0.75 to 1.75: the clip waits where it was.
  source->play();
  runTo(0.75);
  audio->setPaused(true);
  runTo(1.75);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_DOUBLE_EQ(source->time(), 0.25);
  audio->setPaused(false);
  runTo(1.875);
  EXPECT_TRUE(source->isPlaying());
  runTo(2.0);
  EXPECT_FALSE(source->isPlaying());

  // One source paused: reads as not playing, resumes where it was; play() starts over.
  source->play();
  runTo(2.25);
  source->pause();
  EXPECT_FALSE(source->isPlaying());
  runTo(3.0);
  source->unPause();
  EXPECT_DOUBLE_EQ(source->time(), 0.25);
  runTo(3.125);
  EXPECT_TRUE(source->isPlaying());
  source->pause();
  source->play();
  EXPECT_EQ(source->time(), 0.0);
  EXPECT_TRUE(source->isPlaying());

  // A delay waits out a global pause too.
  source->playDelayed(0.25f);
  audio->setPaused(true);
  runTo(4.0);
  audio->setPaused(false);
  const uint64_t mark = audio->playLog().mark();
  runTo(4.125);
  EXPECT_EQ(audio->playLog().count("half", mark), 0);
  runTo(4.25);
  EXPECT_EQ(audio->playLog().count("half", mark), 1);
}

TEST_F(Audio, DestroyedAndDisabledSourcesStop) {
  source->setLoop(true);
  source->play();
  engine.frame(kDt);
  source->setEnabled(false);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(audio->sounding().empty());

  // playOnAwake starts the source whenever it is enabled, like a fresh scene object.
  const uint64_t mark = audio->playLog().mark();
  source->setPlayOnAwake(true);
  source->setEnabled(true);
  EXPECT_TRUE(source->isPlaying());
  speaker->setActive(false);
  EXPECT_FALSE(source->isPlaying());
  speaker->setActive(true);
  EXPECT_EQ(audio->playLog().count("half", mark), 2);

  Ref<AudioSource> ref = source;
  engine.scene().destroy(speaker);
  EXPECT_EQ(audio->sounding().size(), 1u);  // destruction waits for the end of the frame
  engine.frame(kDt);
  EXPECT_FALSE(ref);
  EXPECT_TRUE(audio->sounding().empty());
  runTo(2);  // nothing left pointing at the freed source
  EXPECT_TRUE(audio->sounding().empty());
}

TEST_F(Audio, ClipSwapsAndLoopChanges) {
  source->setLoop(true);
  source->play();
  runTo(0.75);
  source->setLoop(false);  // a quarter into the second pass: that pass finishes
  runTo(0.875);
  EXPECT_TRUE(source->isPlaying());
  runTo(1.0);
  EXPECT_FALSE(source->isPlaying());

  source->play();
  source->setClip(half);  // the same clip: nothing changes
  EXPECT_TRUE(source->isPlaying());
  source->setClip(flatClip("other", 1));
  EXPECT_FALSE(source->isPlaying());
  source->play();
  runTo(1.875);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(audio->sounding().front().clip, "other");

  source->setClip(nullptr);
  source->play();  // nothing to play: harmless
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(Audio, PlayLogRecordsWhatPlayed) {
  audio->playLog().clear();
  source->setVolume(0.5f);
  source->play();
  runTo(0.25);
  const uint64_t mark = audio->playLog().mark();
  source->setLoop(true);
  source->play();
  source->playOneShot(flatClip("ding", 0.25), 0.5f);
  ASSERT_EQ(audio->playLog().entries().size(), 3u);
  const PlayRecord& first = audio->playLog().entries()[0];
  EXPECT_EQ(first.clip, "half");
  EXPECT_EQ(first.source, "Room/Speaker");
  EXPECT_EQ(first.time, 0.0);
  EXPECT_FLOAT_EQ(first.volume, 0.5f);
  EXPECT_FALSE(first.loop);
  EXPECT_TRUE(audio->playLog().entries()[1].loop);
  const PlayRecord& shot = audio->playLog().entries()[2];
  EXPECT_TRUE(shot.oneShot);
  EXPECT_FLOAT_EQ(shot.volume, 0.25f);
  EXPECT_DOUBLE_EQ(shot.time, 0.25);
  EXPECT_EQ(audio->playLog().count("half"), 2);
  EXPECT_EQ(audio->playLog().count("half", mark), 1);
  EXPECT_EQ(audio->playLog().count("", mark), 2);
  EXPECT_EQ(audio->playLog().since(mark).size(), 2u);
  audio->playLog().clear();
  EXPECT_EQ(audio->playLog().count("half"), 0);
  EXPECT_GE(audio->playLog().mark(), mark + 2);  // marks stay valid across a clear
}

TEST_F(Audio, OneShotsPlayOnTopAndStopWithTheSource) {
  source->play();
  source->playOneShot(flatClip("ding", 0.25));
  source->setClip(flatClip("other", 1));  // swapping the clip leaves the one-shot alone
  EXPECT_TRUE(source->oneShotsPlaying());
  EXPECT_FALSE(source->isPlaying());
  runTo(0.25);
  EXPECT_FALSE(source->oneShotsPlaying());
  source->playOneShot(flatClip("ding", 0.25));
  source->stop();
  EXPECT_FALSE(source->oneShotsPlaying());
}

TEST_F(Audio, MusicLoopsAcrossScenesAndFadesOut) {
  ClipRef tune = flatClip("tune", 2);
  engine.registerScene("Next", [](Scene& s) { s.create("Other"); });
  const uint64_t mark = audio->playLog().mark();
  audio->playMusic(tune);
  audio->playMusic(tune);  // already playing: no restart
  EXPECT_EQ(audio->playLog().count("tune", mark), 1);
  EXPECT_EQ(audio->playLog().entries().back().source, "<music>");
  ASSERT_TRUE(engine.loadSceneNow("Next"));
  runTo(5);
  EXPECT_TRUE(audio->musicPlaying());
  EXPECT_EQ(audio->musicClip(), tune);
  audio->stopMusic(0.5f);
  runTo(5.375);
  EXPECT_TRUE(audio->musicPlaying());
  runTo(5.5);
  EXPECT_FALSE(audio->musicPlaying());
  audio->playMusic(tune, 0);
  audio->stopMusic(0);
  EXPECT_FALSE(audio->musicPlaying());
}

// --- the mix itself ----------------------------------------------------------------------------

TEST(Mixer, GainRampsWithoutStepsAndVoicesLeaveSmoothly) {
  detail::Mixer m(kAudioSampleRate, 2);
  ClipRef c = flatClip("flat", 1, 0.5f);
  std::vector<float> out(2 * 512);
  m.submit({{7, 1, c, 0, 1, 1, false, false}});
  m.mix(out.data(), 512);
  EXPECT_NEAR(out[0], 0.5f, kStep);  // heard from its start: no ramp-in over the clip's own fade
  EXPECT_NEAR(out[1023], 0.5f, kStep);

  // Volume switched 1 → 0 (a level's looping source): a ramp, not a cut.
  m.submit({{7, 1, c, 0, 0, 1, false, false}});
  m.mix(out.data(), 512);
  float biggestStep = 0;
  for (int f = 1; f < 512; ++f) biggestStep = std::max(biggestStep, std::fabs(out[2 * f] - out[2 * f - 2]));
  EXPECT_LT(biggestStep, 0.01f);
  EXPECT_EQ(out[1022], 0.0f);
  EXPECT_EQ(m.activeVoices(), 1);  // silent, still playing

  m.submit({{7, 1, c, 0, 1, 1, false, false}});
  m.mix(out.data(), 512);
  m.submit({});  // the source went away
  m.mix(out.data(), 512);
  EXPECT_LT(std::fabs(out[0] - 0.5f), 0.01f);
  EXPECT_EQ(out[1022], 0.0f);
  EXPECT_EQ(m.activeVoices(), 0);
}

TEST(Mixer, PitchPausesAndRestarts) {
  ClipRef ramp = rampClip();
  detail::Mixer m(kAudioSampleRate, 1);
  std::vector<float> out(4410);
  m.submit({{1, 1, ramp, 0, 1, 2, false, false}});
  m.mix(out.data(), 4410);  // 0.1 s at double speed: 0.2 s into the clip
  EXPECT_NEAR(out[4409], 0.5f * 0.2f, 1e-3);

  m.submit({{1, 1, ramp, 0, 1, 2, false, true}});  // paused: fades, then holds its place
  for (int i = 0; i < 5; ++i) m.mix(out.data(), 4410);
  EXPECT_EQ(out[4409], 0.0f);
  m.submit({{1, 1, ramp, 0, 1, 2, false, false}});
  m.mix(out.data(), 4410);
  EXPECT_NEAR(out[4409], 0.5f * 0.4f, 0.01);  // picked up near where it was held

  m.submit({{1, 2, ramp, 0, 1, 1, false, false}});  // a new generation: from the start again
  m.mix(out.data(), 4410);
  EXPECT_NEAR(out[4409], 0.5f * 0.1f, 0.01);
  for (int i = 0; i < 10; ++i) m.mix(out.data(), 4410);
  EXPECT_EQ(m.activeVoices(), 0);  // played out
  m.submit({{1, 2, ramp, 0, 1, 1, false, false}});  // the game still lists it for a frame
  m.mix(out.data(), 4410);
  EXPECT_EQ(out[100], 0.0f);  // and it does not play the tail again
}

TEST(Mixer, JustStartedSoundsKeepTheirAttackLoopsJoinInPlace) {
  ClipRef ramp = rampClip();
  std::vector<float> out(441);
  // Started 20 ms before the frame handed it over: still heard from its first sample.
  detail::Mixer late(kAudioSampleRate, 1);
  late.submit({{1, 1, ramp, 0.02, 1, 1, false, false}});
  late.mix(out.data(), 441);
  EXPECT_EQ(out[0], 0.0f);
  EXPECT_NEAR(out[440], 0.5f * 0.01f, 1e-4);
  // A loop already 0.3 s in: picks up there, ramping in rather than jumping to its level.
  detail::Mixer join(kAudioSampleRate, 1);
  join.submit({{1, 1, ramp, 0.3, 1, 1, true, false}});
  join.mix(out.data(), 441);
  EXPECT_LT(out[0], 0.01f);
  EXPECT_NEAR(out[440], 0.5f * 0.31f, 1e-3);
}

TEST(Mixer, PilesOfSoundsAreRoundedOffNotClipped) {
  // Sums of n voices at 0.5: quiet ones pass untouched, loud ones bend smoothly below full scale.
  float previous = 0;
  for (int n = 1; n <= 4; ++n) {
    detail::Mixer m(kAudioSampleRate, 1);
    ClipRef c = flatClip("flat", 1, 0.5f);
    std::vector<detail::VoiceCmd> many;
    for (int i = 0; i < n; ++i) many.push_back({static_cast<uint64_t>(i + 1), 1, c, 0, 1, 1, false, false});
    m.submit(many);
    std::vector<float> out(64);
    m.mix(out.data(), 64);
    if (n == 1) {
      EXPECT_NEAR(out[0], 0.5f, kStep);
    }
    if (n == 2) {
      EXPECT_LT(out[0], 0.96f);
    }
    EXPECT_LE(out[0], 1.0f);
    EXPECT_GT(out[0], previous);  // louder in, louder out: no flat top until the very end
    previous = out[0];
  }
}

}  // namespace
}  // namespace ef
