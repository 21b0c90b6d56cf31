// Recipe text → Recipe. Line based: one keyword and its arguments per line; a word starting with
// '#' starts a comment.
#include <charconv>
#include <cmath>
#include <filesystem>
#include <stdexcept>

#include "engine/audio/synth.h"

namespace ef::synth {

namespace {

// A mistake in the recipe text. Helpers throw it with a bare message; parseRecipe, which knows the
// line number, catches it and adds file and line.
struct Fail : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The words are views into `line`, so they live only as long as the recipe text; anything kept in
// the Recipe must be copied into a string. Carriage returns count as blanks, so CRLF files parse
// the same.
std::vector<std::string_view> splitWords(std::string_view line) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    size_t j = i;
    while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r') ++j;
    // Trailing blanks leave j == i at the end of the line; the test keeps an empty word out.
    if (j > i) out.push_back(line.substr(i, j - i));
    i = j;
  }
  return out;
}

// The whole word must be consumed, so "12x" fails instead of reading as 12. Infinities and NaN are
// refused too, which lets ranged rely on plain comparisons.
double number(std::string_view w, const char* what) {
  double v = 0;
  const char* b = w.data();
  if (!w.empty() && w[0] == '+') ++b;  // from_chars refuses a leading '+', recipes like "+12"
  auto [p, ec] = std::from_chars(b, w.data() + w.size(), v);
  if (ec != std::errc() || p != w.data() + w.size() || !std::isfinite(v))
    throw Fail(std::string("expected a number for ") + what + ", got '" + std::string(w) + "'");
  return v;
}

// Both bounds are inclusive. They also protect render, which divides by tempo, starting cutoff and
// q, so the lower limits of those must stay above zero.
double ranged(std::string_view w, const char* what, double lo, double hi) {
  double v = number(w, what);
  if (v < lo || v > hi)
    throw Fail(std::string(what) + " must be between " + std::to_string(lo) + " and " + std::to_string(hi));
  return v;
}

// lo and hi count arguments without the keyword. w must not be empty, or size() - 1 would wrap
// around; parseRecipe skips blank lines first.
void needArgs(const std::vector<std::string_view>& w, size_t lo, size_t hi, const char* usage) {
  if (w.size() - 1 < lo || w.size() - 1 > hi) throw Fail(std::string("usage: ") + usage);
}

// A comment starts with '#' at the start of a word, so sharps ("C#4") are left alone.
std::string_view stripComment(std::string_view line) {
  for (size_t i = 0; i < line.size(); ++i)
    if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) return line.substr(0, i);
  return line;
}

Wave waveOf(std::string_view w) {
  if (w == "sine") return Wave::Sine;
  if (w == "square") return Wave::Square;
  if (w == "triangle") return Wave::Triangle;
  if (w == "saw") return Wave::Saw;
  if (w == "noise") return Wave::Noise;
  throw Fail("unknown wave '" + std::string(w) + "' (sine, square, triangle, saw, noise)");
}

// "lowpass 800 [-> 3000] [q 2]"
Filter filterOf(FilterKind kind, const std::vector<std::string_view>& w) {
  Filter f;
  f.kind = kind;
  if (w.size() < 2) throw Fail("usage: " + std::string(w[0]) + " HZ [-> HZ] [q Q]");
  f.from = f.to = static_cast<float>(ranged(w[1], "cutoff", 10, 20000));
  size_t i = 2;
  // The options come in a fixed order, glide then q. "lowpass 800 -> 3000 q 2" moves i from 2 to 4
  // to 6, the word count. A dangling "->" or a glide after q leaves i short and is reported below.
  if (i + 1 < w.size() && w[i] == "->") {
    f.to = static_cast<float>(ranged(w[i + 1], "cutoff", 10, 20000));
    i += 2;
  }
  if (i + 1 < w.size() && w[i] == "q") {
    f.q = static_cast<float>(ranged(w[i + 1], "q", 0.1, 30));
    i += 2;
  }
  if (i != w.size()) throw Fail("unexpected '" + std::string(w[i]) + "' in filter");
  return f;
}

// Per-layer writing position for `seq` lines.
struct Cursor {
  // at and step are in beats. gate is the share of a note's slot that is held, so at 1 a note
  // lasts for its whole slot.
  double at = 0, step = 0.25, gate = 1;
  float vel = 1;
};

// "C5", "C5*2", "C5+E5+G5", "-", "-*4"
void seqToken(std::string_view tok, Layer& layer, Cursor& c) {
  // The multiplier is cut off before the chord is split, so it covers the whole chord: with step
  // 0.25 and gate 0.5, "C5+E5*2" takes 0.5 beats and holds both notes for 0.25.
  double mult = 1;
  if (auto star = tok.find('*'); star != std::string_view::npos) {
    mult = ranged(tok.substr(star + 1), "note length multiplier", 0.01, 1000);
    tok = tok.substr(0, star);
  }
  const double len = c.step * mult;
  if (tok != "-") {
    while (!tok.empty()) {
      size_t plus = tok.find('+');
      std::string_view p = tok.substr(0, plus);
      Note n;
      if (!parsePitch(p, n.freq)) throw Fail("bad pitch '" + std::string(p) + "'");
      n.start = c.at;
      n.length = len * c.gate;
      n.velocity = c.vel;
      layer.notes.push_back(n);
      tok = plus == std::string_view::npos ? std::string_view{} : tok.substr(plus + 1);
    }
  }
  // Moves by the full slot, not the gated length, so a short gate leaves a gap without shifting
  // later notes. Rests only do this step.
  c.at += len;
}

// Sound settings apply to the whole layer wherever they stand, because rendering starts after
// parsing. at, step, gate and vel change only the cursor, so they affect just the lines that
// follow them.
void layerLine(const std::vector<std::string_view>& w, Layer& L, Cursor& c) {
  const std::string_view k = w[0];
  auto f = [&](size_t i, const char* what, double lo, double hi) {
    return static_cast<float>(ranged(w[i], what, lo, hi));
  };
  if (k == "wave") {
    needArgs(w, 1, 1, "wave sine|square|triangle|saw|noise");
    L.wave = waveOf(w[1]);
  } else if (k == "duty") {
    needArgs(w, 1, 1, "duty FRACTION");
    L.duty = f(1, "duty", 0.05, 0.95);
  } else if (k == "env") {
    needArgs(w, 4, 4, "env ATTACK DECAY SUSTAIN RELEASE");
    L.env = {f(1, "attack", 0, 10), f(2, "decay", 0, 10), f(3, "sustain", 0, 1), f(4, "release", 0, 10)};
  } else if (k == "gain") {
    needArgs(w, 1, 1, "gain LINEAR");
    L.gain = f(1, "gain", 0, 4);
  } else if (k == "pan") {
    needArgs(w, 1, 1, "pan -1..1");
    L.pan = f(1, "pan", -1, 1);
  } else if (k == "lowpass" || k == "highpass" || k == "bandpass") {
    // Each filter line adds another stage; render runs them in series, in this order.
    L.filters.push_back(filterOf(k == "lowpass" ? FilterKind::LowPass
                                 : k == "highpass" ? FilterKind::HighPass : FilterKind::BandPass, w));
  } else if (k == "partials") {
    if (w.size() < 2) throw Fail("usage: partials RATIO:AMP ...");
    // Further partials lines append. render divides by the sum of the amplitudes, so "1:1 2:1"
    // gives each partial half the level.
    for (size_t i = 1; i < w.size(); ++i) {
      auto colon = w[i].find(':');
      if (colon == std::string_view::npos) throw Fail("partial '" + std::string(w[i]) + "' needs RATIO:AMP");
      L.partials.push_back({static_cast<float>(ranged(w[i].substr(0, colon), "partial ratio", 0.01, 64)),
                            static_cast<float>(ranged(w[i].substr(colon + 1), "partial amplitude", 0, 1))});
    }
  } else if (k == "detune") {
    needArgs(w, 1, 1, "detune CENTS");
    L.detuneCents = f(1, "detune", -100, 100);
  } else if (k == "slide") {
    needArgs(w, 2, 2, "slide SEMITONES SECONDS");
    L.slideSemitones = f(1, "slide", -48, 48);
    // Must stay above zero, since render takes 0 seconds to mean no slide.
    L.slideSeconds = f(2, "slide time", 0.001, 10);
  } else if (k == "vibrato") {
    needArgs(w, 2, 3, "vibrato HZ SEMITONES [DELAY]");
    L.vibratoHz = f(1, "vibrato rate", 0, 30);
    L.vibratoSemitones = f(2, "vibrato depth", 0, 12);
    if (w.size() > 3) L.vibratoDelay = f(3, "vibrato delay", 0, 10);
  } else if (k == "at") {
    needArgs(w, 1, 1, "at BEATS");
    c.at = ranged(w[1], "at", 0, 1e5);
  } else if (k == "step") {
    needArgs(w, 1, 1, "step BEATS");
    c.step = ranged(w[1], "step", 0.001, 1e4);
  } else if (k == "gate") {
    needArgs(w, 1, 1, "gate FRACTION");
    c.gate = ranged(w[1], "gate", 0.01, 1);
  } else if (k == "vel") {
    needArgs(w, 1, 1, "vel 0..1");
    c.vel = f(1, "velocity", 0, 1);
  } else if (k == "note") {
    needArgs(w, 3, 4, "note BEATS PITCH LENGTH [VELOCITY]");
    Note n;
    // Placed at an absolute beat without moving the cursor, so `note` lines can be mixed with
    // `seq` lines.
    n.start = ranged(w[1], "note time", 0, 1e5);
    if (!parsePitch(w[2], n.freq)) throw Fail("bad pitch '" + std::string(w[2]) + "'");
    n.length = ranged(w[3], "note length", 0, 1e4);
    n.velocity = w.size() > 4 ? f(4, "velocity", 0, 1) : c.vel;
    L.notes.push_back(n);
  } else if (k == "seq") {
    size_t first = 1;
    int times = 1;
    // Pitches start with A to G or a digit, so a leading x can only be a repeat count. From the
    // default step, "seq x4 C5 -" writes four notes and moves the cursor 2 beats.
    if (w.size() > 1 && w[1].size() > 1 && w[1][0] == 'x') {
      times = static_cast<int>(ranged(w[1].substr(1), "repeat count", 1, 256));
      first = 2;
    }
    if (first >= w.size()) throw Fail("usage: seq [xN] PITCH[*N] ...");
    for (int r = 0; r < times; ++r)
      for (size_t i = first; i < w.size(); ++i) seqToken(w[i], L, c);
  } else {
    throw Fail("unknown keyword '" + std::string(k) + "'");
  }
}

// Returns false only for a keyword it doesn't know, leaving that message to the caller; a known
// keyword with bad arguments throws.
bool globalLine(const std::vector<std::string_view>& w, Recipe& r) {
  const std::string_view k = w[0];
  if (k == "name") {
    needArgs(w, 1, 1, "name NAME");
    r.name = std::string(w[1]);
  } else if (k == "channels") {
    needArgs(w, 1, 1, "channels 1|2");
    // Compared before the cast, so 1.5 is refused instead of being cut to 1.
    double c = number(w[1], "channels");
    if (c != 1 && c != 2) throw Fail("channels must be 1 or 2");
    r.channels = static_cast<int>(c);
  } else if (k == "tempo") {
    needArgs(w, 1, 1, "tempo BPM");
    r.tempo = ranged(w[1], "tempo", 1, 1000);
  } else if (k == "length") {
    needArgs(w, 1, 1, "length BEATS");
    r.length = ranged(w[1], "length", 0.001, 1e4);
  } else if (k == "loop") {
    needArgs(w, 0, 0, "loop");
    r.loop = true;
  } else if (k == "peak") {
    needArgs(w, 1, 1, "peak DBFS");
    r.peakDb = static_cast<float>(ranged(w[1], "peak", -60, 0));
  } else if (k == "level") {
    needArgs(w, 1, 1, "level DBFS");
    r.levelDb = static_cast<float>(ranged(w[1], "level", -60, 0));
  } else if (k == "echo") {
    needArgs(w, 2, 3, "echo SECONDS FEEDBACK [MIX]");
    r.echo.delay = static_cast<float>(ranged(w[1], "echo delay", 0.005, 2));
    // Must stay below 1: render sizes the echo tail as log(0.001) / log(feedback), which gives 66
    // repeats at 0.9 and would divide by zero at 1.
    r.echo.feedback = static_cast<float>(ranged(w[2], "echo feedback", 0, 0.9));
    if (w.size() > 3) r.echo.mix = static_cast<float>(ranged(w[3], "echo mix", 0, 1));
  } else if (k == "seed") {
    needArgs(w, 1, 1, "seed N");
    r.seed = static_cast<uint32_t>(ranged(w[1], "seed", 1, 4294967295.0));
  } else {
    return false;
  }
  return true;
}

}  // namespace

// An "hz" suffix selects a plain frequency; otherwise the token is an upper-case letter, at most
// one sharp or flat, and an octave from 0 to 9. hz is written only on success.
bool parsePitch(std::string_view t, float& hz) {
  if (t.size() > 2 && t.substr(t.size() - 2) == "hz") {
    double v = 0;
    auto [p, ec] = std::from_chars(t.data(), t.data() + t.size() - 2, v);
    if (ec != std::errc() || p != t.data() + t.size() - 2 || v < 1 || v > 20000) return false;
    hz = static_cast<float>(v);
    return true;
  }
  static constexpr int kSemis[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
  if (t.size() < 2) return false;
  char letter = t[0];
  if (letter < 'A' || letter > 'G') return false;
  int semis = kSemis[letter - 'A'];
  size_t i = 1;
  if (t[i] == '#') { ++semis; ++i; } else if (t[i] == 'b') { --semis; ++i; }
  int octave = 0;
  auto [p, ec] = std::from_chars(t.data() + i, t.data() + t.size(), octave);
  if (ec != std::errc() || p != t.data() + t.size() || i == t.size() || octave < 0 || octave > 9) return false;
  // "A4" gives 12 * 5 + 9 = 69, hence 440 Hz, and "C#5" gives 73, about 554.4 Hz. "Cb4" has semis
  // -1 and gives 59, the same as "B3".
  int midi = 12 * (octave + 1) + semis;
  hz = static_cast<float>(440.0 * std::pow(2.0, (midi - 69) / 12.0));
  return true;
}

ParseResult parseRecipe(std::string_view text, std::string_view file) {
  ParseResult out;
  Recipe& r = out.recipe;
  // Default name: "sfx/jump.txt" becomes "jump" unless a `name` line replaces it.
  r.name = std::filesystem::path(std::string(file)).stem().string();
  Cursor cursor;
  int lineNo = 0;
  try {
    while (!text.empty()) {
      ++lineNo;
      size_t nl = text.find('\n');
      std::string_view line = text.substr(0, nl);
      text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
      line = stripComment(line);
      auto w = splitWords(line);
      if (w.empty()) continue;
      if (w[0] == "layer") {
        needArgs(w, 0, 1, "layer [NAME]");
        r.layers.emplace_back();
        // Counted after the layer was added, so an unnamed first layer is "layer1".
        r.layers.back().name = w.size() > 1 ? std::string(w[1]) : "layer" + std::to_string(r.layers.size());
        r.layers.back().line = lineNo;
        // Each layer starts again at beat 0 with the default step, gate and velocity.
        cursor = Cursor{};
      } else if (r.layers.empty()) {
        // Recipe-wide keywords work only before the first layer; after it, layerLine rejects them
        // as unknown.
        if (!globalLine(w, r)) throw Fail("'" + std::string(w[0]) + "' before any 'layer' (or unknown keyword)");
      } else {
        layerLine(w, r.layers.back(), cursor);
      }
    }
    lineNo = 0;  // whole-recipe checks point at no particular line
    if (r.layers.empty()) throw Fail("no layers");
    bool anyNote = false;
    for (auto& L : r.layers) anyNote = anyNote || !L.notes.empty();
    if (!anyNote) throw Fail("no notes in any layer");
    // Checked at the end because `length` may come after `loop`. render cuts a loop to exactly
    // this length, so zero would leave no samples.
    if (r.loop && r.length <= 0) throw Fail("a loop needs a 'length' in beats");
  } catch (const Fail& e) {
    // The recipe may be half filled at this point, so callers must check ok before using it.
    out.ok = false;
    out.line = lineNo;
    out.error = std::string(file) + ":" + (lineNo > 0 ? std::to_string(lineNo) + ":" : "") + " " + e.what();
    return out;
  }
  out.ok = true;
  return out;
}

}  // namespace ef::synth
