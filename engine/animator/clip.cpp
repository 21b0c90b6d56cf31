/*
 * Builds keyframed clips and reads values back out of them. Each builder method adds one track,
 * turns its typed keys into four-float values in time order and returns the clip for chaining.
 * Sampling relies on that order: it finds the key in force by binary search, then blends towards
 * the next one. Discrete and picture tracks store key indices as their values, and events are kept
 * sorted as they are inserted.
 */
#include "engine/animator/clip.h"

#include <algorithm>

namespace ef {

namespace {

// Maps progress u between two keys, 0 to 1, to the blend weight. Step returns 0, which keeps the
// earlier key; Smooth gives 0.0625 at u 0.25 and 0.9375 at 0.75, and both halves meet at 0.5.
float ease(Interp i, float u) {
  switch (i) {
    case Interp::Step: return 0;
    case Interp::Smooth: return u < 0.5f ? 4 * u * u * u : 1 - std::pow(-2 * u + 2, 3.0f) / 2;
    case Interp::Linear: break;
  }
  return u;
}

template <class T, class F>
void fillKeys(Track& t, const std::vector<Key<T>>& keys, F toValue) {
  auto sorted = keys;
  // Stable, so keys with equal times keep the order they were written in. Keys at 0, 1, 1 and 2 s
  // therefore make a jump at 1 s, where the later written one takes over.
  std::stable_sort(sorted.begin(), sorted.end(), [](auto& a, auto& b) { return a.time < b.time; });
  for (auto& k : sorted) {
    t.times.push_back(k.time);
    t.values.push_back(toValue(k.value));
  }
}

Track::Value v1(float f) { return {f, 0, 0, 0}; }
Track::Value v2(Vec2 v) { return {v.x, v.y, 0, 0}; }

}  // namespace

// With keys at 0, 1 and 2 s, 1.5 finds the key at 2 s as the first one after it and returns 1;
// exactly 1 s also returns 1. An empty track gives 0 too, so callers must check before indexing.
int Track::keyIndexAt(float t) const {
  auto it = std::upper_bound(times.begin(), times.end(), t);
  return it == times.begin() ? 0 : static_cast<int>(it - times.begin()) - 1;
}

Track::Value Track::sample(float t) const {
  if (values.empty()) return {};
  // These two exits also guarantee that key i + 1 exists below. Linear keys of 0 at 0 s and 10 at
  // 2 s, sampled at 0.5 s, give u 0.25 and the value 2.5.
  if (t <= times.front()) return values.front();
  if (t >= times.back()) return values.back();
  int i = keyIndexAt(t);
  float span = times[i + 1] - times[i];
  float u = span > 0 ? ease(interp, (t - times[i]) / span) : 1.0f;
  Value out{};
  for (int c = 0; c < channels; ++c) out[c] = lerpf(values[i][c], values[i + 1][c], u);
  return out;
}

// The reference points into tracks_ and may dangle once another track is added, so callers finish
// filling it first.
Track& AnimationClip::addTrack(TrackKind kind, std::string path, Interp interp, int channels) {
  Track& t = tracks_.emplace_back();
  t.kind = kind;
  t.path = std::move(path);
  t.interp = interp;
  t.channels = channels;
  return t;
}

AnimationClip& AnimationClip::position(std::string path, std::vector<Key<Vec2>> keys, Interp i) {
  fillKeys(addTrack(TrackKind::LocalPosition, std::move(path), i, 2), keys, v2);
  return *this;
}

AnimationClip& AnimationClip::rotation(std::string path, std::vector<Key<float>> keys, Interp i) {
  fillKeys(addTrack(TrackKind::LocalRotation, std::move(path), i, 1), keys, v1);
  return *this;
}

AnimationClip& AnimationClip::scale(std::string path, std::vector<Key<Vec2>> keys, Interp i) {
  fillKeys(addTrack(TrackKind::LocalScale, std::move(path), i, 2), keys, v2);
  return *this;
}

AnimationClip& AnimationClip::anchoredPosition(std::string path, std::vector<Key<Vec2>> keys, Interp i) {
  fillKeys(addTrack(TrackKind::AnchoredPosition, std::move(path), i, 2), keys, v2);
  return *this;
}

AnimationClip& AnimationClip::color(std::string path, std::vector<Key<Color>> keys, Interp i) {
  fillKeys(addTrack(TrackKind::Color, std::move(path), i, 4), keys,
       [](Color c) { return Track::Value{c.r, c.g, c.b, c.a}; });
  return *this;
}

AnimationClip& AnimationClip::alpha(std::string path, std::vector<Key<float>> keys, Interp i) {
  fillKeys(addTrack(TrackKind::Alpha, std::move(path), i, 1), keys, v1);
  return *this;
}

AnimationClip& AnimationClip::fill(std::string path, std::vector<Key<float>> keys, Interp i) {
  fillKeys(addTrack(TrackKind::Fill, std::move(path), i, 1), keys, v1);
  return *this;
}

AnimationClip& AnimationClip::active(std::string path, std::vector<Key<bool>> keys) {
  fillKeys(addTrack(TrackKind::Active, std::move(path), Interp::Step, 1), keys,
             [](bool b) { return v1(b ? 1.0f : 0.0f); });
  return *this;
}

AnimationClip& AnimationClip::floatValue(std::string path, std::function<float(Object&)> get,
                                         std::function<void(Object&, float)> set,
                                         std::vector<Key<float>> keys, Interp i) {
  Track& t = addTrack(TrackKind::Float, std::move(path), i, 1);
  t.get = std::move(get);
  t.set = std::move(set);
  fillKeys(t, keys, v1);
  return *this;
}

AnimationClip& AnimationClip::discrete(std::string path, std::vector<float> times,
                                       std::function<void(Object&, int)> onKey) {
  Track& t = addTrack(TrackKind::Discrete, std::move(path), Interp::Step, 1);
  std::sort(times.begin(), times.end());
  // Indices are given after sorting: times {2, 0.5} make 0.5 s key 0 and 2 s key 1, and onKey
  // receives those numbers, not the order of the caller's list.
  for (size_t k = 0; k < times.size(); ++k) {
    t.times.push_back(times[k]);
    t.values.push_back(v1(static_cast<float>(k)));
  }
  t.onKey = std::move(onKey);
  return *this;
}

AnimationClip& AnimationClip::picture(std::string path, std::vector<Key<std::string>> keys) {
  Track& t = addTrack(TrackKind::Picture, std::move(path), Interp::Step, 1);
  std::stable_sort(keys.begin(), keys.end(), [](auto& a, auto& b) { return a.time < b.time; });
  for (auto& k : keys) {
    t.times.push_back(k.time);
    // The size before the push is the index this picture is about to get, so the value must be
    // stored first.
    t.values.push_back(v1(static_cast<float>(t.pictures.size())));
    t.pictures.push_back(std::move(k.value));
  }
  return *this;
}

AnimationClip& AnimationClip::event(float time, std::string name) {
  ClipEvent e{time, std::move(name)};
  // upper_bound places an event after those with the same time, so simultaneous events keep the
  // order they were added in.
  auto it = std::upper_bound(events_.begin(), events_.end(), e,
                             [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
  events_.insert(it, std::move(e));
  return *this;
}

float AnimationClip::lengthSeconds() const {
  // A length that was set wins even when it is 0 or shorter than the keys. Otherwise the last key
  // or event decides: keys up to 1.5 s and an event at 2 s give 2 s, and an empty clip gives 0.
  if (length_ >= 0) return length_;
  float l = 0;
  for (auto& t : tracks_)
    if (!t.times.empty()) l = std::max(l, t.times.back());
  for (auto& e : events_) l = std::max(l, e.time);
  return l;
}

}  // namespace ef
