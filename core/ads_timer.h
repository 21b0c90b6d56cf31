// The restart-pacing timer. While its flag `canShowAd` is down, game time accumulates; once the
// period `timeLeft` has run out the flag goes up and stays up until ResetTimer(). Restarts and
// moves to the next level go through the 3 s loading panel while the flag is up. One persistent
// object: a second copy destroys itself at once. Pausing the game (speed 0) stops it.
#pragma once

#include "engine/component.h"

namespace everyfix {

class AdsTimer : public ef::Component {
 public:
  EF_COMPONENT(AdsTimer)
  static AdsTimer* instance;

  float timeLeft = 25;  ///< pacing period, seconds (the remote value "adtimer" replaces it)
  float time = 0;       ///< accumulated since the last restart
  bool canShowAd = false;

  void ResetTimer();
  /// The flag of the live timer (false when there is none).
  static bool CanShowAd() { return instance && instance->canShowAd; }

  void awake() override;
  void update() override;
  void onDestroy() override;
  void fields(ef::FieldVisitor& v) override;

 private:
  bool duplicate_ = false;
};

}  // namespace everyfix
