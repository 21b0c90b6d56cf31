// A leaf over the tomatoes: taken, it follows the finger exactly; a pull of 0.1 or less puts it
// straight back. Pulled further it comes loose (its rustle plays once), and let go it spins away
// and falls to the height of `endPoss`, then is gone. Its collider lies over the tomatoes behind
// it, so a press there takes the leaf, not them, until the leaf is gone.
#pragma once

#include "engine/drag.h"

namespace everyfix {

class Level51;

class Level51Leaf : public ef::Draggable {
 public:
  EF_COMPONENT(Level51Leaf)
  static constexpr float kSnapDistance = 0.1f;  ///< world units

  Level51* _script = nullptr;
  ef::Vec2 initialPoss{};      ///< world position at start
  bool dragging = false;       ///< pulled loose
  ef::Object* endPoss = nullptr;  ///< its y: where a pulled leaf falls to
  bool hasPlayedSound = false;

  void start() override;
  void onPointerDown(const ef::PointerEvent& e) override;
  void onPointerDrag(const ef::PointerEvent& e) override;
  void onPointerUp(const ef::PointerEvent& e) override;
  void fields(ef::FieldVisitor& v) override;

  bool falling() const { return falling_; }

 private:
  bool falling_ = false;
};

}  // namespace everyfix
