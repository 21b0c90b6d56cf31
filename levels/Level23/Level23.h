// The nail cutter: a hand holds up two fingers whose nails have grown long, a nail clipper lies
// beside it (Level23NailCutterDrag) and a little dish waits for the clippings. The player drops the
// clipper on a nail; it snaps shut, the tip falls into the dish and the clipper springs back.
// Nails become cuttable one after the other (only the next one's collider is on); the second cut
// clears the level.
//
// Scenario play: every visit shows the next hand picture (`fingers`).
#pragma once

#include <vector>

#include "core/level.h"

namespace everyfix {

class Level23 : public Level {
 public:
  EF_COMPONENT(Level23)
  static constexpr int kLastNailSwitchedOn = 2;  ///< cuts beyond this switch no further nail on

  /// The nail tips, in the order they are cut: a box collider (only the first on at start), the
  /// tag "nail", and a GenerelRef whose targetPos is where the cut tip falls.
  std::vector<ef::Object*> nails;
  int index = 0;                      ///< nails cut so far
  std::vector<ef::Object*> fingers;  ///< one hand picture per design
  float resetDelay = 1;              ///< scenario play: seconds from the clear to the restart

  /// Scenario play: shows the next hand. Returns the design shown (-1 without designs).
  int ChangeFinger();
  /// A nail was cut: the next one in the list (if there is one) can be cut now.
  void NailRemoveCallBack();
  /// Ends the run once: the completion in the main sequence, a restart in scenario play.
  void levelCleared();
  void ResetLevel() { ResetLevelWithAd(); }
  int design() const { return design_; }

  void onEnable() override;
  void fields(ef::FieldVisitor& v) override;

 private:
  int design_ = -1;
};

}  // namespace everyfix
