// The secondary rewarded-video network. Small devices ("MaxAdStop" 1) use it alone; larger ones
// fall back to it when the primary network has no video ready. Devices with "AdsStop" 1 never
// start it. Its reward runs the callback AdsManager remembers.
//
// The first instance is the live one and survives scene changes; later copies remove themselves.
#pragma once

#include <string>

#include "engine/component.h"
#include "services/ads/rewarded_provider.h"

namespace everyfix {

class AdMob : public ef::Component {
 public:
  EF_COMPONENT(AdMob)

  static AdMob* instance();

  std::string rewardID;       ///< rewarded unit (scene; else the settings)
  std::string test_rewardID;  ///< test unit (scene; else the settings)
  bool isTestIdOn = false;    ///< request the test unit
  bool isreward = false;      ///< a reward was earned (kept for inspection)

  /// False on the smallest devices; otherwise requests a video if none is ready and answers
  /// whether one is ready now.
  bool HasRewardedAvaiable();
  /// Shows the ready video (and reports the ad event); otherwise requests one and shows nothing.
  void ShowRewardAd();
  /// Drops any loaded video and requests a new one.
  void RequesRewardAd();
  /// A new request at once (after a video closed).
  void DelayRequest() { RequesRewardAd(); }

  RewardedProvider* provider() const { return provider_; }
  std::string unitId() const { return isTestIdOn ? test_rewardID : rewardID; }

  void awake() override;
  void start() override;
  void onDestroy() override;
  void fields(ef::FieldVisitor& v) override;

 private:
  void onReward();

  RewardedProvider* provider_ = nullptr;
  bool duplicate_ = false;
};

}  // namespace everyfix
