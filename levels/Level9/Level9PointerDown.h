// On the lid's moving point (the corner being turned): the lid's rustle sounds while the corner
// moves and stops in the first frame it holds still.
//
// "Moving" compares the point's world position with the last frame's against `moveEpsilon`
// (world units): a turn that settles by itself creeps towards its end, and those last tiny steps
// are silence.
#pragma once

#include "engine/audio.h"
#include "engine/component.h"

namespace everyfix {

class Level;

class Level9PointerDown : public ef::Component {
 public:
  EF_COMPONENT(Level9PointerDown)
  ef::AudioSource* coverSound = nullptr;  ///< looping rustle
  ef::Object* prevPos = nullptr;          ///< scene data only; nothing reads it
  float moveEpsilon = 1e-4f;

  void start() override;
  void update() override;
  void fields(ef::FieldVisitor& v) override;

 private:
  Level* level_ = nullptr;
  ef::Vec2 last_{};
};

}  // namespace everyfix
