// The match: the drag idiom (it closes a tenth of the gap to the finger each frame and jumps back
// to its place on release). `flame` grows when the match catches fire and shrinks when it burns
// out; `sparkPar` throws sparks at every strike.
#pragma once

#include "engine/drag.h"
#include "engine/particles.h"

namespace everyfix {

class Level14MatchStick : public ef::Draggable {
 public:
  EF_COMPONENT(Level14MatchStick)
  ef::Object* flame = nullptr;            ///< starts at zero size
  ef::ParticleSystem* sparkPar = nullptr;
  ef::Vec2 screenPoint{};                 ///< where the press was, reference pixels

  void onPointerDown(const ef::PointerEvent& e) override;
  void fields(ef::FieldVisitor& v) override;
};

}  // namespace everyfix
