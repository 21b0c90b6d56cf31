// A husk leaf wrapped round the cob, turning about its foot (the object's origin). Held, it bends
// at a rate set by how far the finger is from the screen's centre (`leafRotationSpeed` degrees
// per world unit per second; a finger left of the centre turns it counter-clockwise): the drag
// family's FingerRate turn. Leaf 1 bends only counter-clockwise, from where it rests up to
// `MaxXBound` degrees, and tears off there; the other leaf bends only clockwise, never past
// -50 degrees, and tears off once the z of its rotation quaternion is `MaxXBound` or less (a
// value of sin(angle / 2), not degrees: -0.342 is -40 degrees).
//
// Torn off, it rips (a random take of `leafSound`, a vibration), counts at once with the level
// and flies to its target (`minYposs` for leaf 1, `minYposs2` for leaf 2) in half a second,
// linearly, then is gone. Let go before that, it springs back to its resting angle.
#pragma once

#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/clip_set.h"
#include "engine/drag.h"

namespace everyfix {

class Level52;

class Level52Leaf : public ef::Draggable {
 public:
  EF_COMPONENT(Level52Leaf)

  Level52* _script = nullptr;
  float initialPoss = 0;  ///< resting angle, degrees
  int leafNumber = 1;     ///< 1: the leaf that bends counter-clockwise; any other: clockwise
  float leafRotationSpeed = 40;  ///< degrees per world unit of finger x per second
  float MaxXBound = 40;   ///< leaf 1: degrees; the other: quaternion z
  float lowestAngle = -50;  ///< degrees the clockwise leaf never bends past
  ef::Object* minYposs = nullptr;   ///< where leaf 1 flies when torn off
  ef::Object* minYposs2 = nullptr;  ///< where the other flies
  float flyTime = 0.5f;             ///< seconds of that flight
  std::vector<std::string> leafSound;       ///< the rips (recipe paths)
  ef::AudioSource* leafSoundSource = nullptr;
  ef::AudioSource* leafTouchSound = nullptr;  ///< a rustle at each press

  /// True once it has torn off.
  bool removed() const { return removed_; }

  void start() override;
  void onPointerDown(const ef::PointerEvent& e) override;
  void onPointerDrag(const ef::PointerEvent& e) override;
  void onPointerUp(const ef::PointerEvent& e) override;
  void fields(ef::FieldVisitor& v) override;

 private:
  bool pastLimit() const;
  void tearOff();
  bool removed_ = false;
  ef::ClipSet rips_;
};

}  // namespace everyfix
