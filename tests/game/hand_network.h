// A rewarded-video network for tests: it starts and fills at once, and the test decides how each
// video ends (watched to its end, or closed early).
#pragma once

#include <functional>
#include <string>

#include "services/ads/rewarded_provider.h"

namespace everyfix::testing {

struct HandNetwork : RewardedProvider {
  bool ready = false;
  int shows = 0;
  void initialize(const std::string&, bool, std::function<void()> started) override { started(); }
  void load(const std::string&) override {
    ready = true;
    notifyLoaded();
  }
  bool isReady() const override { return ready; }
  void show() override { ++shows; }
  void discard() override { ready = false; }
  void watched() {
    ready = false;
    notifyShown();
    notifyReward();
    notifyClosed();
  }
  void closedEarly() {
    ready = false;
    notifyShown();
    notifyClosed();
  }
};

}  // namespace everyfix::testing
