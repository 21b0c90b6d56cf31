// A long stretch of random taps on a level, watching how many objects the scene holds: a level
// whose spawned things (bottles, fresh logs, popped corn, flying caps) never go back to a pool or
// away holds more and more of them the longer it is played.
//
//   const ObjectCountRun run = tapAtRandom(*this, 300, 7);
//   EXPECT_LE(run.laterFloor, run.earlierPeak) << run.describe();
//
// A sample may catch a moment when a thing and its replacement both exist (a fresh log made a
// tenth of a second before the split one goes), so the later half's peak may pass the earlier
// one's now and then; what a leak does is lift the floor: the fewest objects of the later half
// stand above the most of the earlier half.
// Taps land anywhere a player could reach on the level: below the top bar and clear of the hint
// bulb and skip card at the right edge, with random pauses between them (a tap every 0.05 to
// 0.6 s). The restart-pacing period is kept from running out (its clock set back at every tap),
// so scenario play runs on instead of restarting through the loading panel: a restart builds the
// level afresh, which would hide a leak. Works with any fixture that has InterfaceLevelFixture's
// tapAt and seconds.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/ads_timer.h"
#include "engine/math.h"
#include "engine/random.h"

namespace everyfix::testing {

struct ObjectCountRun {
  std::vector<size_t> samples;  ///< the scene's object count, one every sample period
  size_t earlierPeak = 0;       ///< the most in the first half of the run
  size_t laterPeak = 0;         ///< the most in the second half
  size_t laterFloor = 0;        ///< the fewest in the second half
  std::string describe() const {
    std::string s = "object counts:";
    for (size_t n : samples) s += " " + std::to_string(n);
    return s;
  }
};

template <class Fixture>
ObjectCountRun tapAtRandom(Fixture& f, double seconds, uint64_t seed, double samplePeriod = 5) {
  ef::Random random(seed);
  ObjectCountRun run;
  double played = 0, nextSample = 0;
  while (played < seconds) {
    if (played >= nextSample) {
      run.samples.push_back(f.engine->scene().objectCount());
      nextSample += samplePeriod;
    }
    if (AdsTimer* pacing = AdsTimer::instance) {
      pacing->time = 0;
      pacing->canShowAd = false;
    }
    ef::Vec2 p{random.range(40.0f, 1040.0f), random.range(200.0f, 1880.0f)};
    if (p.x > 880 && p.y < 660) p.x -= 440;  // the hint bulb and the skip card
    f.tapAt(p);
    const double pause = random.range(0.05f, 0.6f);
    f.seconds(pause);
    played += pause + 2.0 / 64;  // the tap's own two frames
  }
  run.samples.push_back(f.engine->scene().objectCount());
  const size_t half = run.samples.size() / 2;
  run.laterFloor = run.samples.back();
  for (size_t i = 0; i < run.samples.size(); ++i) {
    size_t& peak = i < half ? run.earlierPeak : run.laterPeak;
    peak = std::max(peak, run.samples[i]);
    if (i >= half) run.laterFloor = std::min(run.laterFloor, run.samples[i]);
  }
  return run;
}

}  // namespace everyfix::testing
