// One ball: a dynamic circle dragged through the physics (the drag family's Velocity drag: held
// weightless and still, closing `ballSpeed` of the gap to the finger a frame, stopped by what is
// solid). Release does nothing more: it falls and rolls from where it was let go.
//
// Counting. The jars carry triggers tagged "GreenJar" and "RedJar". Entering either plays the drop
// sound. In its own colour's jar (`ballID` 1 green, 2 red) a ball counts once, from its first
// physics step inside (the step it enters), and `colCount` counts its steps there; leaving takes
// it off the count again, but only when it had been counted, so a count never drops for a ball
// that was never added (a ball that grazes the mouth and leaves before a stay).
//
// Traps:
//  - The win test runs here every frame (any ball may find the win first); the level latches it.
#pragma once

#include <string>

#include "engine/drag.h"
#include "engine/physics.h"

namespace everyfix {

class Level54;

class Level54Balls : public ef::Draggable {
 public:
  EF_COMPONENT(Level54Balls)
  static constexpr int kGreen = 1, kRed = 2;

  Level54* _script = nullptr;
  ef::Rigidbody* rb = nullptr;
  int ballID = kGreen;  ///< 1 green, 2 red
  int colCount = 0;     ///< physics steps spent inside its own jar since it entered

  /// True while this ball is counted in its jar.
  bool counted() const { return colCount > 0; }
  /// The tag of the jar this ball belongs in.
  std::string ownJarTag() const { return ballID == kRed ? "RedJar" : "GreenJar"; }
  /// Ends a hold at once (the win): the ball falls from where it is.
  void letGo();

  void start() override;
  void update() override;
  void onPointerDown(const ef::PointerEvent& e) override;
  void onPointerDrag(const ef::PointerEvent& e) override;
  void onTriggerEnter(ef::Collider& other) override;
  void onTriggerStay(ef::Collider& other) override;
  void onTriggerExit(ef::Collider& other) override;
  void fields(ef::FieldVisitor& v) override;

 private:
  bool mayDrag() const;
  bool isOwnJar(const ef::Collider& c) const;
  void stayInOwnJar();
  int* ownCount() const;
};

}  // namespace everyfix
