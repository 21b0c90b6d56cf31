// One slice of the vegetable: an interface image with its own canvas, a piece the engine's
// ef::CutPiece moves. Cut (Release), it takes one of the two cut pictures, lifts above the knife
// and the slices still on, and slides in the level's `slideTime` to a random spot between the
// landing marks; when it lands the level checks whether every slice is cut and down.
#pragma once

#include "engine/cut_piece.h"

namespace everyfix {

class Level39_SliceCutting;

class Level39_Slice : public ef::CutPiece {
 public:
  EF_COMPONENT(Level39_Slice)

  Level39_SliceCutting* levelController = nullptr;
  ef::Image* myImage = nullptr;  ///< its picture, found at start
  bool isOk = false;             ///< cut (read-only to others)

  /// Cuts it off: the chop's sound and knock, a cut picture, the slide, then the level's check.
  void Release();

  void awake() override;
  void fields(ef::FieldVisitor& v) override;
};

}  // namespace everyfix
