// Particle value types, and the particle system's scene-settable fields.
#include "engine/particles/settings.h"

#include <sstream>

#include "engine/fields.h"
#include "engine/particles.h"

namespace ef {

Color ColorRange::sample(Random& r) const {
  if (!palette.empty()) return palette[r.range(0, static_cast<int>(palette.size()) - 1)];
  // Equal colours return without drawing from `r`. Turning a constant colour into a blend
  // therefore shifts the later random values of the same generator.
  if (a == b) return a;
  return Color::lerp(a, b, r.value());
}

Color Gradient::evaluate(float t) const {
  if (stops.empty()) return Color::white();
  // Before the first key its colour holds, and after the last key the last colour does, so keys
  // need not cover the whole 0..1.
  if (t <= stops.front().t) return stops.front().c;
  for (size_t i = 1; i < stops.size(); ++i)
    if (t <= stops[i].t) {
      // The first key at or after t closes the segment. For keys at 0.8 and 1, t = 0.9 gives 0.1 /
      // 0.2 = 0.5, half of each colour. Two keys at the same time make a hard step: the first
      // holds at exactly that time, the second just after it.
      float span = stops[i].t - stops[i - 1].t;
      return Color::lerp(stops[i - 1].c, stops[i].c, span > 0 ? (t - stops[i - 1].t) / span : 1);
    }
  return stops.back().c;
}

float Curve::evaluate(float t) const {
  // The result is a multiplier, so an empty curve must give 1 rather than 0 to leave the size
  // unchanged.
  if (points.empty()) return 1;
  if (t <= points.front().t) return points.front().v;
  for (size_t i = 1; i < points.size(); ++i)
    if (t <= points[i].t) {
      float span = points[i].t - points[i - 1].t;
      return lerpf(points[i - 1].v, points[i].v, span > 0 ? (t - points[i - 1].t) / span : 1);
    }
  return points.back().v;
}

namespace {

// Scene text for gradients: "t r g b a; t r g b a" (t ascending); curves: "t v; t v".
template <int N, class Out>
bool parseRows(const std::string& text, std::string& error, Out out) {
  std::istringstream rows(text);
  std::string row;
  // Keys may share a time because only a strictly smaller one is refused. The start value also
  // refuses a first key below -1.
  float last = -1;
  while (std::getline(rows, row, ';')) {
    // Blank rows are skipped, which lets the trailing ';' written by the slots below read back,
    // and makes empty text a valid empty list.
    if (row.find_first_not_of(" \t") == std::string::npos) continue;
    std::istringstream in(row);
    float v[N];
    for (float& x : v)
      if (!(in >> x)) {
        error = "expected " + std::to_string(N) + " numbers in '" + row + "'";
        return false;
      }
    if (v[0] < last) {
      error = "keys must be in ascending time order";
      return false;
    }
    last = v[0];
    // Rows are handed over before later ones have been checked, so on failure `out` may already
    // have received some. Callers must collect into a temporary.
    out(v);
  }
  return true;
}

// Both lambdas hold a reference to `g`, so the slot must not outlive the settings it came from.
CustomSlot gradientSlot(Gradient& g) {
  return {[&g] {
            std::ostringstream o;
            for (auto& s : g.stops) o << s.t << ' ' << s.c.r << ' ' << s.c.g << ' ' << s.c.b << ' ' << s.c.a << ';';
            return o.str();
          },
          [&g](const std::string& text, std::string& error) {
            // Parsing into a separate gradient and moving it in only on success keeps the old keys
            // when the text is bad.
            Gradient parsed;
            if (!parseRows<5>(text, error, [&](float* v) { parsed.stops.push_back({v[0], {v[1], v[2], v[3], v[4]}}); }))
              return false;
            g = std::move(parsed);
            return true;
          }};
}

CustomSlot curveSlot(Curve& c) {
  return {[&c] {
            std::ostringstream o;
            for (auto& p : c.points) o << p.t << ' ' << p.v << ';';
            return o.str();
          },
          [&c](const std::string& text, std::string& error) {
            Curve parsed;
            if (!parseRows<2>(text, error, [&](float* v) { parsed.points.push_back({v[0], v[1]}); })) return false;
            c = std::move(parsed);
            return true;
          }};
}

void minMax(FieldVisitor& v, const std::string& name, MinMax& m) {
  // The joined name is a temporary that dies at the end of the statement, so the visitor must not
  // keep the pointer.
  v.field((name + "Min").c_str(), m.min);
  v.field((name + "Max").c_str(), m.max);
}

}  // namespace

void ParticleSystem::fields(FieldVisitor& v) {
  auto& s = settings_;
  v.field("duration", s.duration);
  v.field("looping", s.looping);
  v.field("playOnAwake", s.playOnAwake);
  v.field("maxParticles", s.maxParticles);
  minMax(v, "startLifetime", s.startLifetime);
  minMax(v, "startSpeed", s.startSpeed);
  minMax(v, "startSize", s.startSize);
  minMax(v, "startRotation", s.startRotation);
  minMax(v, "rotationSpeed", s.rotationSpeed);
  // The two blend ends are separate fields. With only `startColor` given, the second end keeps its
  // value, white by default, and particles blend towards it.
  v.field("startColor", s.startColor.a);
  v.field("startColor2", s.startColor.b);
  v.field("startPalette", s.startColor.palette);
  v.field("gravityModifier", s.gravityModifier);
  v.field("drag", s.drag);
  v.field("simulationSpace", s.space, {"Local", "World"});
  v.field("destroyWhenDone", s.destroyWhenDone);
  v.field("rateOverTime", s.rateOverTime);
  v.listField("bursts", ListSlot{
      [&s] { return s.bursts.size(); },
      [&s](size_t n) { s.bursts.resize(n); },
      [&s](FieldVisitor& fv, size_t i) {
        // Each burst as "time count cycles interval".
        Burst& b = s.bursts[i];
        fv.custom("", CustomSlot{
            [&b] { return std::to_string(b.time) + ' ' + std::to_string(b.count) + ' ' + std::to_string(b.cycles) +
                          ' ' + std::to_string(b.interval); },
            [&b](const std::string& text, std::string& error) {
              std::istringstream in(text);
              // Starting from a fresh burst means omitted values take the defaults, not the
              // previous ones: "0.5 20" gives one cycle and an interval of 0.01.
              Burst nb;
              if (!(in >> nb.time >> nb.count)) {
                error = "a burst is 'time count [cycles interval]'";
                return false;
              }
              // A failed number read stores 0 in its target, so the optional values go through
              // locals; reading straight into `nb` would wipe its defaults.
              int cycles = 0;
              float interval = 0;
              if (in >> cycles) nb.cycles = cycles;
              if (in >> interval) nb.interval = interval;
              b = nb;
              return true;
            }});
      }});
  v.field("shape", s.shape, {"Cone", "Circle", "Box"});
  v.field("angle", s.angle);
  v.field("radius", s.radius);
  v.field("fromEdge", s.fromEdge);
  v.field("arc", s.arc);
  v.field("boxSize", s.boxSize);
  v.custom("colorOverLifetime", gradientSlot(s.colorOverLifetime));
  v.custom("sizeOverLifetime", curveSlot(s.sizeOverLifetime));
  v.field("texture", s.texture);
  v.field("sortingLayer", s.sortingLayer);
  v.field("sortingOrder", s.sortingOrder);
  v.field("seed", seed_);
}

}  // namespace ef
