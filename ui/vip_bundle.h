// The four extra level sets on the selection page. Every set is open in this game: the cover
// takes itself away on start, and each extra-level button enters its level through the
// selection, which turns the extra-set mode on.
#pragma once

#include "engine/component.h"

namespace everyfix {

class LevelSelection;

class VipBundle : public ef::Component {
 public:
  EF_COMPONENT(VipBundle)
  ef::Object* adScript = nullptr;  ///< an offer that once sold the set; kept for the scene

  void start() override;
  void fields(ef::FieldVisitor& v) override;
};

class BundleLevel : public ef::Component {
 public:
  EF_COMPONENT(BundleLevel)
  LevelSelection* _script = nullptr;  ///< null: the scene's live selection
  int bundleNumber = 0;               ///< 0..3
  int levelNumber = 0;                ///< 0-based inside the set

  void LoadLevel();
  void fields(ef::FieldVisitor& v) override;
};

}  // namespace everyfix
