// On the lid's moving point (the corner being turned): the lid's rustle sounds while the corner
// moves and stops in the first frame it holds still.
//
// "Moving" is the engine's move watch (1e-4 world units a frame): a turn that settles by itself
// creeps towards its end, and those last tiny steps are silence.
#pragma once

#include "engine/audio.h"
#include "engine/component.h"
#include "engine/move_watch.h"

namespace everyfix {

class Level;

class Level9PointerDown : public ef::Component {
 public:
  EF_COMPONENT(Level9PointerDown)
  ef::AudioSource* coverSound = nullptr;  ///< looping rustle
  ef::Object* prevPos = nullptr;          ///< scene data only; nothing reads it

  void start() override;
  void update() override;
  void fields(ef::FieldVisitor& v) override;

 private:
  Level* level_ = nullptr;
  ef::MoveWatch watch_;
};

}  // namespace everyfix
