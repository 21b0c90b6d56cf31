// Sequences of tweens: a sequence drives its parts from its own position, one loop at a time.
#include <algorithm>

#include "engine/tween/record.h"

namespace ef::detail {

namespace {
constexpr int kMaxLoopsPerStep = 10000;
}

void TweenWorld::driveParts(TweenRec& r, double local, bool backward, double loopStart,
                            MomentMap m) {
  const double D = r.dur;
  if (!backward) {
    for (size_t i = 0; i < r.parts.size() && !r.killed; ++i) {
      auto [offset, c] = r.parts[i];
      if (c->killed) continue;
      if (!c->alive()) {
        killTree(*c, m.at(loopStart + offset));
        continue;
      }
      double pt = local - offset;
      if (pt < 0) continue;
      pt = std::min(pt, c->full());
      MomentMap cm{m.a + m.s * (loopStart + offset), m.s};
      c->isSequence ? stepSequence(*c, pt, cm) : step(*c, pt, cm);
    }
    return;
  }
  // Played backwards: `local` runs from the loop's end to its start, parts in reverse order so the
  // earliest part has the last word, as it had the first going forwards.
  const double seqPos = D - local;
  for (size_t i = r.parts.size(); i-- > 0 && !r.killed;) {
    auto [offset, c] = r.parts[i];
    if (c->killed || !c->started) continue;
    if (!c->alive()) {
      killTree(*c, m.at(loopStart + local));
      continue;
    }
    double pt = std::clamp(seqPos - offset, 0.0, c->full());
    MomentMap cm{m.a + m.s * (loopStart + D - offset), -m.s};
    c->isSequence ? stepSequence(*c, pt, cm) : step(*c, pt, cm);
  }
}

void TweenWorld::stepSequence(TweenRec& r, double to, MomentMap m) {
  if (r.killed) return;
  bool justBegan = false;
  if (!r.started) {
    if (to < r.delay) {
      r.pos = to;
      return;
    }
    begin(r, m.at(r.delay));
    if (r.killed) return;
    justBegan = true;
  }
  const double D = r.dur;
  const double end = r.full();
  if (to < r.pos) {  // driven backwards by an outer yoyo or a rewind: values only
    double local = std::clamp(to - r.delay, 0.0, D);
    driveParts(r, D - local, true, r.delay, m);
    r.seqLoop = 0;
    r.pos = to;
    if (to < end) r.complete = false;
    return;
  }
  to = std::min(to, end);
  if (to == r.pos && !justBegan) return;
  if (D <= 0) {  // callbacks only, or empty: one pass, then done (even when endless)
    driveParts(r, 0, false, r.delay, m);
    r.pos = to;
    if (!r.killed && !r.complete) finish(r, m.at(r.delay));
    return;
  }
  for (int guard = 0; guard < kMaxLoopsPerStep && !r.killed; ++guard) {
    const double loopStart = r.delay + double(r.seqLoop) * D;
    const double local = std::min(to - loopStart, D);
    const bool backward = r.loopType == Loop::Yoyo && (r.seqLoop & 1);
    driveParts(r, local, backward, loopStart, m);
    if (r.killed) return;
    const bool lastLoop = !r.endless() && r.seqLoop >= r.loops - 1;
    if (lastLoop || to <= loopStart + D) break;
    callAt(*clock_, m.at(loopStart + D), r.onStep);
    if (r.killed) return;
    ++r.seqLoop;
    if (r.loopType != Loop::Yoyo)
      for (auto it = r.parts.rbegin(); it != r.parts.rend(); ++it) gotoStart(*it->rec);
  }
  r.pos = to;
  callAt(*clock_, m.at(to), r.onUpdate);
  if (!r.killed && !r.endless() && to >= end && !r.complete) finish(r, m.at(end));
}

}  // namespace ef::detail
