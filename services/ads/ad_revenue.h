// Revenue of paid rewarded impressions, sent to the third analytics service ("ad_impression"),
// the attribution service and the second service's revenue record, with a log line. Failures are
// swallowed: a revenue report never disturbs the video.
#pragma once

#include <string>

#include "services/ads/rewarded_provider.h"

namespace everyfix {

/// A paid impression of the primary network (`revenueUsd`), with the placement AdsManager holds.
void reportPrimaryRevenue(const AdImpression& info, const std::string& placement);
/// A paid impression of the secondary network (`valueMicros`), for its rewarded unit.
void reportSecondaryRevenue(const AdImpression& value, const std::string& rewardedUnitId);

/// Shortest text that reads back as the same number ("0.0125" for 0.0125f).
std::string shortNumber(float v);
std::string shortNumber(double v);

}  // namespace everyfix
