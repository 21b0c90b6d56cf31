// A long run of random input on the level in play, with the counts a leak would make grow sampled
// along the way: objects in the scene, live tweens, running sequences and pending delayed calls.
// The input is the test driver's own monkey (random taps, drags, holds and swipes, most of them on
// things that take input), delivered through the input system as a player's would be.
//
//   SpawnTally tally(*spawner, 200);   // a stream's sends, and those of the last 100 s
//   auto samples = monkeyRun(*engine, *input, kFrame, 300, 10, 1, [&] { tally.advance(10); });
//   EXPECT_LE(peak(samples, &SceneCounts::objects), base + allowance);
//   EXPECT_GT(tally.sentLate, 0);
//
// Traps: the engine needs an InputSystem with a collider picker (see the level fixtures); the run
// plays whatever the input leads to, the level's own ending included, so a test that wants one
// level run for the whole time keeps it from ending (a pacing flag that never rises, a win count
// out of reach) or checks each level run on its own.
#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/driver.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/physics.h"
#include "engine/sequence.h"
#include "engine/spawner.h"
#include "engine/tween.h"

namespace everyfix::testing {

struct SceneCounts {
  double time = 0;        ///< seconds of game time into the run
  size_t objects = 0;     ///< every object in the scene
  int tweens = 0;         ///< tweens and tween sequences alive
  size_t sequences = 0;   ///< timed sequences running
  size_t invokes = 0;     ///< delayed calls waiting
};

inline SceneCounts countScene(ef::Engine& engine, double time) {
  SceneCounts c;
  c.time = time;
  c.objects = engine.scene().objectCount();
  c.tweens = ef::tween::activeCount();
  c.sequences = engine.scheduler().runningCount();
  c.invokes = engine.scheduler().pendingInvokes();
  return c;
}

/// Plays `seconds` of random input in stretches of `stretch` seconds (each with its own seed,
/// starting at `seed`), frames of `frame` seconds, and returns the counts after every stretch.
/// `afterStretch` runs after each stretch, before the counts are taken.
inline std::vector<SceneCounts> monkeyRun(ef::Engine& engine, ef::InputSystem& input, double frame, double seconds,
                                          double stretch, uint64_t seed,
                                          const std::function<void()>& afterStretch = {}) {
  ef::ScriptDriver::Hooks hooks;
  hooks.step = [&engine, frame] {
    engine.frame(frame);
    return frame;
  };
  hooks.touchPoint = [](ef::Object& o) -> std::optional<ef::Vec2> {
    for (auto* c : o.getComponents<ef::Collider>())
      if (c->isActiveAndEnabled()) return c->bounds().center();
    return std::nullopt;
  };
  hooks.interactive = [&engine](std::vector<ef::Object*>& out) {
    for (ef::Collider* c : engine.scene().findComponents<ef::Collider>())
      if (c->isActiveAndEnabled()) out.push_back(c->gameObject());
  };
  ef::ScriptDriver driver(engine, input, hooks);
  // Its closing "N passed, M failed" line is no news: a failed run shows in the exit code.
  driver.out = [](const std::string& line) {
    if (line.find(" passed, ") == std::string::npos) ADD_FAILURE() << line;
  };
  std::vector<SceneCounts> samples;
  double played = 0;
  for (uint64_t k = 0; played < seconds; ++k) {
    const double now = std::min(stretch, seconds - played);
    EXPECT_EQ(driver.runText("monkey " + std::to_string(now) + " seed " + std::to_string(seed + k) + "\n", "monkey"), 0);
    played += now;
    if (afterStretch) afterStretch();
    samples.push_back(countScene(engine, played));
  }
  return samples;
}

/// What a spawner sends during a run: everything, and what it sends from `lateFrom` seconds on
/// (a stream whose used objects never came back would send nothing late). Pass `advance` as
/// monkeyRun's afterStretch with the stretch's length; the tally leaves the spawner when it goes.
struct SpawnTally {
  SpawnTally(ef::Spawner& s, double from) : spawner(&s), lateFrom(from) {
    id = s.spawned.subscribe([this](ef::Object&) {
      ++sent;
      if (now >= lateFrom) ++sentLate;
    });
  }
  ~SpawnTally() {
    if (spawner) spawner->spawned.unsubscribe(id);
  }
  SpawnTally(const SpawnTally&) = delete;
  SpawnTally& operator=(const SpawnTally&) = delete;
  void advance(double seconds) { now += seconds; }

  ef::Ref<ef::Spawner> spawner;
  double lateFrom;
  double now = 0;
  int sent = 0, sentLate = 0;
  uint64_t id = 0;
};

/// The largest value of one count over the samples from `from` seconds on.
template <class T>
T peak(const std::vector<SceneCounts>& samples, T SceneCounts::*count, double from = 0) {
  T best{};
  for (const SceneCounts& s : samples)
    if (s.time >= from) best = std::max(best, s.*count);
  return best;
}

}  // namespace everyfix::testing
