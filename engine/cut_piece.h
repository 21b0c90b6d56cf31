// A piece cut off something whole (a slice off a vegetable, a strip off a sheet, a chunk off a
// log): once cut it shows its cut picture, is lifted above what is still whole, travels in a
// straight line to where it will rest, and is at rest from then on. A level's own piece derives
// from it and decides the picture, the order and the place; the row's owner asks `allLanded`.
//
//   if (piece->cutTo(spot, 0.5, cutPicture, order)) playSound(chop);
//   piece->Landed.subscribe([this] { if (ef::CutPiece::allLanded(pieces)) win(); });
//
// The picture is the object's Image (an interface element) or its SpriteRenderer; the order is
// that of its own Canvas (an interface element drawn with overrideSorting) or of its sprite.
//
// Traps:
//  - A piece is cut once: a second cutTo does nothing and returns false.
//  - "Cut" is not "done": quick cuts leave earlier pieces still travelling when the last one is
//    cut. A row is finished when every piece has landed (allLanded), not when every piece is cut.
//  - The move is a tween on the object: it runs on while the object is hidden and dies with it.
#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/render.h"

namespace ef {

class CutPiece : public Component {
 public:
  EF_COMPONENT(CutPiece)

  /// Cuts it: the picture (kept when null), the drawing order, then a straight move to the world
  /// point `to` over `seconds` (linear), after which it is at rest and `Landed` is raised. False,
  /// and nothing done, when it was cut already.
  bool cutTo(Vec2 to, double seconds, const SpriteHandle& picture, int order);
  bool isCut() const { return cut_; }
  /// Cut and at rest where it travelled to.
  bool landed() const { return landed_; }

  /// Shows `picture` on its Image or SpriteRenderer (null is ignored).
  void setPicture(const SpriteHandle& picture);
  /// The drawing order of its own Canvas, else of its SpriteRenderer (0 with neither).
  int drawOrder() const;
  void setDrawOrder(int order);

  /// Raised once, when the piece comes to rest.
  Event<> Landed;

  /// True when the list is not empty and every piece in it is cut and has landed (a null entry
  /// never has).
  template <class Piece>
  static bool allLanded(const std::vector<Piece*>& pieces) {
    if (pieces.empty()) return false;
    for (const Piece* p : pieces)
      if (!p || !p->landed()) return false;
    return true;
  }

 private:
  bool cut_ = false;
  bool landed_ = false;
};

}  // namespace ef
