#include "presentation/vibration.h"

#include "core/pref_keys.h"
#include "core/saved_values.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/haptics.h"
#include "engine/store.h"
#include "presentation/vibration_log.h"

namespace everyfix {

MyVibrator* MyVibrator::instance = nullptr;

const char* vibrationName(VibrationType::vibType t) {
  switch (t) {
    case VibrationType::rigid: return "rigid";
    case VibrationType::success: return "success";
    case VibrationType::selection: return "selection";
    case VibrationType::failure: return "failure";
    case VibrationType::warning: return "warning";
  }
  return "rigid";
}

namespace {

// The phone has no "rigid" pattern of its own; a firm knock reads as the warning one.
ef::HapticType patternFor(VibrationType::vibType t) {
  switch (t) {
    case VibrationType::success: return ef::HapticType::Success;
    case VibrationType::selection: return ef::HapticType::Selection;
    case VibrationType::failure: return ef::HapticType::Failure;
    case VibrationType::rigid:
    case VibrationType::warning: break;
  }
  return ef::HapticType::Warning;
}

bool vibrationsOn() { return saved::getInt(keys::kVibrations, 0) == 0; }

}  // namespace

void MyVibrator::awake() {
  if (instance && instance != this) {
    scene().destroy(gameObject());
    return;
  }
  instance = this;
}

void MyVibrator::onDestroy() {
  if (instance == this) instance = nullptr;
}

// One pulse per turn round the loop. Type and looping are read after each wait, so a later call
// steers every loop already running, and StopVibration ends them after their next pulse.
ef::Sequence MyVibrator::pulses() {
  do {
    co_await ef::wait(gapTime);
    if (!vibrationsOn()) co_return;
    if (auto* h = ef::Engine::current().system<ef::Haptics>()) h->play(patternFor(curVibType));
  } while (isVibContinued);
}

void MyVibrator::Vibrate(VibrationType::vibType type, bool isLoop) {
  VibrationLog::record(type);
  curVibType = type;
  isVibContinued = isLoop;
  startSequence(pulses());
}

void MyVibrator::StopVibration() { isVibContinued = false; }

void MyVibrator::Play(VibrationType::vibType type, bool isLoop) {
  if (instance && instance->isActiveAndEnabled()) instance->Vibrate(type, isLoop);
}

void MyVibrator::Stop() {
  if (instance) instance->StopVibration();
}

void MyVibrator::fields(ef::FieldVisitor& v) {
  v.field("curVibType", curVibType, {"rigid", "success", "selection", "failure", "warning"});
  v.field("gapTime", gapTime);
  v.field("isVibContinued", isVibContinued);
}

EF_REGISTER_COMPONENT(MyVibrator);

}  // namespace everyfix
