// The axe. Every frame it looks for a tap on the level (the primary pointer going down this
// frame, on the level and not on the interface over it, the game running): then one of its swing
// sounds plays, its grip jumps to the finger plus `offset`, and the chop starts again from its
// first frame (the animator of its child 0, enabled and rebound).
//
// The drag fields are the family's names as the game's data carries them; the axe is never
// dragged, so only `is_dragable` (taps are taken while it is set) and `offset` are read.
#pragma once

#include <vector>

#include "engine/audio.h"
#include "engine/component.h"

namespace everyfix {

class Level19Axe : public ef::Component {
 public:
  EF_COMPONENT(Level19Axe)

  bool is_dragable = true;           ///< taps swing the axe while set
  bool is_allowed_to_return = true;  ///< not used
  float DragSpeed = 0.1f;            ///< not used
  bool isPointerDown = false;        ///< not used
  ef::Vec2 offset{};                 ///< where the grip goes relative to the tap, world units
  ef::Vec2 screenPoint{};            ///< not used (the pointer's depth is always 0)
  ef::Vec2 old_position{}, old_scale{}, offsetToBeAdded{};  ///< not used
  std::vector<ef::AudioSource*> axeMovementSound;  ///< at least two; one of the first two per swing

  /// Swings at the world point: the grip there plus `offset`, the chop from its start.
  void swingAt(ef::Vec2 world);

  void start() override;
  void update() override;
  void fields(ef::FieldVisitor& v) override;

 private:
  ef::Object* level_ = nullptr;  // the level's root: taps are the level's when they land on it
};

}  // namespace everyfix
