// The mower's cutter, a trigger at its front: every blade (tag "grass") it touches is cut once
// (its collider goes off), thrown, heard (one of two snips) and felt (a short rigid buzz), and
// counted by the level.
#pragma once

#include <vector>

#include "engine/audio.h"
#include "engine/component.h"
#include "engine/physics.h"

namespace everyfix {

class Level16;

class Level16HarvestTrigger : public ef::Component {
 public:
  EF_COMPONENT(Level16HarvestTrigger)
  Level16* _script = nullptr;
  std::vector<ef::AudioSource*> leaveCutSound;  ///< the first two are picked at random

  void onTriggerEnter(ef::Collider& other) override;
  void fields(ef::FieldVisitor& v) override;
};

}  // namespace everyfix
