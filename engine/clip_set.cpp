/*
 * Loads a list of clips and puts a randomly drawn one on a source; the path-only load() and
 * putOn() find the library and the generator through the running engine.
 */
#include "engine/clip_set.h"

#include "engine/audio.h"
#include "engine/audio/library.h"
#include "engine/engine.h"

namespace ef {

void ClipSet::load(ClipLibrary& library, const std::vector<std::string>& paths) {
  clips_.clear();
  clips_.reserve(paths.size());
  for (const std::string& p : paths) clips_.push_back(library.load(p));
}

void ClipSet::load(const std::vector<std::string>& paths) {
  clips_.clear();
  if (!Engine::hasCurrent()) return;
  if (AudioSystem* audio = Engine::current().system<AudioSystem>()) load(audio->clips(), paths);
}

ClipRef ClipSet::pick(Random& random) const {
  if (clips_.empty()) return nullptr;
  // The upper bound is inclusive: three clips draw 0 to 2. An empty set has returned already, as
  // its bound would be -1.
  return clips_[static_cast<size_t>(random.range(0, static_cast<int>(clips_.size()) - 1))];
}

ClipRef ClipSet::putOn(AudioSource* source) const {
  if (!source || clips_.empty() || !Engine::hasCurrent()) return nullptr;
  ClipRef clip = pick(Engine::current().random());
  source->setClip(clip);
  return clip;
}

}  // namespace ef
