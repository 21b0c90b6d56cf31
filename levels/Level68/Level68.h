// The cow: a cow in the barn with an udder and four teats over an empty milk jar. Every teat
// swings when dragged sideways; the second one can also be pulled down, which squirts milk, and
// each such pull, once let go, adds a twentieth of a jar a quarter of a second later
// (Level68Teat). The cow moos as the jar passes a tenth and a fifth. Once the jar is full, the
// next pull let go clears the level. Scenario play shows another cow on every visit and, at the
// end, slides the full jar away before it restarts.
//
// The level root carries this component.
#pragma once

#include <string>
#include <vector>

#include "core/level.h"
#include "engine/audio.h"
#include "engine/clip_set.h"
#include "engine/render.h"

namespace everyfix {

class Level68 : public Level {
 public:
  EF_COMPONENT(Level68)

  ef::AudioSource* cowMowSoundSource = nullptr;
  std::vector<std::string> cowMowSouns;  ///< the moos (recipe paths), one at random each time
  ef::Object* jar = nullptr;             ///< the jar (an interface element), slid away at the end
  ef::SpriteRenderer* cowRender = nullptr;
  std::vector<ef::SpriteHandle> allCows;  ///< per design: the cow
  float jarAwayX = 1080;   ///< reference pixels: the jar's anchored x out of view
  float jarAwayTime = 2;   ///< seconds the jar takes to slide there
  float resetPause = 0.5f;  ///< seconds from the jar's going to the restart

  /// Scenario play: the next cow, once per visit.
  void onEnable() override;
  void start() override;
  /// Shows the next design's cow. Returns the design.
  int ChangeCow();
  /// A random moo, when sounds are on.
  void moo();
  /// The full jar's last pull: the run ends once.
  void levelCleared();
  void ResetLevel() { ResetLevelWithAd(); }
  void ShowLevelCompleteDialogue() override { Level::ShowLevelCompleteDialogue(); }
  /// The design on show (-1 while the template's own is).
  int design() const { return design_; }

  void fields(ef::FieldVisitor& v) override;

 private:
  ef::ClipSet moos_;
  int design_ = -1;
  bool setUp_ = false;
};

}  // namespace everyfix
