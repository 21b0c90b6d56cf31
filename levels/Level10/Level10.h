// The balance scale. A beam on a stand carries a pan at each end; each pan has a row of slots.
// The player drags weights from the table (or from one pan to the other) onto a pan; a placed
// weight slides into the next free slot of that side, the weights of the side it left close up,
// and once the 0.5 s slide ends the beam tilts to the new difference of the two totals. The level
// is solved when a slide ends with both totals equal (and something on the beam).
//
// A weight on a pan can also be dragged back onto the counter: it slides home and its side's
// total drops. Without that, some placements could never balance (7 left, 2 and 3 right: no
// split of the rest evens them out) and the level would neither win nor fail.
//
// Traps:
//  - The drop zones "leftSide" and "rightSide" only have their colliders on while a weight is
//    held, so resting weights never report overlaps.
//  - A side is full when its index reaches the last slot: a drop there is refused and the weight
//    goes back to where it was picked up.
//  - The pans are kept level by the beam's tilt tween (levelPans), not by a per-frame pass.
#pragma once

#include <vector>

#include "core/level.h"
#include "engine/audio.h"

namespace everyfix {

class Level10Weights;

class Level10 : public Level {
 public:
  EF_COMPONENT(Level10)

  /// Seconds of a weight's slide into its slot, of a close-up slide, of the beam's tilt.
  static constexpr float kPlaceTime = 0.5f;
  static constexpr float kCloseUpTime = 0.2f;
  static constexpr float kTiltTime = 0.5f;

  std::vector<Level10Weights*> allWeights;
  ef::Object* rod = nullptr;                  ///< the beam; turns about its own pivot
  std::vector<ef::Object*> pans;              ///< kept level while the beam turns
  /// The drop zones "leftSide" and "rightSide", and "table" (the counter, for taking weights off).
  std::vector<ef::Object*> colliderObjects;
  std::vector<int> weights{0, 0};             ///< totals: [0] left, [1] right
  int dw = 0;                                 ///< left total − right total
  float dwp = 0;                              ///< dw / (dw_max − dw_min)
  float rot = 0;                              ///< beam angle, degrees, anticlockwise
  float dw_max = 12, dw_min = -12;            ///< difference range of the full tilt
  float dr_max = 24;                          ///< full tilt, degrees
  int leftWeightIndex = -1;                   ///< slot of the last weight on the left (−1: none)
  int rightWeightIndex = -1;
  std::vector<ef::Object*> leftWeightPos;     ///< slots, index 0 outermost
  std::vector<ef::Object*> rightWeightPos;
  std::vector<ef::AudioSource*> blockSound;   ///< a weight lands (one of the first two, at random)
  std::vector<ef::AudioSource*> rodSound;     ///< the beam creaks
  bool canPlaceWeight = true;                 ///< result of the last placement attempt
  float resetDelay = 1.5f;                    ///< scenario play: seconds from the win to the restart

  void start() override;
  void fields(ef::FieldVisitor& v) override;

  /// Sends `w` to side 0 (left) or 1 (right). True when the weight is on its way into a slot;
  /// false when refused (own side again, or that side has no free slot), leaving every total as
  /// it was.
  bool PlaceWeightOnBar(Level10Weights* w, int targetPlacement);
  /// Takes `w` off its pan back to its place on the counter: the side's total drops at once, the
  /// rest of its row closes up, and the beam tilts when the slide home ends. False (nothing
  /// changes) for a weight that is not on the beam.
  bool TakeWeightOff(Level10Weights* w);
  /// Adds `w` to a side's total and tilts the beam to the new difference.
  void AddWeights(int w_side, int w);
  /// A mass of 10 on the right for even n, on the left for odd n (for scene bindings).
  void AddDummy(int n);
  void ActivateColliders();
  void DeActivateColliders();
  void LevelCleared();
  void ResetLevel();

  /// Whether a weight may be picked up now: not while a weight slides into its slot (the
  /// colliders are off then too, but a press can be on its way already), not after the win.
  bool acceptsPress() const { return slides_ == 0 && !isLevelCleared && !ended(); }
  /// The weight resting or moving in `slot`, or null.
  static Level10Weights* weightIn(ef::Object* slot);
  /// Sets each pan's world rotation back to zero under the tilted beam.
  void levelPans();

 private:
  void setWeightColliders(bool on);
  void closeUp(std::vector<ef::Object*>& row);
  void tilt();
  void slideHome(Level10Weights* w, float seconds);
  void playOneOf(const std::vector<ef::AudioSource*>& sources);
  std::vector<ef::Object*>& row(int side) { return side == 0 ? leftWeightPos : rightWeightPos; }
  int& index(int side) { return side == 0 ? leftWeightIndex : rightWeightIndex; }
  int slides_ = 0;  // placements whose slide has not ended
};

}  // namespace everyfix
