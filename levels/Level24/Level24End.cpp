#include "levels/Level24/Level24End.h"

#include "engine/physics.h"
#include "engine/scene.h"

namespace everyfix {

void Level24End::onTriggerEnter(ef::Collider& other) {
  // The thing the collider belongs to: a bottle's box sits on the bottle itself.
  scene().destroy(&other.object());
}

EF_REGISTER_COMPONENT(Level24End);

}  // namespace everyfix
