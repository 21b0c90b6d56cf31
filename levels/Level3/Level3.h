// Nail hammering: two nails stand out of a plank and a hammer lies beside them. The player lifts
// the hammer and lets it fall on a nail; how hard it lands decides how far the nail goes in (see
// Level3Hammer). One nail fully in clears the level.
//
// The level root carries this component. In scenario play every visit shows new nail designs:
// nail 0 takes the design nail 1 had on the previous visit, nail 1 the next one, and the design
// on show is stored under the key "lastNail".
#pragma once

#include <vector>

#include "core/level.h"
#include "engine/render.h"

namespace everyfix {

class Level3 : public Level {
 public:
  EF_COMPONENT(Level3)
  /// Key of the stored design counter.
  static constexpr const char* kLastNailKey = "lastNail";

  std::vector<ef::SpriteRenderer*> allNails;     ///< the two nails, standing proud
  std::vector<ef::SpriteRenderer*> allNailCaps;  ///< their heads flush with the plank (shown once in)
  std::vector<ef::SpriteHandle> allNailsSprites;     ///< one nail picture per design
  std::vector<ef::SpriteHandle> allNailCapsSprites;  ///< the matching heads, same order

  /// Scenario play only: shows this visit's designs and reports the first one.
  void ChangeNails();
  /// Restarts the level (through the loading panel when the pacing flag is up).
  void ResetLevel() { ResetLevelWithAd(); }

  void onEnable() override;
  void fields(ef::FieldVisitor& v) override;

 private:
  void showDesign(size_t nail, int design);
  bool designsShown_ = false;
};

}  // namespace everyfix
