// The cat lying on the rug (tag "cat", a box collider, its lying picture and, as its first
// child, the jumping one). She breathes (her scale goes to `breathScale` and back, once a
// second, for ever). Tapped, she jumps once to `catJumpPositions[currPosition]`: her collider goes
// off for good (the drum leaves her at once), she mews, the jumping picture flies her there,
// closing `catSpeed` of the remaining way per second, and 0.1 s after she is within 0.08 units
// she lies down again.
//
// Traps:
//  - The breathing's end value is an absolute scale (102 against her resting scale of 100 from
//    the scene, so she lives under a parent scaled 0.01).
#pragma once

#include <vector>

#include "engine/audio.h"
#include "engine/component.h"
#include "engine/input.h"

namespace everyfix {

class Level53Cat : public ef::Component {
 public:
  EF_COMPONENT(Level53Cat)
  static constexpr float kArrivedDistance = 0.08f;  ///< world units
  static constexpr float kLieDownDelay = 0.1f;      ///< seconds

  std::vector<ef::Object*> catJumpPositions;
  int currPosition = 0;       ///< the spot she jumps to
  float catSpeed = 6;         ///< fraction of the remaining way per second
  ef::AudioSource* catSound = nullptr;
  float breathScale = 102;    ///< absolute scale at the top of a breath

  bool jumping() const { return jumping_; }
  bool jumped() const { return jumped_; }

  void start() override;
  void update() override;
  void onPointerDown(const ef::PointerEvent& e) override;
  void fields(ef::FieldVisitor& v) override;

 private:
  ef::Object* spot() const;
  void showPose(bool jumping);
  bool jumping_ = false;
  bool jumped_ = false;
  bool landing_ = false;
};

}  // namespace everyfix
