// A few takes of one sound (a kernel's pop, a cow's moo, a leaf tearing) of which a source plays
// one at random each time, so a sound heard again and again never repeats exactly.
//
//   ClipSet moos;
//   void start() override { moos.load(mooPaths); }               // recipe paths from the scene
//   void moo() { if (moos.putOn(source)) level->playSound(source); }
//
// Clips load once, through the clip library (a broken recipe gives the library's silent
// placeholder and its one log line). Draws come from the engine's seeded generator, so `--seed`
// and frame-jitter runs repeat.
//
// Traps:
//  - putOn() only changes the source's clip; playing it (through the level's sound setting) is
//    the caller's job. Setting a clip stops what the source was playing.
//  - An empty set leaves the source's own clip alone and returns null.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/audio/clip.h"
#include "engine/random.h"

namespace ef {

class AudioSource;
class ClipLibrary;

class ClipSet {
 public:
  /// Loads every path through `library`, replacing what the set held.
  void load(ClipLibrary& library, const std::vector<std::string>& paths);
  /// The same through the running engine's audio system; leaves the set empty without one.
  void load(const std::vector<std::string>& paths);

  size_t size() const { return clips_.size(); }
  bool empty() const { return clips_.empty(); }
  /// The clip at `i` in the order loaded (null past the end).
  ClipRef at(size_t i) const { return i < clips_.size() ? clips_[i] : nullptr; }

  /// One of the clips, each as likely, drawn with `random`; null when the set is empty.
  ClipRef pick(Random& random) const;
  /// Puts a clip drawn from the running engine's generator on `source` and returns it; null (and
  /// the source untouched) when the set is empty, the source null or no engine runs.
  ClipRef putOn(AudioSource* source) const;

 private:
  std::vector<ClipRef> clips_;
};

}  // namespace ef
