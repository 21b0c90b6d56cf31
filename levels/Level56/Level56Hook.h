// The hook: dragged up and down (never sideways) between two markers, tilting as it is dragged
// away from its rest; on release it eases back to rest, a little each frame. Its collider bears
// the tag "FishingRod", which is what the fish bite on.
#pragma once

#include "engine/audio.h"
#include "engine/component.h"
#include "engine/input.h"
#include "engine/render.h"

namespace everyfix {

class Level56;

class Level56Hook : public ef::Component {
 public:
  EF_COMPONENT(Level56Hook)

  Level56* _script = nullptr;
  /// Its y is the height a caught fish is reeled up to.
  ef::Object* fishRodPos = nullptr;
  /// Their y values bound the drag.
  ef::Object* minY = nullptr;
  ef::Object* maxY = nullptr;
  /// Cleared by a catch (the drag freezes), set again by the next press.
  bool is_dragable = true;
  /// The reel clicking while the hook is dragged, and the reel whirring while it comes back.
  ef::AudioSource* hookSound = nullptr;
  ef::AudioSource* hookBackSound = nullptr;
  /// The line from the rod tip down to the hook's eye (drawn only; optional).
  ef::SpriteRenderer* line = nullptr;
  ef::Object* lineTop = nullptr;
  /// The hook's eye in its own units, where the line ties on.
  ef::Vec2 lineEye{0, 0};

  /// The rest pose: the world position at start and no tilt.
  ef::Vec2 initialPoss{};
  float initialRot = 0;
  /// Pointer-to-hook offset taken at the press, world units.
  ef::Vec2 offset{};

  /// Distance from rest past which dragging tilts the hook, and at which the return ends.
  static constexpr float kTiltDistance = 0.15f;
  static constexpr float kRestDistance = 0.08f;
  /// Tilt per second per world unit of pointer x, degrees.
  static constexpr float kTiltRate = 15.0f;
  /// Fraction of the way back covered per second of the return (clamped to one frame's whole way).
  static constexpr float kReturnRate = 5.0f;

  void start() override;
  void lateUpdate() override;
  void onPointerDown(const ef::PointerEvent& e) override;
  void onPointerDrag(const ef::PointerEvent& e) override;
  void onPointerUp(const ef::PointerEvent& e) override;
  void fields(ef::FieldVisitor& v) override;

  /// The return to rest, one step a frame until the hook is within kRestDistance.
  ef::Sequence rodPoss();
  bool returning() const { return returnSequence_.running(); }

 private:
  void playDragSound();
  void followLine();
  ef::SequenceHandle returnSequence_;
};

}  // namespace everyfix
