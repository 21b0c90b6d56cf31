/*
 * Tracks sources and one music track by clock time and hands the mixer a fresh list of voices at
 * the end of a frame. Playback, fades and the play log run from now(), so they go on with no
 * device open. animate() logs sounds whose start has come, reaps playbacks and ends faded-out
 * music; endOfFrame() submits the voices. Pausing freezes the playbacks and shifts a running fade
 * by the time held.
 */
#include <algorithm>
#include <cmath>

#include "engine/audio.h"
#include "engine/audio/mixer.h"

namespace ef {

namespace detail {
// The SDL side (device.cpp): opens the default output and feeds it from a mixer.
struct AudioDeviceHandle;
AudioDeviceHandle* openAudioDevice(Mixer& mixer);
void closeAudioDevice(AudioDeviceHandle* d);
}  // namespace detail

namespace {
constexpr uint64_t kMusicVoice = 1;
constexpr const char* kMusicPath = "<music>";
}  // namespace

struct AudioSystem::Device {
  detail::Mixer mixer;
  detail::AudioDeviceHandle* handle = nullptr;
  // The destructor body runs before the members are destroyed, so the mixer still exists while the
  // device that reads it is closed.
  ~Device() { detail::closeAudioDevice(handle); }
};

// --- play log ------------------------------------------------------------------------------------

void PlayLog::add(PlayRecord r) {
  r.seq = next_++;
  entries_.push_back(std::move(r));
  if (entries_.size() > kCapacity) entries_.pop_front();
}

// An empty clip name matches every clip, and `since` is inclusive: 5 counts record 5 and later
// ones.
int PlayLog::count(std::string_view clip, uint64_t since) const {
  int n = 0;
  for (auto& r : entries_) n += (r.seq >= since && (clip.empty() || r.clip == clip)) ? 1 : 0;
  return n;
}

std::vector<PlayRecord> PlayLog::since(uint64_t mark) const {
  std::vector<PlayRecord> out;
  for (auto& r : entries_)
    if (r.seq >= mark) out.push_back(r);
  return out;
}

// --- system --------------------------------------------------------------------------------------

AudioSystem::AudioSystem(AudioSettings s)
    : engine_(Engine::hasCurrent() ? &Engine::current() : nullptr), clips_(s.assetRoot) {
  clips_.setCacheDir(s.cacheDir);
  if (s.output == AudioOutput::Device) {
    device_ = std::make_unique<Device>();
    device_->handle = detail::openAudioDevice(device_->mixer);
    if (!device_->handle) {
      logLine("Audio: no output device, running silent");
      device_.reset();
    }
  }
}

AudioSystem::~AudioSystem() {
  device_.reset();  // stops the audio thread before anything it reads goes away
  for (AudioSource* s : sources_) s->system_ = nullptr;
}

bool AudioSystem::hasDevice() const { return device_ != nullptr; }

std::vector<AudioSystem::Sounding> AudioSystem::sounding() const {
  const double t = now();
  std::vector<Sounding> out;
  for (const AudioSource* s : sources_)
    if (!s->paused_ && s->playback_.started(t) && s->playback_.active(t))
      out.push_back({s->playback_.clip()->name, s->object().path(), s->volume_, s->loop()});
  if (musicPlayback_.active(t)) out.push_back({musicPlayback_.clip()->name, kMusicPath, musicVolume_, true});
  return out;
}

// Unscaled time, so slow motion does not slow the audio; 0 when no engine exists.
double AudioSystem::now() const {
  if (engine_) return engine_->clock().nowUnscaled();
  return Engine::hasCurrent() ? Engine::current().clock().nowUnscaled() : 0.0;
}

void AudioSystem::attach(AudioSource* s) {
  s->uid_ = nextUid_++;
  sources_.push_back(s);
}

void AudioSystem::detach(AudioSource* s) { std::erase(sources_, s); }

void AudioSystem::logPlay(const AudioSource& s, const std::string& clip, double time, float volume, bool oneShot) {
  PlayRecord r;
  r.clip = clip;
  r.source = s.gameObject() ? s.object().path() : std::string();
  r.time = time;
  r.volume = volume;
  r.oneShot = oneShot;
  r.loop = !oneShot && s.loop();
  log_.add(std::move(r));
}

void AudioSystem::setListenerVolume(float v) { listenerVolume_ = std::clamp(v, 0.0f, 1.0f); }

void AudioSystem::setPaused(bool p) {
  // A repeated pause must not get past here, or it would move pausedAt_ forward and shorten the
  // hold.
  if (p == paused_) return;
  paused_ = p;
  const double t = now();
  for (AudioSource* s : sources_) s->playback_.setFrozen(p || s->paused_, t);
  musicPlayback_.setFrozen(p, t);
  // A fade in progress waits for the pause as well.
  if (!p && fadeEnd_ > pausedAt_) {
    // A fade from 10 to 12, paused at 11 and resumed at 15, is held for 4, becomes 14 to 16 and
    // goes on from its midpoint.
    const double held = t - pausedAt_;
    fadeStart_ += held;
    fadeEnd_ += held;
  }
  pausedAt_ = t;
}

// --- music ---------------------------------------------------------------------------------------

float AudioSystem::musicGain(double t) const {
  if (paused_) t = pausedAt_;
  float fade = fadeTo_;
  // A zero-length fade skips this and takes fadeTo_ at once. Otherwise the level is linear: 0 to 1
  // over 2 seconds gives 0.25 after half a second.
  if (t < fadeEnd_ && fadeEnd_ > fadeStart_) {
    const double k = std::clamp((t - fadeStart_) / (fadeEnd_ - fadeStart_), 0.0, 1.0);
    fade = static_cast<float>(fadeFrom_ + (fadeTo_ - fadeFrom_) * k);
  }
  return fade * musicVolume_;
}

void AudioSystem::playMusic(ClipRef clip, float fadeSeconds) {
  if (!clip) return;
  const double t = now();
  // Dividing the volume back out leaves the bare fade level: gain 0.3 at volume 0.5 is 0.6. The
  // floor avoids dividing by zero.
  const float current = musicPlaying() ? musicGain(t) / std::max(musicVolume_, 1e-6f) : 0.0f;
  // Music already playing this clip is not restarted, so a call during a fade-out only turns it
  // back up from its present level.
  if (!(musicPlaying() && musicPlayback_.clip() == clip)) {
    musicPlayback_.setLoop(true, t);
    musicPlayback_.setFrozen(paused_, t);
    musicPlayback_.start(clip, t);
    PlayRecord r;
    r.clip = clip->name;
    r.source = kMusicPath;
    r.time = t;
    r.volume = musicVolume_;
    r.loop = true;
    log_.add(std::move(r));
  }
  fadeFrom_ = std::min(current, 1.0f);
  fadeTo_ = 1;
  fadeStart_ = t;
  fadeEnd_ = t + std::max(0.0f, fadeSeconds);
  musicStopping_ = false;
}

// With a fade the track stays active until animate() sees fadeEnd_ pass; zero or less stops it
// here.
void AudioSystem::stopMusic(float fadeSeconds) {
  if (!musicPlaying()) return;
  const double t = now();
  fadeFrom_ = musicGain(t) / std::max(musicVolume_, 1e-6f);
  fadeTo_ = 0;
  fadeStart_ = t;
  fadeEnd_ = t + std::max(0.0f, fadeSeconds);
  musicStopping_ = true;
  if (fadeSeconds <= 0) musicPlayback_.stop();
}

bool AudioSystem::musicPlaying() const { return musicPlayback_.active(now()); }

void AudioSystem::setMusicVolume(float v) { musicVolume_ = std::clamp(v, 0.0f, 1.0f); }

// --- per frame -----------------------------------------------------------------------------------

void AudioSystem::animate(Engine& e) {
  engine_ = &e;
  const double t = now();
  for (AudioSource* s : sources_) {
    // A delayed sound is logged in the first frame that finds it started, but with its own start
    // moment as the time.
    if (s->pendingLog_ && s->playback_.started(t)) {
      s->pendingLog_ = false;
      logPlay(*s, s->playback_.clip()->name, s->playback_.startMoment(t), s->volume_, false);
    }
    s->playback_.reap(t);
  }
  // While paused the clock can pass fadeEnd_ although the fade is held, so the stop waits until
  // setPaused() has shifted it.
  if (musicStopping_ && !paused_ && t >= fadeEnd_) {
    musicPlayback_.stop();
    musicStopping_ = false;
  }
}

void AudioSystem::endOfFrame(Engine& e) {
  engine_ = &e;
  if (device_) pushVoices(now());
}

void AudioSystem::pushVoices(double t) {
  std::vector<detail::VoiceCmd> voices;
  for (AudioSource* s : sources_) {
    detail::Playback& p = s->playback_;
    // A muted source still sends its voices, at gain 0, so unmuting picks them up mid-clip.
    const float gain = s->mute_ ? 0.0f : s->volume_ * listenerVolume_;
    // The id is a multiple of 2^20, so it cannot equal kMusicVoice; uid 3 gives 3145728.
    if (p.started(t) && p.active(t))
      voices.push_back({s->uid_ << 20, p.generation(), p.clip(), p.position(t), gain, p.pitch(), p.loop(), p.frozen()});
    // One-shots run on the source's local time: started at 2, now at 2.5 with pitch 2, the
    // position is 1.
    for (auto& o : p.oneShots(t))
      voices.push_back({o.id, 0, o.clip, (p.local(t) - o.startLocal) * o.pitch, gain * o.volumeScale, o.pitch,
                        false, p.frozen()});
  }
  if (musicPlayback_.active(t))
    voices.push_back({kMusicVoice, musicPlayback_.generation(), musicPlayback_.clip(), musicPlayback_.position(t),
                      musicGain(t) * listenerVolume_, 1.0f, true, paused_});
  device_->mixer.submit(std::move(voices));
}

}  // namespace ef
