// The game's settings file (assets/settings.json): service keys, the three web addresses, the
// application identifier and the numbers of the local rewarded-video provider.
//
// Everything that is not a secret has a built-in default, so a missing file or key still gives a
// working game. Secrets (analytics, attribution and ad keys, ad unit ids) default to empty and live
// only in the file. A file that cannot be read or parsed gives all defaults plus one log line, and
// is never rewritten by the game. A key with a wrong type or an out-of-range number falls back to
// its own default with a log line naming it.
#pragma once

#include <string>

namespace ef {

/// The web pages the game may open. Only these: the browser never gets a text from outside.
enum class WebPage {
  PrivacyPolicy,  ///< the privacy-policy address
  DeveloperPage,  ///< the developer's page in the application store
  StorePage,      ///< this game's page: store-page prefix + application identifier
};

/// Numbers of the rewarded-video provider that runs on the desktop instead of an ad network.
struct LocalRewardedNumbers {
  float loadSeconds = 2.0f;  ///< time from a load request to a ready video, seconds (>= 0)
  float fillRate = 0.9f;     ///< chance that a load brings a video, 0..1
  float failureRate = 0.05f; ///< chance that a ready video fails to show, 0..1
  double revenuePerImpressionUsd = 0.012;  ///< made-up revenue of one shown video, US dollars (>= 0)
};

struct AdNetworkKeys {
  std::string appKey;           ///< the network's application key (secret)
  std::string rewardedUnitId;   ///< rewarded-video unit id
  std::string testRewardedUnitId;  ///< unit id used while test ids are switched on
};

struct Settings {
  std::string applicationId = "com.everyfix.game";
  std::string privacyPolicyUrl = "https://everyfix.example.com/privacy";
  std::string developerPageUrl = "https://store.example.com/developer?id=Everyfix";
  std::string storePagePrefix = "https://store.example.com/details?id=";

  // Service keys: empty unless the settings file provides them.
  std::string firstAnalyticsGameKey;
  std::string firstAnalyticsSecretKey;
  std::string secondAnalyticsApiKey;
  std::string thirdAnalyticsProjectId;  ///< also carries the remote configuration
  std::string attributionKey;
  AdNetworkKeys primaryAds;
  AdNetworkKeys secondaryAds;

  LocalRewardedNumbers localRewarded;

  /// The address of `page`, or "" when that setting is empty.
  std::string address(WebPage page) const;

  /// Reads `path`; see the header comment for what happens when it is missing or broken.
  static Settings load(const std::string& path);
  /// Parses settings text; `source` names it in log lines.
  static Settings parse(const std::string& text, const std::string& source);
  /// The file shipped with the game: <asset folder>/assets/settings.json.
  static std::string defaultPath();

 private:
  static Settings parseMembers(const std::string& text, const std::string& source);
};

}  // namespace ef
