/*
 * Tracks one main clip and a list of one-shots by arithmetic on time stamps: a position is worked
 * out from the local time since the start and the pitch, not advanced step by step. Changing pitch
 * or loop therefore first folds the progress so far into a new starting point.
 */
#include "engine/audio/playback.h"

#include <algorithm>
#include <cmath>

namespace ef::detail {

void Playback::start(ClipRef clip, double now, double delay) {
  clip_ = std::move(clip);
  running_ = static_cast<bool>(clip_);
  startLocal_ = local(now) + std::max(0.0, delay);
  posAtStart_ = 0;
  // The mixer restarts a voice when its generation changes, even if the id stays the same.
  ++generation_;
}

void Playback::stop() {
  running_ = false;
  oneShots_.clear();
}

void Playback::addOneShot(ClipRef clip, float volumeScale, double now, uint64_t id) {
  if (!clip) return;
  oneShots_.push_back({std::move(clip), volumeScale, local(now), pitch_, id});
}

void Playback::setFrozen(bool f, double now) {
  if (f == frozen_) return;
  localAt_ = local(now);
  nowAt_ = now;
  frozen_ = f;
}

double Playback::rawPosition(double now) const {
  if (!running_) return 0;
  const double l = local(now);
  if (l < startLocal_) return 0;
  // Not wrapped or capped, so it can pass the clip's length; active and position deal with that.
  return posAtStart_ + (l - startLocal_) * pitch_;
}

void Playback::rebase(double now) {
  if (started(now)) {
    double p = rawPosition(now);
    const double len = clip_->length();
    if (loop_ && len > 0) p = std::fmod(p, len);
    posAtStart_ = p;
    startLocal_ = local(now);
  }
  localAt_ = local(now);
  nowAt_ = now;
}

void Playback::setPitch(float p, double now) {
  // Must run under the old pitch: after 2 s at pitch 1, switching to 2 stays at 2 s instead of
  // jumping to 4.
  rebase(now);
  pitch_ = p;
}

void Playback::setLoop(bool l, double now) {
  // Without this, turning looping on would bring a finished clip back to life.
  reap(now);
  rebase(now);
  loop_ = l;
}

bool Playback::active(double now) const {
  if (!running_ || !clip_) return false;
  const double len = clip_->length();
  return loop_ ? len > 0 : rawPosition(now) < len;
}

double Playback::position(double now) const {
  if (!active(now)) return 0;
  const double p = rawPosition(now), len = clip_->length();
  return loop_ ? std::fmod(p, len) : p;
}

const std::vector<Playback::OneShot>& Playback::oneShots(double now) {
  const double l = local(now);
  // Each one-shot keeps the pitch it began with.
  std::erase_if(oneShots_, [&](const OneShot& s) { return (l - s.startLocal) * s.pitch >= s.clip->length(); });
  return oneShots_;
}

// Returns true once per natural ending, as running_ is cleared with it.
bool Playback::reap(double now) {
  if (running_ && !active(now)) {
    running_ = false;
    return true;
  }
  return false;
}

}  // namespace ef::detail
