// The rewarded-video service: every reward offer of the game calls AdsManager::ShowRewardedAd.
//
// The service drives the primary (mediation) network itself and the secondary network through
// AdMob. Device classes come from the start-up flags in the preference store:
//   more than 2048 MB   both networks, the primary preferred;
//   "MaxAdStop" 1       (at most 2048 MB) the secondary network only;
//   "AdsStop" 1         (at most 1024 MB) no video at all, every offer does nothing.
//
// One callback is remembered at a time: a new request replaces it, and the reward of either
// network runs it once (it is used up by that reward). A video closed early grants nothing.
// Errors of the networks are swallowed: an offer that cannot be served simply grants nothing.
//
// One persistent object: a second copy destroys itself.
#pragma once

#include <functional>
#include <string>

#include "engine/component.h"
#include "services/ads/rewarded_provider.h"

namespace everyfix {

class AdsManager : public ef::Component {
 public:
  EF_COMPONENT(AdsManager)
  /// The reward callback: no arguments, no result.
  using Rewarded = std::function<void()>;

  /// The live service, or null.
  static AdsManager* instance();
  /// The rewarded unit taken from the scene at start.
  static std::string RewardedAdUnitId;

  std::string maxSdkKey;                 ///< application key (scene; else the settings)
  std::string RewardedAdUnitId_Android;  ///< rewarded unit (scene; else the settings)
  bool isMaxInitialized = false;
  int rewardRequestTime = 0;             ///< consecutive failed loads of the primary video
  std::string _placementName;            ///< placement reported with the revenue
  /// Optional result notification: false when a video fails to load, to show, or is closed;
  /// cleared after each call. Nothing in the game sets it.
  std::function<void(bool)> Callback;

  /// Shows a rewarded video and runs `callback` once the reward is earned (see the header).
  void ShowRewardedAd(Rewarded callback);
  /// Through the live instance; nothing when there is none.
  static void Show(Rewarded callback);
  /// The primary network has started and its video is ready.
  bool IsVideoLoaded() const;
  /// Loads the primary video if it is not ready (nothing on small devices or before the start).
  void RequestVideo();
  /// Runs the remembered callback for a reward of either network, and uses it up.
  void RunReward();

  /// Loaded primary video request (also called by name after a delay).
  void LoadRewardedAd();
  void LoadAds();

  RewardedProvider* provider() const { return provider_; }
  bool hasCallback() const { return static_cast<bool>(_rewarded); }

  void awake() override;
  void onDestroy() override;
  void fields(ef::FieldVisitor& v) override;

 private:
  void onStarted();
  void onLoaded();
  void onLoadFailed(int code, const std::string& message);
  void onDisplayFailed();
  void onHidden();
  void onReward();
  void onPaid(const AdImpression& info);
  void reportResult(bool ok);

  Rewarded _rewarded;
  RewardedProvider* provider_ = nullptr;
  bool duplicate_ = false;
};

}  // namespace everyfix
