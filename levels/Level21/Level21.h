// Slippers: the player looks down at a pair of feet in slippers, with a small mat on the floor on
// either side. Both slippers must first come off, each onto a mat; then each goes back onto the
// foot it fits, left on left and right on right. Both worn: cleared.
//
// The four spots are triggers named "left_slipper_1" / "right_slipper_1" (the feet) and
// "left_slipper_2" / "right_slipper_2" (the mats). The feet's colliders (`slipperPos`) are off until
// both slippers lie on the mats; a spot that takes a slipper switches its collider off for good.
//
// Scenario play: every visit shows the next design (slipper, strap and foot pictures).
//
// Traps:
//  - The right-hand pictures are the left ones mirrored (flipX in the template): a design has one
//    sole, one strap and one foot picture.
//  - Drawing order: soles under the feet, straps over them, so a worn slipper wraps the foot.
#pragma once

#include <vector>

#include "core/level.h"
#include "engine/render.h"

namespace everyfix {

class Level21SlipperDrag;

class Level21 : public Level {
 public:
  EF_COMPONENT(Level21)
  static constexpr int kSlippers = 2;

  std::vector<Level21SlipperDrag*> slippers;  ///< left and right
  std::vector<ef::Object*> slipperPos;        ///< the foot spots (colliders off at start)
  int removedSlippers = 0;
  int wearSlippers = 0;
  std::vector<ef::SpriteRenderer*> slipers, slipersUper, foot;  ///< soles, straps, feet
  std::vector<ef::SpriteHandle> allSlipers, allSlipersUpers, allFoots;  ///< one per design
  float resetDelay = 1.5f;  ///< scenario play: seconds from the clear to the restart

  /// Scenario play: the next design's pictures. Returns the design shown (-1 without designs).
  int ChangeShoes();
  /// A slipper went onto a mat; with both off, the feet take them back.
  void SlipperRemoved();
  /// A slipper went onto its foot; the second one clears the level.
  void SlipperWorn();
  /// Ends the run once: the completion in the main sequence, a restart in scenario play.
  void levelCleared();
  void ResetLevel() { ResetLevelWithAd(); }
  /// Both slippers lie on the mats (the feet are open).
  bool bothRemoved() const { return removedSlippers >= kSlippers; }
  int design() const { return design_; }

  void onEnable() override;
  void fields(ef::FieldVisitor& v) override;

 private:
  static void setAll(const std::vector<ef::SpriteRenderer*>& pictures, const std::vector<ef::SpriteHandle>& designs,
                     int design);
  int design_ = -1;
};

}  // namespace everyfix
