// One screw hanging out of the shelf's underside: an interface element (pivot at the bottom of its
// head) with a trigger collider, its thread picture a child Image that scrolls while it turns.
// Locked onto by the screwdriver it rises at `turnSpeed` reference pixels a second (120: the 2 a
// frame it was tuned at, at 60 frames a second, now the same whatever the frame rate) until its
// anchored y reaches `homeY`, where it is home for good.
#pragma once

#include "engine/component.h"
#include "engine/render.h"

namespace everyfix {

class Level28_ScrewLevel;

class Level28_Screw : public ef::Component {
 public:
  EF_COMPONENT(Level28_Screw)

  Level28_ScrewLevel* levelController = nullptr;
  ef::Object* rt = nullptr;             ///< its rectangle (its own object), fetched on start
  ef::Image* rawImg = nullptr;          ///< the thread picture (a child), fetched on start
  ef::Image* imageMaterial = nullptr;   ///< where the thread's scroll is set (the thread picture)
  float scrollSpeed = 0.1f;             ///< thread scroll, tiles per second
  float turnSpeed = 120;                ///< reference pixels per second of rise while turned
  float homeY = -325;                   ///< anchored y at which the screw is home

  bool isOk = false;     ///< home (written by the screw only)
  bool isStart = false;  ///< being turned

  /// Locked onto: turns from now on, every frame, until home or StopTighten.
  void StartTighten();
  /// Let go: the turning ends; the screw keeps its height.
  void StopTighten();

  void start() override;
  void update() override;
  void fields(ef::FieldVisitor& v) override;

 private:
  void home();
};

}  // namespace everyfix
