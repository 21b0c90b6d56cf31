// What the desktop provider's video looks like: a screen-space canvas above everything, with a
// short clip made of the interface art (cards sliding by behind a window, a bobbing coin), a
// progress bar, a countdown and a close button. The backdrop takes every press, so nothing under
// the video can be touched while it shows.
//
// The game is paused while it shows, so the clip runs on unscaled time.
#pragma once

#include <memory>

#include "services/ads/local_rewarded.h"

namespace everyfix {

/// The overlay the local provider shows by default.
std::unique_ptr<VideoOverlay> makeVideoOverlay(LocalRewardedProvider& provider);

/// The canvas's sorting order: above every game canvas.
inline constexpr int kVideoOverlaySortingOrder = 30000;
/// Name of the overlay's root object while a video shows (the test driver taps "RewardedVideo/Close").
inline constexpr const char* kVideoOverlayName = "RewardedVideo";

}  // namespace everyfix
