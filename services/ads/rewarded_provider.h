// What a rewarded-video network must offer the game: start, load, ready, show, and notifications
// for loaded / load failed / shown / display failed / reward / closed / paid.
//
// The two network managers (AdsManager for the primary network, AdMob for the secondary one) each
// drive one provider. On the desktop and in headless runs that is LocalRewardedProvider; tests
// install a factory that hands out scripted providers.
//
// Trap: notifications must arrive on the main thread, inside the frame (a provider that wraps a
// real network hands them to the engine's scheduler first). A notification may come from inside
// a call (show() that fails at once may report the failure before it returns).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace ef {
class Object;
}

namespace everyfix {

enum class AdNetwork { Primary, Secondary };

/// A paid impression. The primary network reports dollars, the secondary one millionths.
struct AdImpression {
  std::string networkName;    ///< the network that filled the video
  std::string adUnitId;
  std::string format = "REWARDED";
  double revenueUsd = 0;      ///< primary network: the amount, US dollars
  int64_t valueMicros = 0;    ///< secondary network: millionths of the currency unit
  std::string currency = "USD";
};

struct RewardedListener {
  std::function<void()> loaded;
  std::function<void(int code, const std::string& message)> loadFailed;
  std::function<void()> shown;
  std::function<void(int code, const std::string& message)> displayFailed;
  std::function<void()> reward;
  std::function<void()> closed;
  std::function<void(const AdImpression&)> paid;
};

class RewardedProvider {
 public:
  virtual ~RewardedProvider() = default;
  /// Starts the network; `started` runs once it takes loads. `pauseWhileShowing` asks the
  /// provider to stop the game (speed 0) while a video covers it.
  virtual void initialize(const std::string& appKey, bool pauseWhileShowing, std::function<void()> started) = 0;
  /// Requests a video for `adUnitId`; loaded or loadFailed follows. Ignored while one is loading.
  virtual void load(const std::string& adUnitId) = 0;
  virtual bool isReady() const = 0;
  /// Shows the ready video: shown, paid, then reward (if watched) and closed; or displayFailed.
  virtual void show() = 0;
  /// Drops a loaded video without showing it.
  virtual void discard() = 0;
  virtual void setMuted(bool /*muted*/) {}

  /// Replaces the listener (the previous one gets nothing more).
  void setListener(RewardedListener l) { listener_ = std::move(l); }

 protected:
  // Each notification runs a copy of its handler, so a handler may replace the listener.
  void notifyLoaded() { call(listener_.loaded); }
  void notifyLoadFailed(int code, const std::string& m) { call(listener_.loadFailed, code, m); }
  void notifyShown() { call(listener_.shown); }
  void notifyDisplayFailed(int code, const std::string& m) { call(listener_.displayFailed, code, m); }
  void notifyReward() { call(listener_.reward); }
  void notifyClosed() { call(listener_.closed); }
  void notifyPaid(const AdImpression& i) { call(listener_.paid, i); }

 private:
  template <class F, class... A>
  static void call(const F& f, const A&... a) {
    if (F copy = f) copy(a...);
  }
  RewardedListener listener_;
};

/// Makes the provider for a network manager whose object is `host`. The result is not owned by
/// the caller and lives at least as long as `host` (the local one sits on a child of it).
using RewardedProviderFactory = std::function<RewardedProvider*(AdNetwork network, ef::Object& host)>;
/// Replaces the factory (tests, another back end); an empty one restores the local provider.
void setRewardedProviderFactory(RewardedProviderFactory f);
RewardedProvider* createRewardedProvider(AdNetwork network, ef::Object& host);

}  // namespace everyfix
