// The persistent start-up object. When it is created it records what kind of device this is:
// "AdsStop" = 1 on a device of at most 1024 MB (no rewarded videos at all), "MaxAdStop" = 1 on
// one of at most 2048 MB (heavy effects and the primary video network off). The flags are only
// ever set, never cleared: a value once written stays for the life of the installation.
//
// Every copy writes the flags first; then the first copy becomes `instance` and survives scene
// changes, and any later copy destroys its object at the end of the frame.
#pragma once

#include "engine/component.h"

namespace everyfix {

/// Device-class thresholds, MB of system memory (inclusive).
inline constexpr int kAdsStopMaxMb = 1024;
inline constexpr int kMaxAdStopMaxMb = 2048;

/// Writes the device flags for a device of `systemMemoryMb`; leaves flags already set alone.
void writeDeviceFlags(int systemMemoryMb);

class AdsIds : public ef::Component {
 public:
  EF_COMPONENT(AdsIds)
  /// The live start-up object, or null.
  static AdsIds* instance();

  void awake() override;
  void onDestroy() override;

 private:
  bool duplicate_ = false;
};

}  // namespace everyfix
