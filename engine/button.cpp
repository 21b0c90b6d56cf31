/*
 * Turns pointer events into a press animation and onClick. A press saves the resting scale and
 * shrinks the object; release, disabling or loss of interactability puts it back, with held_
 * making sure that happens once per press.
 */
#include "engine/button.h"

#include "engine/fields.h"
#include "engine/props.h"

namespace ef {

void Button::setInteractable(bool on) {
  interactable = on;
  if (!on) restoreScale();
  applyTint();
}

void Button::click() {
  if (interactable && isActiveAndEnabled()) onClick();
}

void Button::applyTint() {
  // Dims the button's own graphic when it cannot be pressed; keeps its alpha.
  auto* g = object().getComponent<HasColor>();
  if (!g) return;
  // dimmed_ stops a second dimming, which would store the dimmed colour as base_ and turn 0.6 into
  // 0.36.
  if (!interactable && !dimmed_) {
    base_ = g->color();
    g->setColor({base_.r * 0.6f, base_.g * 0.6f, base_.b * 0.6f, base_.a});
    dimmed_ = true;
  } else if (interactable && dimmed_) {
    // The present alpha is kept, so a fade made meanwhile survives.
    g->setColor({base_.r, base_.g, base_.b, g->color().a});
    dimmed_ = false;
  }
}

void Button::onEnable() { held_ = false; }

void Button::onDisable() { restoreScale(); }

void Button::restoreScale() {
  if (!held_) return;
  held_ = false;
  object().setLocalScale(restScale_);
}

void Button::onPointerDown(const PointerEvent&) {
  if (!interactable) return;
  restScale_ = object().localScale();
  held_ = true;
  object().setLocalScale(restScale_ * pressedScale);
}

void Button::onPointerUp(const PointerEvent&) { restoreScale(); }

void Button::onPointerClick(const PointerEvent&) {
  if (interactable) onClick();
}

void Button::fields(FieldVisitor& v) {
  v.field("interactable", interactable);
  v.field("pressedScale", pressedScale);
}

EF_REGISTER_COMPONENT(Button);

}  // namespace ef
