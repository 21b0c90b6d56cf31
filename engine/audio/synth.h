// The synthesiser: every sound of the game is made here from a small text recipe.
//
// A recipe is a list of layers (one instrument each: waveform, envelope, filters, pitch slide,
// vibrato) playing notes on a beat grid; the layers are mixed, given an optional echo, levelled to a
// loudness target and faded at the ends so no clip starts or stops with a click. The file format is
// described in docs/SOUND.md.
//
// Traps:
//  - Note times and lengths are in beats; envelopes, slides and vibrato are in seconds. The default
//    tempo is 60, so without a `tempo` line a beat is a second.
//  - `loop` clips are exactly `length` beats long; whatever rings past the end (releases, echoes) is
//    folded back onto the start, which is what makes the loop seamless.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/clip.h"

namespace ef::synth {

enum class Wave { Sine, Square, Triangle, Saw, Noise };
enum class FilterKind { LowPass, HighPass, BandPass };

/// Attack, decay and release in seconds; sustain is a level 0..1.
struct Envelope {
  float attack = 0.005f, decay = 0.1f, sustain = 0.7f, release = 0.08f;
};

/// A resonant filter whose cutoff glides (exponentially) from `from` to `to` Hz over each note.
struct Filter {
  FilterKind kind = FilterKind::LowPass;
  float from = 1000, to = 1000;  ///< Hz
  float q = 0.707f;
};

/// One partial of an additive tone: frequency ratio to the note, amplitude.
struct Partial {
  float ratio = 1, amp = 1;
};

struct Note {
  double start = 0;   ///< beats
  double length = 0;  ///< beats the note is held (its release follows)
  float freq = 440;   ///< Hz
  float velocity = 1;
};

struct Layer {
  std::string name;
  int line = 0;  ///< where the layer starts in its recipe (for messages)
  Wave wave = Wave::Sine;
  float duty = 0.5f;  ///< square waves: fraction of the cycle spent high
  Envelope env;
  float gain = 1;   ///< linear
  float pan = 0;    ///< -1 left .. 1 right (stereo recipes only)
  std::vector<Filter> filters;
  std::vector<Partial> partials;  ///< empty: the plain waveform
  float detuneCents = 0;          ///< a second oscillator this far above, for warmth
  float slideSemitones = 0, slideSeconds = 0;  ///< glide from the note's pitch
  float vibratoHz = 0, vibratoSemitones = 0, vibratoDelay = 0;
  std::vector<Note> notes;
};

struct Echo {
  float delay = 0;  ///< seconds (0: no echo)
  float feedback = 0.3f;
  float mix = 0.25f;
};

struct Recipe {
  std::string name;
  int channels = 1;
  double tempo = 60;   ///< beats per minute
  double length = 0;   ///< beats; 0 = until the last release (and echo) dies away
  bool loop = false;
  float peakDb = -3;    ///< ceiling for the loudest sample, dBFS
  float levelDb = -16;  ///< target loudness: RMS of the loudest 100 ms, dBFS
  Echo echo;
  uint32_t seed = 1;  ///< noise generator start, so renders are repeatable
  std::vector<Layer> layers;

  double secondsPerBeat() const { return 60.0 / tempo; }
};

/// Outcome of parsing: a recipe, or the first error with its line (1-based).
struct ParseResult {
  Recipe recipe;
  bool ok = false;
  int line = 0;
  std::string error;  ///< "file:line: message" when !ok
};

/// Parses recipe text. `file` only labels messages (and names the clip when there is no `name`).
ParseResult parseRecipe(std::string_view text, std::string_view file);

/// Renders a parsed recipe into a clip (44.1 kHz float). Deterministic for a given recipe.
AudioClip render(const Recipe& recipe);

/// Frequency in Hz of a pitch token: "A4" (440), "C#5", "Bb3", or "330hz". False when malformed.
bool parsePitch(std::string_view token, float& hz);

}  // namespace ef::synth
