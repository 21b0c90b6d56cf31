// One building design of the leaning tower. Held, it turns at a rate set by where the finger is:
// every frame its angle changes by −(finger world x) × `rotationSpeed` × frame time, so a finger
// right of the screen's middle turns it clockwise, left of it anticlockwise, and one exactly on the
// middle not at all. The angle stays between the x of `minXBound` and `MaxXBound` (degrees; the
// markers' anchored x). The turn itself is the drag family's FingerRate angle drag.
//
// Upright means the rotation quaternion's z lies within ±0.01 (about 1.15° either way). Passing
// upright beeps once per hold; a release there locks the building straight for good, raises the
// flag and ends the level.
//
// Sound: the grind (`towerMoveSound`) loops while held, fades in over 0.05 s, and on release fades
// out over 0.05 s and is then stopped, so the next press starts it afresh. The same source plays
// `flagSound` once the flag is up.
//
// Units: angles in degrees counter-clockwise, `rotationSpeed` in degrees per world unit of finger
// x per second (192 reference pixels a world unit), times in seconds of game time.
#pragma once

#include <string>

#include "engine/audio.h"
#include "engine/drag.h"
#include "engine/tween.h"

namespace everyfix {

class Level43;

class Level43Building : public ef::Draggable {
 public:
  EF_COMPONENT(Level43Building)
  static constexpr float kUprightQuaternionZ = 0.01f;  ///< |z| below this counts as upright
  static constexpr float kSoundFade = 0.05f;           ///< seconds of the grind's fades
  static constexpr float kFlagRise = 1;                ///< seconds the flag takes to go up
  static constexpr float kCloudDrift = 25;             ///< seconds of one drift of the clouds

  Level43* _script = nullptr;
  float rotationSpeed = 1.5f;
  bool levelComplete = false;
  ef::Object* flag = nullptr;
  ef::Object* flagPoss = nullptr;  ///< its y is where the flag goes up to (the flag's parent's space)
  ef::Object* clouds = nullptr;
  ef::Object* minXPos = nullptr;  ///< the clouds start each drift at its x ...
  ef::Object* MaxXPos = nullptr;  ///< ... and drift to its x
  ef::Object* minXBound = nullptr;
  ef::Object* MaxXBound = nullptr;
  ef::AudioSource* towerMoveSound = nullptr;
  std::string flagSound;  ///< the clip the grind's source plays when the flag is up
  bool isDragable = true;
  ef::AudioSource* pointSmoothBeepSound = nullptr;
  bool canPlayBeep = true;

  /// The rotation quaternion's z of the building's local angle.
  float uprightZ() const;
  bool isUpright() const;

  void start() override;
  void onPointerDown(const ef::PointerEvent& e) override;
  void onPointerDrag(const ef::PointerEvent& e) override;
  void onPointerUp(const ef::PointerEvent& e) override;
  void onDisable() override;
  void fields(ef::FieldVisitor& v) override;

 private:
  void driftClouds(float fromX);
  void startGrind();
  void fadeOutGrind();
  void lockStraight();
  ef::Tween grindFade_;
};

}  // namespace everyfix
