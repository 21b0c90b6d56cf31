// One slice of the vegetable: an interface image with its own canvas, a piece the engine's
// ef::CutPiece moves. Cut (Release), it shows one of the two cut pictures, lifts above the knife
// and the slices still on, and flies in the level's `slideTime` to its own rest spot (the level's
// `target` entry at its place in the cutting order); when it arrives the level checks for the win.
#pragma once

#include "engine/cut_piece.h"

namespace everyfix {

class Level49_SliceCutting;

class Level49_Slice : public ef::CutPiece {
 public:
  EF_COMPONENT(Level49_Slice)

  Level49_SliceCutting* levelController = nullptr;
  ef::Image* myImage = nullptr;  ///< its picture, found at start
  bool isOk = false;             ///< cut

  /// Cuts it off: the cut's sound and knock, a cut picture, the flight; the count moves on.
  void Release();

  void awake() override;
  void fields(ef::FieldVisitor& v) override;
};

}  // namespace everyfix
