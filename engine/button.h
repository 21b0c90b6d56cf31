// An interface button: a click is a press and a release over the same element while it is
// interactable. It gives the feedback players expect: it sinks a little (scale 0.94) while held and
// dims its graphic when not interactable.
#pragma once

#include "engine/component.h"
#include "engine/event.h"
#include "engine/input.h"

namespace ef {

class Button : public Component {
 public:
  EF_COMPONENT(Button)
  bool interactable = true;
  /// Scale of the button while it is held, relative to its resting scale.
  float pressedScale = 0.94f;
  Event<> onClick;

  void setInteractable(bool on);
  /// Clicks the button as a player would (for keyboard shortcuts and the test driver).
  void click();

  bool handlesPointer() const override { return true; }
  void onPointerDown(const PointerEvent&) override;
  void onPointerUp(const PointerEvent&) override;
  void onPointerClick(const PointerEvent&) override;
  void onEnable() override;
  void onDisable() override;
  void fields(FieldVisitor& v) override;

 private:
  void applyTint();
  void restoreScale();
  bool held_ = false;
  bool dimmed_ = false;
  Color base_{};
  Vec2 restScale_{1, 1};
};

}  // namespace ef
