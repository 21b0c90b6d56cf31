// The axe's blade: a trigger on the swinging part. A collider tagged "wood" entering it is a log
// struck: the strike sounds, the log splits, and the level counts it.
//
// Trap: the chop's clip switches the blade on only for the end of the blow. On the way round it
// sweeps over the neighbouring logs, and after the blow it rests where it struck, where in
// scenario play a fresh log comes back 2 s later: a blade live all the time would split those.
#pragma once

#include "engine/audio.h"
#include "engine/component.h"

namespace everyfix {

class Level19;

class Level19AxeTrigger : public ef::Component {
 public:
  EF_COMPONENT(Level19AxeTrigger)

  Level19* _script = nullptr;
  ef::AudioSource* axeStrikeSound = nullptr;

  void onTriggerEnter(ef::Collider& other) override;
  void fields(ef::FieldVisitor& v) override;
};

}  // namespace everyfix
