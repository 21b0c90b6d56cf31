// Sound: clips made by the synthesiser, audio sources on objects, background music, and the system
// that mixes them on the device or, headless, keeps the same timing and a log of what played.
//
//   auto* src = obj->addComponent<AudioSource>();
//   src->setClip(audio.clips().load("assets/sounds/coin.recipe"));
//   src->play();                        // isPlaying() until the clip's length has passed
//
// Traps:
//  - Audio runs on unscaled (wall) time: game speed 0 does not hold sounds. `AudioSource::pause`
//    holds one source, `AudioSystem::setPaused` holds all of them (music included).
//  - Volume 0, mute and listener volume 0 all keep a source playing, silently.
//  - Disabling or destroying a source stops it; enabling one with playOnAwake starts it.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/clip.h"
#include "engine/audio/library.h"
#include "engine/audio/playback.h"
#include "engine/component.h"
#include "engine/engine.h"
#include "engine/props.h"

namespace ef {

class AudioSystem;

/// One started sound, as the test driver and the debug overlay see it.
struct PlayRecord {
  uint64_t seq = 0;     ///< running number; compare with PlayLog::mark()
  std::string clip;     ///< clip name
  std::string source;   ///< object path of the source ("<music>" for the music channel)
  double time = 0;      ///< unscaled seconds at which it started sounding (after any delay)
  float volume = 1;     ///< the source's volume then (before mute and listener volume)
  bool oneShot = false;
  bool loop = false;
};

/// The most recent plays (older ones fall off past `kCapacity`).
class PlayLog {
 public:
  static constexpr size_t kCapacity = 4096;
  /// A point to count from: plays made after this call have seq >= mark().
  uint64_t mark() const { return next_; }
  /// Plays of `clip` with seq >= `since` ("" counts every clip).
  int count(std::string_view clip, uint64_t since = 0) const;
  std::vector<PlayRecord> since(uint64_t mark) const;
  const std::deque<PlayRecord>& entries() const { return entries_; }
  void clear() { entries_.clear(); }
  void add(PlayRecord r);

 private:
  std::deque<PlayRecord> entries_;
  uint64_t next_ = 0;
};

/// Plays clips from an object. Implements HasVolume, so volume tweens work on it.
class AudioSource : public Component, public HasVolume {
 public:
  EF_COMPONENT(AudioSource)
  ~AudioSource() override;

  const ClipRef& clip() const { return clip_; }
  /// Setting a different clip stops what the source is playing (one-shots keep going).
  void setClip(ClipRef clip);

  /// Plays the clip from its start (restarts it when already playing, un-pauses).
  void play();
  /// Plays the clip from its start after `seconds` of unscaled time; isPlaying() is true meanwhile.
  void playDelayed(float seconds);
  /// Plays `clip` once on top of whatever plays, at volume × `volumeScale`; not affected by setClip,
  /// stopped by stop(). isPlaying() does not report one-shots.
  void playOneShot(ClipRef clip, float volumeScale = 1);
  void stop();
  /// Holds the clip and one-shots where they are; isPlaying() reads false until unPause().
  void pause();
  void unPause();
  /// The clip is playing (or waiting for its delay, or held by the global pause); false once a
  /// non-looping clip has played its length / pitch, and while paused.
  bool isPlaying() const;
  bool isPaused() const { return paused_; }
  /// One-shots still sounding.
  bool oneShotsPlaying();
  /// Seconds into the clip (0 before it starts; wraps when looping).
  double time() const;

  bool loop() const { return playback_.loop(); }
  void setLoop(bool l);
  /// 0..1 (clamped).
  float volume() const override { return volume_; }
  void setVolume(float v) override;
  /// Playback rate: 2 plays an octave higher in half the time. Clamped to 0.05..4.
  float pitch() const { return playback_.pitch(); }
  void setPitch(float p);
  bool mute() const { return mute_; }
  void setMute(bool m) { mute_ = m; }
  /// Starts playing whenever the source becomes enabled. To play on creation, set it (and the clip)
  /// while the scene is being built, before the component wakes.
  bool playOnAwake() const { return playOnAwake_; }
  void setPlayOnAwake(bool p) { playOnAwake_ = p; }

  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;
  /// Scene fields: clip (a recipe path), loop, volume, pitch, mute, playOnAwake.
  void fields(FieldVisitor& v) override;

 private:
  friend class AudioSystem;
  double now() const;
  AudioSystem* system() const;

  ClipRef clip_;
  std::string clipPath_;  ///< as set from a scene file
  detail::Playback playback_;
  float volume_ = 1;
  bool mute_ = false;
  bool paused_ = false;
  bool playOnAwake_ = false;
  bool pendingLog_ = false;  // started with a delay, not logged yet
  uint64_t uid_ = 0;         // voice id base, given by the system
  AudioSystem* system_ = nullptr;
};

/// Where the system sends its sound.
enum class AudioOutput {
  None,    ///< headless: timing, logs and isPlaying only
  Device,  ///< the default output device (falls back to None when there is none)
};

struct AudioSettings {
  AudioOutput output = AudioOutput::None;
  std::string assetRoot;  ///< resolves relative recipe paths
  std::string cacheDir;   ///< rendered clips kept between runs ("" = memory only)
};

/// Mixes every source; owns the clip library, the play log, the music channel and the global
/// volume and pause. Add it to the Engine before the scene's sources are created.
class AudioSystem : public System {
 public:
  explicit AudioSystem(AudioSettings settings = {});
  ~AudioSystem() override;

  ClipLibrary& clips() { return clips_; }
  PlayLog& playLog() { return log_; }
  /// True when a device is open and hearing the mix.
  bool hasDevice() const;

  /// The listener volume 0..1 (the game uses 0 or 1); sources keep playing at 0.
  void setListenerVolume(float v);
  float listenerVolume() const { return listenerVolume_; }
  /// Holds every source and the music (delays wait too), or lets them go on.
  void setPaused(bool paused);
  bool paused() const { return paused_; }

  // --- music: one looping channel that outlives scene loads ------------------------------------
  /// Starts `clip` looping from its start, fading in over `fadeSeconds`. Same clip already
  /// playing: only the fade target is renewed.
  void playMusic(ClipRef clip, float fadeSeconds = 0.5f);
  /// Fades the music out over `fadeSeconds`, then stops it.
  void stopMusic(float fadeSeconds = 0.5f);
  bool musicPlaying() const;
  /// The music's own volume 0..1, on top of the listener volume.
  void setMusicVolume(float v);
  float musicVolume() const { return musicVolume_; }
  const ClipRef& musicClip() const { return musicPlayback_.clip(); }

  /// What is sounding now (clips past their delay, not paused; music included), for the test driver.
  struct Sounding {
    std::string clip, source;
    float volume = 1;
    bool loop = false;
  };
  std::vector<Sounding> sounding() const;

  void animate(Engine& e) override;
  void endOfFrame(Engine& e) override;

 private:
  friend class AudioSource;
  struct Device;
  void attach(AudioSource* s);
  void detach(AudioSource* s);
  void logPlay(const AudioSource& s, const std::string& clip, double time, float volume, bool oneShot);
  double now() const;
  float musicGain(double now) const;
  void pushVoices(double now);

  Engine* engine_ = nullptr;  // the engine whose unscaled clock the sounds follow
  ClipLibrary clips_;
  PlayLog log_;
  std::vector<AudioSource*> sources_;
  uint64_t nextUid_ = 1;
  float listenerVolume_ = 1;
  bool paused_ = false;
  double pausedAt_ = 0;  // unscaled moment of the last pause change
  detail::Playback musicPlayback_;
  float musicVolume_ = 1;
  // Music fade: the fade level goes from fadeFrom_ to fadeTo_ between fadeStart_ and fadeEnd_.
  float fadeFrom_ = 0, fadeTo_ = 0;
  double fadeStart_ = 0, fadeEnd_ = 0;
  bool musicStopping_ = false;
  std::unique_ptr<Device> device_;
};

}  // namespace ef
