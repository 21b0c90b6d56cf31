// The face mask: a lady at the spa lies under a teal clay mask, a cucumber slice on each eye. The
// player first pulls both slices away (Level74_Cocumber); then the mask can be peeled off like a
// page, from the forehead down over the chin. Peeled, it slides away, her eyes open, she smiles
// and her cheeks glow: the level's own animation, whose end completes the level. The same ending,
// with the full completion sequence, in both arrangements; there are no designs.
//
// Timing from the moment the peel finishes: the mask slides out of view in 1 s; the face's
// animation (fresh_face.clip.json) runs 1.6 s and calls ShowLevelCompleteDialogue at its end.
//
// Traps:
//  - Each slice counts itself off through CucumberRemoved, once; nothing else calls it, so the
//    mask unlocks only with the second slice.
//  - The completion belongs to the animation's last event: no component calls it, and it ends the
//    run once.
//  - The animator writes the cheeks, the open eyes and the sparkles while it runs; nothing else
//    moves them.
#pragma once

#include <string>
#include <vector>

#include "core/level.h"
#include "engine/animator.h"
#include "engine/audio.h"
#include "engine/page_flip.h"

namespace everyfix {

class Level74 : public Level, public ef::AnimationEventReceiver {
 public:
  EF_COMPONENT(Level74)
  static constexpr float kOutOfViewY = -10;  ///< world y the mask and the slices leave for
  static constexpr double kLeaveTime = 1.0;  ///< seconds they take to get there

  ef::PageFlip* cover = nullptr;     ///< the mask; peelable only while `interactable`
  std::vector<ef::Object*> eyes;     ///< the two open eyes, hidden until the peel
  std::vector<ef::Object*> lips;     ///< 0: the mouth under the mask, 1: the smile after the peel
  ef::AudioSource* flipSound = nullptr;   ///< the peel
  ef::AudioSource* sliceSound = nullptr;  ///< a slice pulled off an eye
  ef::AudioSource* happySound = nullptr;  ///< she feels fresh (an event of the face's animation)
  int counter = 0;                        ///< slices removed

  /// A slice came off: the second one lets the mask be peeled.
  void CucumberRemoved();
  /// The mask has been peeled: eyes open, the smile, the face's animation, the mask slides away.
  void OnFlipped();
  /// The completion sequence, once per run.
  void ShowLevelCompleteDialogue() override;
  /// Events of the face's animation: "PlayHappySound", "ShowLevelCompleteDialogue".
  void onAnimationEvent(const std::string& name) override;

  void start() override;
  void fields(ef::FieldVisitor& v) override;

 private:
  bool peeled_ = false;
};

}  // namespace everyfix
