// What a particle system emits: a plain definition with defaults, filled in code (or by the
// presets) or from scene files, then handed to a ParticleSystem.
//
// Units: world units, seconds, degrees; speeds in units per second, rotation speeds in degrees per
// second. Sizes are the particle's full width in world units (192 reference pixels per unit).
#pragma once

#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/random.h"

namespace ef {

/// A constant (min == max) or a random value between two, drawn per particle.
struct MinMax {
  float min = 0, max = 0;
  MinMax() = default;
  MinMax(float v) : min(v), max(v) {}  // NOLINT: a constant reads as a plain number
  MinMax(float a, float b) : min(a), max(b) {}
  float sample(Random& r) const { return min == max ? min : r.range(min, max); }
};

/// A start colour: constant, a random blend between two, or a random pick from a palette
/// (when the palette is not empty it wins).
struct ColorRange {
  Color a = Color::white(), b = Color::white();
  std::vector<Color> palette;
  ColorRange() = default;
  ColorRange(Color c) : a(c), b(c) {}  // NOLINT: a constant reads as a plain colour
  ColorRange(Color from, Color to) : a(from), b(to) {}
  Color sample(Random& r) const;
};

/// Colour keys over a particle's life (t = age / lifetime, 0..1), linear between keys.
/// Empty = white (the start colour shows unchanged).
struct Gradient {
  struct Stop { float t; Color c; };
  std::vector<Stop> stops;
  Color evaluate(float t) const;
};

/// A multiplier over a particle's life (t 0..1), linear between keys. Empty = 1.
struct Curve {
  struct Point { float t; float v; };
  std::vector<Point> points;
  float evaluate(float t) const;
};

/// `count` particles at `time` seconds into each cycle, repeated `cycles` times `interval` apart.
struct Burst {
  float time = 0;
  int count = 10;
  int cycles = 1;
  float interval = 0.01f;
};

enum class EmitterShape {
  Cone,    ///< from a segment across the local x axis (`radius` half-wide), within `angle` of up
  Circle,  ///< from a disc of `radius` (its rim only with `fromEdge`), outwards, within `arc`
  Box,     ///< from a box of `boxSize` centred on the object, along up
};

enum class SimulationSpace {
  Local,  ///< particles ride along with the emitter
  World,  ///< particles stay where they were emitted when the emitter moves
};

struct ParticleSettings {
  // --- main ------------------------------------------------------------------------------------
  float duration = 5;  ///< seconds of one emission cycle
  bool looping = true;
  bool playOnAwake = true;  ///< starts when the object becomes active
  int maxParticles = 1000;  ///< emission pauses while this many are alive
  MinMax startLifetime{5};
  MinMax startSpeed{5};
  MinMax startSize{1};
  MinMax startRotation{0};
  MinMax rotationSpeed{0};
  ColorRange startColor;
  /// Multiplies world gravity (9.81 units/s² downwards). 0 = floats.
  float gravityModifier = 0;
  /// Fraction of the speed lost per second (0 = none, 1 = stops within about a second).
  float drag = 0;
  SimulationSpace space = SimulationSpace::Local;
  /// Destroys the emitter's object once it has played and nothing is left alive (one-shot effects).
  bool destroyWhenDone = false;

  // --- emission --------------------------------------------------------------------------------
  float rateOverTime = 10;  ///< particles per second
  std::vector<Burst> bursts;

  // --- shape -----------------------------------------------------------------------------------
  EmitterShape shape = EmitterShape::Cone;
  float angle = 25;  ///< cone: half-angle around up, degrees
  float radius = 0;  ///< cone: half-width of the base; circle: radius
  bool fromEdge = false;
  float arc = 360;  ///< circle: degrees of the rim used, counter-clockwise from the local x axis
  Vec2 boxSize{1, 1};

  // --- over lifetime ---------------------------------------------------------------------------
  Gradient colorOverLifetime;
  Curve sizeOverLifetime;

  // --- drawing (read by the renderer) ----------------------------------------------------------
  std::string texture;  ///< asset path of the particle image; "" draws plain quads
  std::string sortingLayer = "Default";
  int sortingOrder = 0;
};

}  // namespace ef
