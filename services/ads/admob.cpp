/*
 * Runs the secondary rewarded-video network as one persistent component. Once the provider has
 * initialized, a video is requested, and further requests follow a close, a reward or a query that
 * finds none ready. An earned reward goes to AdsManager, which holds the callback to run.
 */
#include "services/ads/admob.h"

#include <exception>

#include "core/pref_keys.h"
#include "core/saved_values.h"
#include "engine/fields.h"
#include "engine/services.h"
#include "engine/store.h"
#include "services/ads/ad_revenue.h"
#include "services/ads/ads_manager.h"
#include "services/analytics/analytics_facades.h"

namespace everyfix {

namespace {
ef::Ref<AdMob>& live() {
  static ef::Ref<AdMob> r;
  return r;
}
bool adsStop() { return saved::getInt(keys::kAdsStop, 0) == 1; }

template <class F>
void guarded(F&& f) {
  try {
    f();
  } catch (...) {
  }
}
}  // namespace

AdMob* AdMob::instance() { return live().get(); }

void AdMob::awake() {
  if (instance() && instance() != this) {
    // Makes start() skip the network for this copy and onDestroy() leave the live reference alone.
    duplicate_ = true;
    destroy();
    return;
  }
  live() = this;
  object().setPersistent(true);
  // Unit ids set in the scene win; the settings fill in only the empty ones.
  const ef::AdNetworkKeys& keys = ef::Services::current().settings->secondaryAds;
  if (rewardID.empty()) rewardID = keys.rewardedUnitId;
  if (test_rewardID.empty()) test_rewardID = keys.testRewardedUnitId;
}

void AdMob::start() {
  if (duplicate_ || adsStop()) return;
  guarded([&] {
    provider_ = createRewardedProvider(AdNetwork::Secondary, object());
    // The callbacks test this Ref because the network may answer after the component has gone.
    ef::Ref<AdMob> self = this;
    RewardedListener l;
    l.paid = [self](const AdImpression& v) { if (self) reportSecondaryRevenue(v, self->unitId()); };
    l.closed = [self] { if (self) self->DelayRequest(); };
    l.reward = [self] { if (self) self->onReward(); };
    // The listener is in place before initialization, whose completion sends the first request.
    provider_->setListener(std::move(l));
    // The application is paused while a video covers it.
    provider_->initialize(ef::Services::current().settings->secondaryAds.appKey, /*pauseWhileShowing=*/true, [self] {
      if (self) self->RequesRewardAd();
    });
  });
}

void AdMob::onDestroy() {
  if (!duplicate_ && live().get() == this) live() = nullptr;
}

void AdMob::RequesRewardAd() {
  if (adsStop() || !provider_) return;
  guarded([&] {
    provider_->discard();
    provider_->load(unitId());
  });
}

bool AdMob::HasRewardedAvaiable() {
  if (adsStop() || !provider_) return false;
  // A request made here may not finish at once, so readiness is read again and the answer can
  // still be false.
  if (!provider_->isReady()) RequesRewardAd();
  return provider_->isReady();
}

void AdMob::ShowRewardAd() {
  if (adsStop() || !provider_) return;
  guarded([&] {
    if (provider_->isReady()) {
      provider_->show();
      GA_Aanalytics::GA_RewardedEventADMOB();
    } else {
      RequesRewardAd();
    }
  });
}

// The reward is granted first; the next video is requested 0.3 s later.
void AdMob::onReward() {
  isreward = true;
  if (AdsManager* m = AdsManager::instance()) m->RunReward();
  invoke("RequesRewardAd", 0.3f, [this] { RequesRewardAd(); });
}

void AdMob::fields(ef::FieldVisitor& v) {
  v.field("rewardID", rewardID);
  v.field("test_rewardID", test_rewardID);
  v.field("isTestIdOn", isTestIdOn);
  v.field("isreward", isreward);
}

EF_REGISTER_COMPONENT(AdMob);

}  // namespace everyfix
