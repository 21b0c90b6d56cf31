/*
 * Handles a press on a kernel and the one-way change from waiting to popped. A press on a waiting
 * kernel pops it; a press on a popped one is handed to the topmost waiting kernel at that point.
 * Either way pop() makes the change and reports it to the level through `_script`.
 */
#include "levels/Level12/Level12PopCorn.h"

#include "engine/fields.h"
#include "engine/physics.h"
#include "engine/render.h"
#include "engine/tween.h"
#include "levels/Level12/Level12.h"

namespace everyfix {

void Level12PopCorn::onPointerDown(const ef::PointerEvent& e) {
  if (!hasReleased) {
    pop();
    return;
  }
  auto* physics = ef::PhysicsSystem::of(scene());
  if (!physics) return;
  Level12PopCorn* beneath = nullptr;
  for (ef::Collider* c : physics->overlapPoint(e.worldPosition)) {
    auto* kernel = c->object().getComponent<Level12PopCorn>();
    // Skipping popped kernels also rules out this one, whose own collider may be at the point.
    if (!kernel || kernel->hasReleased || !kernel->isActiveAndEnabled()) continue;
    if (!beneath || kernel->object().effectiveDrawRank() > beneath->object().effectiveDrawRank()) beneath = kernel;
  }
  if (beneath) beneath->pop();
}

void Level12PopCorn::pop() {
  // Without `_script` the kernel stays as it is.
  if (hasReleased || !_script) return;
  hasReleased = true;
  if (auto* image = object().getComponent<ef::Image>()) image->setRaycastTarget(false);
  if (auto* physics = ef::PhysicsSystem::of(scene()))
    if (const int layer = physics->layers().index("popcorn"); layer >= 0) object().setLayer(layer);
  if (auto* body = object().getComponent<ef::Rigidbody>()) body->setGravityScale(1);
  if (ef::Object* kernel = object().child(0)) kernel->setActive(false);
  if (ef::Object* popcorn = object().child(1))
    ef::tween::scale(popcorn, 1.0f, _script->popTime).ease(ef::Ease::OutBounce);
  _script->CornPopped();
  object().setAsLastSibling();
}

void Level12PopCorn::fields(ef::FieldVisitor& v) {
  v.field("_script", _script);
  v.field("hasReleased", hasReleased);
}

EF_REGISTER_COMPONENT(Level12PopCorn);

}  // namespace everyfix
