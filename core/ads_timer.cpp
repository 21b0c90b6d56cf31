#include "core/ads_timer.h"

#include "engine/fields.h"
#include "engine/time.h"

namespace everyfix {

AdsTimer* AdsTimer::instance = nullptr;

void AdsTimer::awake() {
  if (instance && instance != this) {
    // A later copy: it goes at the end of this frame and does nothing meanwhile.
    duplicate_ = true;
    scene().destroy(gameObject());
    return;
  }
  instance = this;
  object().setPersistent(true);
}

void AdsTimer::update() {
  if (duplicate_ || canShowAd) return;
  time += ef::Time::deltaTime();
  if (timeLeft <= time) canShowAd = true;
}

void AdsTimer::ResetTimer() {
  time = 0;
  canShowAd = false;
}

void AdsTimer::onDestroy() {
  if (instance == this) instance = nullptr;
}

void AdsTimer::fields(ef::FieldVisitor& v) {
  v.field("timeLeft", timeLeft);
  v.field("time", time);
  v.field("canShowAd", canShowAd);
}

EF_REGISTER_COMPONENT(AdsTimer);

}  // namespace everyfix
