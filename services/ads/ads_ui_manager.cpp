/*
 * On awake, gives each filled slot of a list the name its offer is saved under: prefix "Rew" and
 * slot 2 yield "Rew2".
 */
#include "services/ads/ads_ui_manager.h"

#include "engine/fields.h"

namespace everyfix {

void AdsUiManager::awake() {
  for (size_t i = 0; i < RewardedObjects.size(); ++i)
    if (ef::Object* o = RewardedObjects[i]) o->setName(FirstNameOfRew + std::to_string(i));  // empty slots keep their index
}

void AdsUiManager::fields(ef::FieldVisitor& v) {
  v.field("RewardedObjects", RewardedObjects);
  v.field("FirstNameOfRew", FirstNameOfRew);
}

EF_REGISTER_COMPONENT(AdsUiManager);

}  // namespace everyfix
