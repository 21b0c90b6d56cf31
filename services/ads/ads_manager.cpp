/*
 * Serves the game's rewarded-video offers from the primary network, with AdMob as the fallback.
 * awake schedules LoadAds, which initializes the provider; onStarted then attaches the listener
 * and loads the first video. ShowRewardedAd stores the caller's callback and picks a network, and
 * a reward from either one ends in RunReward. Network calls go through a guard that drops
 * exceptions, so a failed offer simply leaves the callback unrun.
 */
#include "services/ads/ads_manager.h"

#include <exception>

#include "core/pref_keys.h"
#include "core/saved_values.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/services.h"
#include "engine/store.h"
#include "services/ads/ad_revenue.h"
#include "services/ads/admob.h"
#include "services/analytics/analytics_facades.h"
#include "services/analytics/analytics_services.h"

namespace everyfix {

std::string AdsManager::RewardedAdUnitId;

namespace {
ef::Ref<AdsManager>& live() {
  static ef::Ref<AdsManager> r;
  return r;
}
bool maxAdStop() { return saved::getInt(keys::kMaxAdStop, 0) == 1; }

// Runs a network call; whatever it throws is dropped (the offer then grants nothing).
template <class F>
void guarded(F&& f) {
  try {
    f();
  } catch (const std::exception&) {
  } catch (...) {
  }
}
}  // namespace

AdsManager* AdsManager::instance() { return live().get(); }

void AdsManager::Show(Rewarded callback) {
  if (AdsManager* m = instance()) m->ShowRewardedAd(std::move(callback));
}

void AdsManager::awake() {
  if (instance() && instance() != this) {
    // Tells onDestroy that this copy never became the live one.
    duplicate_ = true;
    scene().destroy(gameObject());
    return;
  }
  live() = this;
  object().setPersistent(true);
  const ef::AdNetworkKeys& keys = ef::Services::current().settings->primaryAds;
  if (maxSdkKey.empty()) maxSdkKey = keys.appKey;
  if (RewardedAdUnitId_Android.empty()) RewardedAdUnitId_Android = keys.rewardedUnitId;
  invoke("LoadAds", 0.01f, [this] { LoadAds(); });
}

void AdsManager::onDestroy() {
  if (!duplicate_ && live().get() == this) live() = nullptr;
}

void AdsManager::LoadAds() {
  if (maxAdStop()) return;  // the primary network is never started on this device
  guarded([&] {
    // LoadRewardedAd reads the static id, so it has to be filled before the first load.
    RewardedAdUnitId = RewardedAdUnitId_Android;
    if (!provider_) provider_ = createRewardedProvider(AdNetwork::Primary, object());
    // Network answers can arrive after this component has gone, so each callback tests the Ref
    // first.
    ef::Ref<AdsManager> self = this;
    provider_->initialize(maxSdkKey, /*pauseWhileShowing=*/true, [self] {
      if (self) self->onStarted();
    });
  });
}

void AdsManager::onStarted() {
  ef::Engine::log("MAX SDK Initialized");
  isMaxInitialized = true;
  ef::Ref<AdsManager> self = this;
  RewardedListener l;
  l.loaded = [self] { if (self) self->onLoaded(); };
  l.loadFailed = [self](int code, const std::string& m) { if (self) self->onLoadFailed(code, m); };
  l.displayFailed = [self](int, const std::string&) { if (self) self->onDisplayFailed(); };
  l.closed = [self] { if (self) self->onHidden(); };
  l.reward = [self] { if (self) self->onReward(); };
  l.paid = [self](const AdImpression& i) { if (self) self->onPaid(i); };
  // Attached before the load below, so that its result already has a listener.
  provider_->setListener(std::move(l));
  LoadRewardedAd();
  FirstAnalytics::subscribeToImpressions();
}

void AdsManager::LoadRewardedAd() {
  if (maxAdStop() || !provider_) return;
  guarded([&] {
    ef::Engine::log("Rewarded loading start=>");
    // "Audio" is never written by the game, so videos play with sound.
    if (ef::Prefs::getInt("Audio", 1) == 0) provider_->setMuted(true);
    provider_->load(RewardedAdUnitId);
  });
}

void AdsManager::RequestVideo() {
  if (maxAdStop() || !isMaxInitialized || !provider_) return;
  if (!provider_->isReady()) LoadRewardedAd();
}

bool AdsManager::IsVideoLoaded() const { return isMaxInitialized && provider_ && provider_->isReady(); }

void AdsManager::reportResult(bool ok) {
  if (!Callback) return;
  // Moved out and cleared before the call, so a callback that sets a new `Callback` does not have
  // it wiped afterwards.
  auto cb = std::move(Callback);
  Callback = nullptr;
  guarded([&] { cb(ok); });
}

void AdsManager::onLoaded() {
  ef::Engine::log("RewardedAd Loaded event");
  rewardRequestTime = 0;
}

// From 0, the first three failures raise the counter to 1, 2 and 3 and each schedules a retry; the
// fourth finds 3 and schedules none. A successful load or a reward sets it back to 0.
void AdsManager::onLoadFailed(int, const std::string&) {
  reportResult(false);
  // At most three retries follow a run of failures, 5 s of game time apart.
  if (rewardRequestTime <= 2) {
    ++rewardRequestTime;
    invoke("LoadRewardedAd", 5.0f, [this] { LoadRewardedAd(); });
  }
}

void AdsManager::onDisplayFailed() { reportResult(false); }

// Leaves the reward callback in place, so a reward reported after the close still runs it. The
// next video is loaded straight away.
void AdsManager::onHidden() {
  reportResult(false);
  LoadRewardedAd();
}

void AdsManager::onReward() {
  rewardRequestTime = 0;
  LoadRewardedAd();
  RunReward();
}

void AdsManager::RunReward() {
  // Used up by the reward: a network that reports one reward twice still grants it once.
  Rewarded cb = std::move(_rewarded);
  // A moved-from std::function has no guaranteed state, so it is emptied explicitly. Doing this
  // before the call lets the callback open a new offer whose own callback is kept.
  _rewarded = nullptr;
  if (!cb) return;
  try {
    cb();
  } catch (const std::exception& e) {
    ef::Engine::log(std::string("Rewarded callback failed: ") + e.what());
  } catch (...) {
    ef::Engine::log("Rewarded callback failed");
  }
}

void AdsManager::onPaid(const AdImpression& info) { reportPrimaryRevenue(info, _placementName); }

// Small devices go straight to AdMob. Elsewhere nothing is shown until the primary network has
// started; after that, a missing primary video is requested for a later offer while AdMob is tried
// for this one.
void AdsManager::ShowRewardedAd(Rewarded callback) {
  _rewarded = std::move(callback);  // remembered first, on every device
  guarded([&] {
    if (maxAdStop()) {
      if (AdMob* a = AdMob::instance()) a->ShowRewardAd();
      return;
    }
    if (!isMaxInitialized || !provider_) return;
    if (!provider_->isReady()) {
      LoadRewardedAd();
      if (AdMob* a = AdMob::instance()) a->ShowRewardAd();
      return;
    }
    provider_->show();
    // Comes after show(), so a call that throws is not counted as a shown video.
    GA_Aanalytics::GA_RewardedEventMAX();
  });
}

// The callbacks, the provider and the duplicate flag are run-time state and are not visited.
void AdsManager::fields(ef::FieldVisitor& v) {
  v.field("maxSdkKey", maxSdkKey);
  v.field("RewardedAdUnitId_Android", RewardedAdUnitId_Android);
  v.field("isMaxInitialized", isMaxInitialized);
  v.field("rewardRequestTime", rewardRequestTime);
  v.field("_placementName", _placementName);
}

EF_REGISTER_COMPONENT(AdsManager);

}  // namespace everyfix
