/*
 * Turns play, pause and setting calls on a scene component into changes to its Playback timeline,
 * each stamped with the engine's unscaled time. The timeline is frozen for either of two reasons,
 * the source's own paused_ flag or a pause of the whole audio system, so code that clears the
 * first must still consult the second. The audio system is found and attached to on awake or on
 * the first play, whichever comes first, and playback also works without one, only unlogged.
 */
#include <algorithm>

#include "engine/audio.h"
#include "engine/fields.h"

namespace ef {

EF_REGISTER_COMPONENT(AudioSource);

AudioSource::~AudioSource() {
  if (system_) system_->detach(this);
}

AudioSystem* AudioSource::system() const {
  Engine* e = gameObject() ? scene().engine() : nullptr;
  return e ? e->system<AudioSystem>() : nullptr;
}

double AudioSource::now() const {
  Engine* e = gameObject() ? scene().engine() : nullptr;
  if (!e && Engine::hasCurrent()) e = &Engine::current();
  return e ? e->clock().nowUnscaled() : 0.0;
}

// Safe to call repeatedly: once system_ is set nothing happens. The destroying() test keeps a late
// play from attaching again after onDestroy.
void AudioSource::awake() {
  if (!system_ && !destroying()) {
    system_ = system();
    if (system_) system_->attach(this);
  }
}

void AudioSource::onEnable() {
  if (playOnAwake_) play();
}

void AudioSource::onDisable() { stop(); }

// stop() comes first because it still reads system_; clearing the pointer afterwards keeps the
// destructor from detaching a second time.
void AudioSource::onDestroy() {
  stop();
  if (system_) system_->detach(this);
  system_ = nullptr;
}

void AudioSource::setClip(ClipRef clip) {
  if (clip == clip_) return;
  clip_ = std::move(clip);
  playback_.start(nullptr, now());  // ends the old clip; one-shots go on
  pendingLog_ = false;
}

void AudioSource::play() { playDelayed(0); }

// Playing a paused source clears its pause and starts from the beginning. Under a system pause the
// start is still registered, but the timeline stands still.
void AudioSource::playDelayed(float seconds) {
  awake();  // a source played before its first frame still reports to the system
  if (!clip_) return;
  const double t = now();
  paused_ = false;
  playback_.setFrozen(system_ && system_->paused(), t);
  playback_.start(clip_, t, seconds);
  // A delayed start is not logged here; the flag marks it as still to be reported.
  pendingLog_ = seconds > 0;
  if (!pendingLog_ && system_) system_->logPlay(*this, clip_->name, t, volume_, false);
}

void AudioSource::playOneShot(ClipRef clip, float volumeScale) {
  awake();
  if (!clip) return;
  const double t = now();
  const uint64_t id = system_ ? (system_->nextUid_++ | (1ull << 62)) : 0;
  playback_.addOneShot(clip, std::clamp(volumeScale, 0.0f, 4.0f), t, id);
  if (system_) system_->logPlay(*this, clip->name, t, volume_ * volumeScale, true);
}

void AudioSource::stop() {
  playback_.stop();
  pendingLog_ = false;
  paused_ = false;
  playback_.setFrozen(system_ && system_->paused(), now());
}

void AudioSource::pause() {
  paused_ = true;
  playback_.setFrozen(true, now());
}

// Drops only the source's own pause; if the whole system is paused, the timeline stays frozen.
void AudioSource::unPause() {
  if (!paused_) return;
  paused_ = false;
  playback_.setFrozen(system_ && system_->paused(), now());
}

// False while the source itself is paused, but a system pause alone leaves it true, since a frozen
// clip still counts as active.
bool AudioSource::isPlaying() const { return !paused_ && playback_.active(now()); }

bool AudioSource::oneShotsPlaying() { return playback_.anyOneShot(now()); }

double AudioSource::time() const { return playback_.position(now()); }

void AudioSource::setLoop(bool l) { playback_.setLoop(l, now()); }

void AudioSource::setVolume(float v) { volume_ = std::clamp(v, 0.0f, 1.0f); }

void AudioSource::setPitch(float p) { playback_.setPitch(std::clamp(p, 0.05f, 4.0f), now()); }

}  // namespace ef

namespace ef {

void AudioSource::fields(FieldVisitor& v) {
  v.custom("clip", CustomSlot{
                       [this] { return clipPath_.empty() && clip_ ? clip_->name : clipPath_; },
                       [this](const std::string& path, std::string& error) {
                         AudioSystem* sys = system();
                         if (!sys) {
                           error = "no audio system to load " + path;
                           return false;
                         }
                         clipPath_ = path;
                         setClip(sys->clips().load(path));
                         return true;
                       }});
  // The visitor works on copies, and the setters run only for changed values. A pass that just
  // reads therefore leaves the timeline alone, while written values still get clamped.
  bool lp = loop(), mt = mute_, poa = playOnAwake_;
  float vol = volume_, pt = pitch();
  v.field("loop", lp);
  v.field("volume", vol);
  v.field("pitch", pt);
  v.field("mute", mt);
  v.field("playOnAwake", poa);
  if (lp != loop()) setLoop(lp);
  if (vol != volume_) setVolume(vol);
  if (pt != pitch()) setPitch(pt);
  mute_ = mt;
  playOnAwake_ = poa;
}

}  // namespace ef
