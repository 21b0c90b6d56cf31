// The knife: an interface element with its own canvas, dragged straight up and down between the
// board (`TargetPoint`) and its raised place (`startPos`, kept at start) by the engine's stroke
// (ef::StrokeDrag: placement, y only, that band). Each chop that reaches the board while armed
// (`isNext`) cuts the next slice; lifted to `ResetPoint`, or let go, it is armed again. Let go,
// it jumps back up to `startPos`.
//
// A chop counts at the board's own height as the band gives it, so a finger pulled past the
// board cuts exactly as one that stops on it.
//
// Traps:
//  - `DragSpeed` stays 1 (placement): the knife sits under the finger, and a chop is seen where it
//    counts.
//  - No press is taken after the win or while the knife is held.
#pragma once

#include "engine/stroke_drag.h"

namespace everyfix {

class Level39_SliceCutting;

class Level39_Knife : public ef::StrokeDrag {
 public:
  EF_COMPONENT(Level39_Knife)

  Level39_Knife();

  Level39_SliceCutting* levelController = nullptr;
  bool isDrag = false;
  ef::Vec2 startPos{};                ///< its raised place (world), kept at start
  ef::Object* TargetPoint = nullptr;  ///< the board: the lowest point of a chop
  ef::Object* ResetPoint = nullptr;   ///< lift it this high before the next chop counts

  void start() override;
  void onPointerDown(const ef::PointerEvent& e) override;
  void onPointerDrag(const ef::PointerEvent& e) override;
  void onPointerUp(const ef::PointerEvent& e) override;
  bool handlesPointer() const override { return true; }
  void fields(ef::FieldVisitor& v) override;

 private:
  bool won() const;
};

}  // namespace everyfix
