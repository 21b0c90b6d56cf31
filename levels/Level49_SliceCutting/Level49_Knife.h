// The long knife: an interface element with its own canvas that never moves sideways (x of
// `actualStartPosX`). The engine's stroke (ef::StrokeDrag: placement, y only) holds it in the
// current slice's stroke, between that slice's bottom (`TargetPoint`, from `allTargets`) and its
// top (`startPos`, from `allStartPos`). Reaching the bottom armed (`isNext`) cuts the slice;
// lifted back to the top (`ResetPoint`) it is armed again, and the stroke moves on to the next
// slice's ends. Let go, it jumps to the top of the current slice's stroke, armed.
//
// While held it buzzes (looping `rigid`) and the sawing is heard, until the cut or the release.
//
// A cut counts at the stroke's bottom as the band gives it, so a finger pulled past the bottom
// cuts exactly as one that stops on it; the rearm compares with the band's top the same way.
//
// Traps:
//  - No press is taken after the win, while it is held, or once every slice is cut.
//  - `screenPoint` is kept for the scene data's sake: the pointer's world position already has
//    the depth the 2D camera needs.
#pragma once

#include <vector>

#include "engine/stroke_drag.h"

namespace everyfix {

class Level49_SliceCutting;

class Level49_Knife : public ef::StrokeDrag {
 public:
  EF_COMPONENT(Level49_Knife)

  Level49_Knife();

  Level49_SliceCutting* levelController = nullptr;
  ef::Vec2 screenPoint{};
  bool isDrag = false;
  ef::Vec2 startPos{};                 ///< the current stroke's top (world), at the knife's x
  ef::Object* TargetPoint = nullptr;   ///< the current stroke's bottom
  ef::Object* ResetPoint = nullptr;    ///< the height that arms the next stroke
  std::vector<ef::Object*> allTargets;   ///< per slice: the bottom of its stroke
  std::vector<ef::Object*> allStartPos;  ///< per slice: the top of its stroke
  ef::Vec2 actualStartPosX{};           ///< the knife's position at start; its x is the knife's x

  void start() override;
  void onPointerDown(const ef::PointerEvent& e) override;
  void onPointerDrag(const ef::PointerEvent& e) override;
  void onPointerUp(const ef::PointerEvent& e) override;
  bool handlesPointer() const override { return true; }
  void fields(ef::FieldVisitor& v) override;

 private:
  /// Takes the stroke of the slice at the level's cutting order: its ends, the band, startPos.
  void takeStroke();
  void stopSawing();
  bool won() const;
};

}  // namespace everyfix
