// The opener over the belt. A tap on the level (not on the interface over it, the game running)
// strikes it down: the raised picture gives way to the struck one and its trigger is on for
// `strikeTime` (0.1 s); taps meanwhile are ignored. A closed bottle entering the trigger is opened
// and counted; in the main sequence the tenth clears the level, after which the opener takes no
// more taps (a strike still under way when the level clears does not give input back).
//
// Trap: a strike switched on over a bottle already under it opens it too: the trigger's enter
// comes on the step after it is enabled.
#pragma once

#include <vector>

#include "engine/audio.h"
#include "engine/component.h"
#include "engine/sequence.h"

namespace everyfix {

class Level24;

class Level24Opener : public ef::Component {
 public:
  EF_COMPONENT(Level24Opener)

  Level24* _Script = nullptr;
  ef::Object* upperPart = nullptr;  ///< the opener raised (shown at rest)
  ef::Object* lowerPart = nullptr;  ///< the opener struck down
  ef::Object* targetObj = nullptr;  ///< the bottle last touched
  int counter = 0;                  ///< bottles opened
  bool canTakeInput = true;
  std::vector<ef::AudioSource*> bottleOpenSound;  ///< two; one at random per bottle
  ef::AudioSource* gasSound = nullptr;
  bool levelCleared = false;        ///< the completion was reported
  int bottlesToClear = 10;          ///< main sequence: the opened bottle that clears the level
  float strikeTime = 0.1f;          ///< seconds the opener stays down

  /// Strikes now (when input is taken).
  void Strike();

  void start() override;
  void update() override;
  void onTriggerEnter(ef::Collider& other) override;
  void fields(ef::FieldVisitor& v) override;

 private:
  ef::Sequence strike();
  void setStruck(bool down);
  ef::Object* level_ = nullptr;
};

}  // namespace everyfix
