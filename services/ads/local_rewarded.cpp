/*
 * Simulates a rewarded-video network with timed sequences and a few state flags. A load turns
 * loading_ into ready_, and show() spends ready_ and starts either a delayed failure or the
 * playing sequence. The sequence's own end and a tap on the close button meet in finish(), which
 * reports closed once per video. Forced results and the overlay factory are statics shared by all
 * local providers; what is not forced is rolled against the settings.
 */
#include "services/ads/local_rewarded.h"

#include <cmath>

#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/services.h"
#include "services/ads/video_overlay.h"

namespace everyfix {

namespace {

// Built at first use, so a setter called while other globals are still being initialized finds a
// live object. The value stays until a show or load consumes it.
std::optional<VideoOutcome>& forcedOutcome() {
  static std::optional<VideoOutcome> o;
  return o;
}
std::optional<bool>& forcedFill() {
  static std::optional<bool> f;
  return f;
}
LocalRewardedProvider::OverlayFactory& overlayFactory() {
  static LocalRewardedProvider::OverlayFactory f = makeVideoOverlay;
  return f;
}
const ef::LocalRewardedNumbers& numbers() { return ef::Services::current().settings->localRewarded; }
ef::Clock& clock() { return ef::Engine::current().clock(); }

// No-fill and not-ready codes, as ad networks commonly number them.
constexpr int kNoFill = 204;
constexpr int kNotReady = -24;
constexpr int kShowFailed = -23;

}  // namespace

std::optional<VideoOutcome> parseVideoOutcome(const std::string& word) {
  if (word == "watch") return VideoOutcome::Watch;
  if (word == "close") return VideoOutcome::Close;
  if (word == "fail") return VideoOutcome::Fail;
  return std::nullopt;
}

void LocalRewardedProvider::forceNextOutcome(VideoOutcome o) { forcedOutcome() = o; }
void LocalRewardedProvider::forceNextFill(bool fills) { forcedFill() = fills; }
void LocalRewardedProvider::clearForced() {
  forcedOutcome().reset();
  forcedFill().reset();
}
void LocalRewardedProvider::setOverlayFactory(OverlayFactory f) { overlayFactory() = std::move(f); }

void LocalRewardedProvider::initialize(const std::string& /*appKey*/, bool pauseWhileShowing,
                                       std::function<void()> started) {
  pauseWhileShowing_ = pauseWhileShowing;
  startSequence(starting(std::move(started)));
}

// The callback is taken by value because the sequence outlives the call that started it; a
// reference could dangle after the wait.
ef::Sequence LocalRewardedProvider::starting(std::function<void()> started) {
  co_await ef::waitRealtime(startSeconds);
  started_ = true;
  if (started) started();
}

void LocalRewardedProvider::load(const std::string& adUnitId) {
  // A request is dropped in each of these states, so adUnitId_ keeps naming the video that
  // impression() will report.
  if (loading_ || ready_ || showing_) return;
  adUnitId_ = adUnitId;
  loading_ = true;
  load_ = startSequence(loadingVideo());
}

ef::Sequence LocalRewardedProvider::loadingVideo() {
  co_await ef::waitRealtime(numbers().loadSeconds);
  // Cleared before the notifications, so a handler that calls load() again after a failed load is
  // not turned away.
  loading_ = false;
  bool fills;
  if (forcedFill()) {
    fills = *forcedFill();
    forcedFill().reset();
  } else {
    // With a fill rate of 0.9, a roll of 0.35 brings a video and a roll of 0.95 does not.
    fills = ef::Engine::current().random().value() < numbers().fillRate;
  }
  if (fills) {
    ready_ = true;
    notifyLoaded();
  } else {
    notifyLoadFailed(kNoFill, "No fill");
  }
}

void LocalRewardedProvider::discard() {
  // The pending sequence is stopped first, otherwise it would set ready_ after the reset. A video
  // already on screen plays on, since play_ and showing_ are left alone.
  load_.stop();
  loading_ = false;
  ready_ = false;
}

void LocalRewardedProvider::show() {
  if (showing_) return;  // one video at a time; a second show of the same video is ignored
  if (!ready_) {
    startSequence(failingToShow(kNotReady, "Ad not ready"));
    return;
  }
  // The loaded video is spent here even if the show then fails, so another show needs a new
  // load(). A forced outcome, in contrast, survives a show that was not ready.
  ready_ = false;
  VideoOutcome outcome;
  if (forcedOutcome()) {
    outcome = *forcedOutcome();
    forcedOutcome().reset();
  } else {
    // The roll gives only Fail or Watch; an early close by the sequence itself has to be forced.
    outcome = ef::Engine::current().random().value() < numbers().failureRate ? VideoOutcome::Fail : VideoOutcome::Watch;
  }
  if (outcome == VideoOutcome::Fail) {
    startSequence(failingToShow(kShowFailed, "Video failed to play"));
    return;
  }
  play_ = startSequence(playing(outcome));
}

ef::Sequence LocalRewardedProvider::failingToShow(int code, std::string message) {
  co_await ef::nextFrame();  // the failure arrives like a network's: after the call returned
  notifyDisplayFailed(code, message);
}

ef::Sequence LocalRewardedProvider::playing(VideoOutcome outcome) {
  showing_ = true;
  rewarded_ = false;
  shownAt_ = clock().nowUnscaled();
  if (pauseWhileShowing_) {
    // The speed is read before it is zeroed, so a game running at 0.5 returns to 0.5 and not to 1.
    speedBefore_ = clock().timeScale();
    clock().setTimeScale(0);
  }
  // With no factory or a null result overlay_ stays null, so later uses test it first.
  if (overlayFactory()) overlay_ = overlayFactory()(*this);
  if (overlay_) overlay_->open(videoSeconds, [this] { closeTapped(); });
  notifyShown();
  notifyPaid(impression());
  if (outcome == VideoOutcome::Close) {
    co_await ef::waitRealtime(earlyCloseSeconds);
    finish();
    co_return;
  }
  co_await ef::waitRealtime(videoSeconds);
  // Set before the notification, so secondsLeft() already answers 0 inside the reward handler.
  rewarded_ = true;
  if (overlay_) overlay_->rewardEarned();
  notifyReward();
  co_await ef::waitRealtime(closeAfterRewardSeconds);
  finish();
}

float LocalRewardedProvider::secondsLeft() const {
  if (!showing_ || rewarded_) return 0;
  // With a 5 s video and 3.2 s gone, 1.8 is left. The clamp covers a moment past the end when the
  // reward step has not run yet.
  double left = videoSeconds - (clock().nowUnscaled() - shownAt_);
  return left > 0 ? static_cast<float>(left) : 0.0f;
}

void LocalRewardedProvider::closeTapped() {
  if (!showing_) return;
  // Stopped before finish(), because a sequence left running would still send the reward for a
  // video closed early.
  play_.stop();
  finish();
}

void LocalRewardedProvider::finish() {
  if (!showing_) return;
  // Lowered first, so a nested call returns at the check above. The closed notification goes last,
  // when the overlay is gone and the speed is back, so its handler can load the next video.
  showing_ = false;
  if (overlay_) {
    overlay_->close();
    overlay_.reset();
  }
  if (pauseWhileShowing_) clock().setTimeScale(speedBefore_);
  notifyClosed();
}

AdImpression LocalRewardedProvider::impression() const {
  AdImpression i;
  i.networkName = "Local";
  i.adUnitId = adUnitId_;
  i.revenueUsd = numbers().revenuePerImpressionUsd;
  // 0.0125 dollars becomes 12500 millionths. Rounding keeps a product just under a whole number
  // from losing one. Both amount fields are filled, so the listener of either network finds the
  // one it reads.
  i.valueMicros = std::llround(numbers().revenuePerImpressionUsd * 1e6);
  return i;
}

void LocalRewardedProvider::update() {
  if (showing_ && overlay_) overlay_->setSecondsLeft(secondsLeft());
}

// Restores the speed as finish() does but sends no closed notification. The engine is checked
// because clock() goes through the current one.
void LocalRewardedProvider::onDestroy() {
  // A video torn down mid-show (scene teardown, shutdown) must not leave the game paused.
  if (showing_ && pauseWhileShowing_ && ef::Engine::hasCurrent()) clock().setTimeScale(speedBefore_);
  showing_ = false;
  overlay_.reset();
}

void LocalRewardedProvider::fields(ef::FieldVisitor& v) {
  v.field("network", network, {"Primary", "Secondary"});
  v.field("startSeconds", startSeconds);
  v.field("videoSeconds", videoSeconds);
  v.field("closeAfterRewardSeconds", closeAfterRewardSeconds);
  v.field("earlyCloseSeconds", earlyCloseSeconds);
}

// --- provider factory ------------------------------------------------------------------------------

namespace {
RewardedProviderFactory& factory() {
  static RewardedProviderFactory f;
  return f;
}
}  // namespace

void setRewardedProviderFactory(RewardedProviderFactory f) { factory() = std::move(f); }

RewardedProvider* createRewardedProvider(AdNetwork network, ef::Object& host) {
  // An installed factory decides alone: its result is returned as it is, without falling back to
  // the local provider.
  if (factory()) return factory()(network, host);
  ef::Object* o = host.scene().create(network == AdNetwork::Primary ? "LocalRewardedPrimary" : "LocalRewardedSecondary",
                                      &host);
  auto* p = o->addComponent<LocalRewardedProvider>();
  p->network = network;
  return p;
}

EF_REGISTER_COMPONENT(LocalRewardedProvider);

}  // namespace everyfix
