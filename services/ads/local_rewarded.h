// The rewarded-video provider of the desktop and headless runs: a network of our own that "loads"
// after the settings' load time, fills at the settings' fill rate, fails to show at their failure
// rate, and shows a full-screen clip of the game's own art with a countdown and a close button.
//
// While a video shows the game is paused (game speed 0) and put back to its speed afterwards; all
// of the provider's own timing runs in unscaled time, so a video ends while the game stands still.
//
// Playback of a watched video: shown and paid at once; after `videoSeconds` the reward; then the
// video closes by itself after `closeAfterRewardSeconds` or when the close button is tapped.
// Tapping close before the end closes it without a reward.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/component.h"
#include "services/ads/rewarded_provider.h"

namespace everyfix {

/// What happens to the next shown video.
enum class VideoOutcome {
  Watch,  ///< watched to its end after its length: reward, then closed
  Close,  ///< closed early by the player: closed, no reward
  Fail,   ///< fails to show: display failed
};
/// "watch", "close", "fail" → the outcome; nullopt for anything else.
std::optional<VideoOutcome> parseVideoOutcome(const std::string& word);

/// What the local video shows on screen (the overlay). Main thread; the provider owns it.
class VideoOverlay {
 public:
  virtual ~VideoOverlay() = default;
  /// The video starts; `closeTapped` is what its close button calls.
  virtual void open(float lengthSeconds, std::function<void()> closeTapped) = 0;
  /// Seconds left to the reward (0 once earned), once a frame while open.
  virtual void setSecondsLeft(float seconds) = 0;
  virtual void rewardEarned() = 0;
  virtual void close() = 0;
};

class LocalRewardedProvider : public ef::Component, public RewardedProvider {
 public:
  EF_COMPONENT(LocalRewardedProvider)

  AdNetwork network = AdNetwork::Primary;
  float startSeconds = 1.0f;              ///< from initialize() to started, unscaled seconds
  float videoSeconds = 5.0f;              ///< length of a watched video, unscaled seconds
  float closeAfterRewardSeconds = 1.0f;   ///< a watched video closes by itself this long after its reward
  float earlyCloseSeconds = 1.5f;         ///< when a forced "close" happens after the video shows

  // RewardedProvider
  void initialize(const std::string& appKey, bool pauseWhileShowing, std::function<void()> started) override;
  void load(const std::string& adUnitId) override;
  bool isReady() const override { return ready_; }
  void show() override;
  void discard() override;

  bool started() const { return started_; }
  bool loading() const { return loading_; }
  bool showing() const { return showing_; }
  /// Seconds left to the reward of the showing video (0 when none shows or it was earned).
  float secondsLeft() const;
  /// The overlay's close button: closes the showing video (without a reward before its end).
  void closeTapped();

  /// Fixes the outcome of the next video either provider shows (the test driver's `ad` command).
  static void forceNextOutcome(VideoOutcome o);
  /// Fixes whether the next load brings a video.
  static void forceNextFill(bool fills);
  static void clearForced();

  /// Makes the on-screen overlay of a showing video; the default is makeVideoOverlay
  /// (video_overlay.h). An empty factory draws nothing; the timing stays the same.
  using OverlayFactory = std::function<std::unique_ptr<VideoOverlay>(LocalRewardedProvider&)>;
  static void setOverlayFactory(OverlayFactory f);

  void update() override;
  void onDestroy() override;
  void fields(ef::FieldVisitor& v) override;

 private:
  ef::Sequence starting(std::function<void()> started);
  ef::Sequence loadingVideo();
  ef::Sequence playing(VideoOutcome outcome);
  ef::Sequence failingToShow(int code, std::string message);
  void finish();
  AdImpression impression() const;

  std::string adUnitId_;
  bool pauseWhileShowing_ = true;
  bool started_ = false, loading_ = false, ready_ = false, showing_ = false, rewarded_ = false;
  double shownAt_ = 0;  ///< unscaled moment the video started
  float speedBefore_ = 1;
  ef::SequenceHandle load_, play_;
  std::unique_ptr<VideoOverlay> overlay_;
};

}  // namespace everyfix
