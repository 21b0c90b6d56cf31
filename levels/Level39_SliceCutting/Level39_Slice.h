// One slice of the vegetable: an interface image with its own canvas. Cut (Release), it takes one
// of the two cut pictures, lifts above the knife and the slices still on, and slides in the
// level's `slideTime` to a random spot between the landing marks; when it lands the level checks
// whether every slice is cut and down (`landed`): quick chops cut the last slice before the
// earlier ones land, and the level must not clear while the last one is still sliding.
#pragma once

#include "engine/component.h"
#include "engine/render.h"

namespace everyfix {

class Level39_SliceCutting;

class Level39_Slice : public ef::Component {
 public:
  EF_COMPONENT(Level39_Slice)

  Level39_SliceCutting* levelController = nullptr;
  ef::Image* myImage = nullptr;  ///< its picture, found at start
  bool isOk = false;             ///< cut (read-only to others)

  /// Cut and at rest where it slid to.
  bool landed() const { return landed_; }

  /// Cuts it off: the chop's sound and knock, a cut picture, the slide, then the level's check.
  void Release();
  /// Shows `picture` (the design's slice before it is cut).
  void setPicture(const ef::SpriteHandle& picture);

  void awake() override;
  void fields(ef::FieldVisitor& v) override;

 private:
  bool landed_ = false;
};

}  // namespace everyfix
