/*
 * Records the device class in the preferences on awake, then keeps one object alive across scenes
 * through a shared reference that awake fills and onDestroy empties.
 */
#include "core/ads_ids.h"

#include "core/pref_keys.h"
#include "engine/services.h"
#include "engine/store.h"

namespace everyfix {

namespace {
ef::Ref<AdsIds>& live() {
  static ef::Ref<AdsIds> r;
  return r;
}
}  // namespace

// A 1500 MB device gets only the second flag, a 1024 MB one gets both in one transaction.
void writeDeviceFlags(int mb) {
  ef::Prefs::Transaction saving;
  if (mb <= kAdsStopMaxMb) ef::Prefs::setInt(keys::kAdsStop, 1);
  if (mb <= kMaxAdStopMaxMb) ef::Prefs::setInt(keys::kMaxAdStop, 1);
}

AdsIds* AdsIds::instance() { return live().get(); }

void AdsIds::awake() {
  writeDeviceFlags(ef::Services::current().memory->systemMemoryMb());
  if (AdsIds* first = live().get(); first && first != this) {
    duplicate_ = true;
    scene().destroy(&object());
    return;
  }
  live() = this;
  // Only a root survives scene loads: lift the object to the top first.
  if (object().parent()) object().setParent(nullptr, true);
  object().setPersistent(true);
}

void AdsIds::onDestroy() {
  // The end of a duplicate must leave the survivor's reference in place.
  if (!duplicate_ && live().get() == this) live() = nullptr;
}

EF_REGISTER_COMPONENT(AdsIds);

}  // namespace everyfix
