// Animation clips: keyframed tracks on an object and its descendants. Levels and scenes write them
// as clip files (engine/animator/clip_file.h, docs/SCENE_FILES.md); code and tests build them:
//
//   auto swing = AnimationClip::make("swing").length(1.0f).once()
//       .position("Arm", {{0, {0, 0}}, {0.5f, {0, 1}}}, Interp::Smooth)
//       .rotation("Arm", {{0, 0}, {1, -90}})
//       .event(0.8f, "OnHit");
//
// Paths are '/'-separated child names relative to the animated object ("" is the object itself).
// Times are seconds from the start of the clip; rotations are degrees (interpolated as plain
// numbers, so 350 → 10 turns the long way round, as written).
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/math.h"

namespace ef {

class Object;

/// Between two keys: straight line, hold the earlier key, or cubic ease in-out.
enum class Interp { Linear, Step, Smooth };

template <class T>
struct Key {
  float time = 0;  ///< seconds from the start of the clip
  T value{};
};

/// What a track writes. Colour and alpha go to the first ef::HasColor component of the target,
/// fill to the first ef::HasFill, a picture to its SpriteRenderer (else its Image); targets
/// without one are skipped.
enum class TrackKind { LocalPosition, LocalRotation, LocalScale, AnchoredPosition, Color, Alpha, Fill,
                       Active, Float, Discrete, Picture };

/// One animated value. Values are kept as up to four float channels whatever the kind.
struct Track {
  using Value = std::array<float, 4>;
  TrackKind kind = TrackKind::Float;
  std::string path;
  Interp interp = Interp::Linear;
  int channels = 1;
  std::vector<float> times;  ///< ascending
  std::vector<Value> values;
  /// Float tracks: how the value is read (to restore it on rebind) and written.
  std::function<float(Object&)> get;
  std::function<void(Object&, float)> set;
  /// Discrete tracks: called with the index of the key in force whenever it changes, and with -1
  /// on rebind (put back what was there before the clip touched it).
  std::function<void(Object&, int keyIndex)> onKey;
  /// Picture tracks: the picture paths; a key's value is its index here.
  std::vector<std::string> pictures;

  /// Value at `t` seconds (clamped to the first and last key).
  Value sample(float t) const;
  /// Index of the last key at or before `t` (0 before the first key).
  int keyIndexAt(float t) const;
};

/// A named moment of a clip. Events fire once per pass over their time, even when a frame jumps
/// past them, and in reverse order when the clip plays backwards.
struct ClipEvent {
  float time = 0;
  std::string name;
};

class AnimationClip {
 public:
  AnimationClip() = default;
  explicit AnimationClip(std::string name) : name_(std::move(name)) {}
  static AnimationClip make(std::string name) { return AnimationClip(std::move(name)); }

  /// Seconds; when never set, the time of the last key or event.
  AnimationClip& length(float seconds) { length_ = seconds; return *this; }
  /// Loops by default; `once()` holds the last frame at the end.
  AnimationClip& loop(bool on = true) { loop_ = on; return *this; }
  AnimationClip& once() { loop_ = false; return *this; }

  AnimationClip& position(std::string path, std::vector<Key<Vec2>> keys, Interp i = Interp::Linear);
  AnimationClip& rotation(std::string path, std::vector<Key<float>> keys, Interp i = Interp::Linear);
  AnimationClip& scale(std::string path, std::vector<Key<Vec2>> keys, Interp i = Interp::Linear);
  AnimationClip& anchoredPosition(std::string path, std::vector<Key<Vec2>> keys, Interp i = Interp::Linear);
  AnimationClip& color(std::string path, std::vector<Key<Color>> keys, Interp i = Interp::Linear);
  /// Alpha only: the rest of the colour stays as it is.
  AnimationClip& alpha(std::string path, std::vector<Key<float>> keys, Interp i = Interp::Linear);
  AnimationClip& fill(std::string path, std::vector<Key<float>> keys, Interp i = Interp::Linear);
  /// Shows or hides the target; always stepped.
  AnimationClip& active(std::string path, std::vector<Key<bool>> keys);
  /// Any number through a getter and a setter (the getter serves rebind).
  AnimationClip& floatValue(std::string path, std::function<float(Object&)> get,
                            std::function<void(Object&, float)> set, std::vector<Key<float>> keys,
                            Interp i = Interp::Linear);
  /// Stepped keys at `times`; `onKey(target, i)` runs when key i comes into force (a sprite swap,
  /// a text). Also called with -1 on rebind.
  AnimationClip& discrete(std::string path, std::vector<float> times,
                          std::function<void(Object&, int keyIndex)> onKey);
  /// Swaps the target's picture (asset paths, as scene files write them) at each key; stepped.
  /// Rebind and states that leave it alone put back the picture it had.
  AnimationClip& picture(std::string path, std::vector<Key<std::string>> keys);
  AnimationClip& event(float time, std::string name);

  const std::string& name() const { return name_; }
  float lengthSeconds() const;
  bool looping() const { return loop_; }
  const std::vector<Track>& tracks() const { return tracks_; }
  /// Sorted by time.
  const std::vector<ClipEvent>& events() const { return events_; }

 private:
  Track& addTrack(TrackKind kind, std::string path, Interp interp, int channels);

  std::string name_;
  float length_ = -1;
  bool loop_ = true;
  std::vector<Track> tracks_;
  std::vector<ClipEvent> events_;
};

using ClipPtr = std::shared_ptr<const AnimationClip>;

}  // namespace ef
