// One fly: at start it picks a speed and a route through the way points set in the scene, then
// flies it back and forth for ever at that constant speed, its wings a blur.
#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/tween.h"

namespace everyfix {

class Level57Bugs : public ef::Component {
 public:
  EF_COMPONENT(Level57Bugs)

  /// Curve through the route's points (the one kind the flies use).
  enum class PathType { CatmullRom };

  /// Way points the fly may visit (world positions are read at start).
  std::vector<ef::Object*> paths;
  PathType pathSystem = PathType::CatmullRom;
  /// World units per second, drawn at start between minSpeed and maxSpeed.
  float speed = 0;
  float minSpeed = 0.7f;
  float maxSpeed = 1.5f;
  /// Optional: the wings, flapped by a quick y-scale yoyo.
  ef::Object* wings = nullptr;
  float flapSeconds = 0.05f;

  ef::Tween flyTween;
  /// The route: as many points as `paths`; point i is a way point drawn from index i up to the
  /// last, so points may repeat and later ones come from ever fewer way points.
  std::vector<ef::Vec2> arr;

  void start() override;
  void fields(ef::FieldVisitor& v) override;

  /// Builds a route with `pick(lo, hi)` giving a whole number from lo to hi, both included.
  template <typename Pick>
  static std::vector<ef::Vec2> route(const std::vector<ef::Vec2>& wayPoints, Pick pick) {
    std::vector<ef::Vec2> out;
    const int last = static_cast<int>(wayPoints.size()) - 1;
    for (int i = 0; i <= last; ++i) out.push_back(wayPoints[pick(i, last)]);
    return out;
  }
};

}  // namespace everyfix
