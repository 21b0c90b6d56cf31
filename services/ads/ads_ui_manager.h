// Names the reward offers of a scene: when created, it renames each object in RewardedObjects to
// FirstNameOfRew + its index (0, 1, 2 ...). Those names are the preference keys of the offers
// that sit on them, so the order of the list is saved data: never reorder it in a scene file.
#pragma once

#include <string>
#include <vector>

#include "engine/component.h"

namespace everyfix {

class AdsUiManager : public ef::Component {
 public:
  EF_COMPONENT(AdsUiManager)

  std::vector<ef::Object*> RewardedObjects;
  std::string FirstNameOfRew;

  void awake() override;
  void fields(ef::FieldVisitor& v) override;
};

}  // namespace everyfix
