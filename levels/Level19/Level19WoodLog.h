// One log, tagged "wood", with the box the blade splits and an animator (off until then) that
// plays the split. Split, its shadow goes, its box goes off (it cannot be split again), the
// halves fall apart and the chips burst. In scenario play it is replaced 2 s later: a fresh log is
// made from `myLog` where it stands, takes over its shadow, and this one goes 0.1 s after.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/particles.h"

namespace everyfix {

class Level19;

class Level19WoodLog : public ef::Component {
 public:
  EF_COMPONENT(Level19WoodLog)
  static constexpr float kGoneDelay = 0.1f;  ///< seconds from the fresh log to this one's end

  Level19* _script = nullptr;
  ef::Object* shadow = nullptr;  ///< the log's shadow on the grass (not part of the log)
  ef::ParticleSystem* woodPar = nullptr;  ///< the chips
  std::string myLog;  ///< the template a fresh log is made from (asset path)

  /// Splits the log (once).
  void BurstWoodLog();
  /// Scenario play, 2 s after the split: restarts the level when the restart-pacing flag is up;
  /// in any case makes the fresh log and lets this one go 0.1 s later.
  void DestroyMe();
  /// Split already.
  bool burst() const { return burst_; }

  void fields(ef::FieldVisitor& v) override;

 private:
  bool burst_ = false;
};

}  // namespace everyfix
