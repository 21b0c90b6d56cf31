// The pencil sharpener. Four blunt pencils lie on the desk beside a sharpener and a tray of four
// grooves. Each pencil is pushed tip first into the sharpener mouth, held at the blade for 3.1 s
// while it is sharpened, and pulled back out; once all four are sharp they are laid into the
// grooves, and the level is cleared when they lie in order of length, either way round.
//
// Two phases in one scene: sharpening (pencils go anywhere, one at a time into the mouth) and
// sorting (from the moment the last pencil comes out sharp; the groove triggers are switched on
// only while a pencil is held, and a release over one lays the pencil into it).
//
// Traps:
//  - `Pencils` must be listed in order of length: the win test reads their heights in that order.
//  - Drawing orders count from the level canvas's own order (see sortingBase()).
#pragma once

#include <vector>

#include "core/level.h"
#include "engine/audio.h"
#include "engine/camera.h"
#include "engine/tween_animation.h"

namespace everyfix {

class Level35_Pencil;
class Level35_PencilDetector;
class Level35_PencilDetectorStop;

/// Direction for Level35_PencilSharpener::IsSorted.
enum class SortOrder { Ascending, Descending };

class Level35_PencilSharpener : public Level {
 public:
  EF_COMPONENT(Level35_PencilSharpener)

  // Drawing orders of the canvases, above the level canvas's own order: a pencil at rest, a held
  // one, one in the mouth (behind the sharpener), and the sharpener itself.
  static constexpr int kRestOrder = 5;
  static constexpr int kHeldOrder = 6;
  static constexpr int kMouthOrder = 2;
  static constexpr int kSharpenerOrder = 3;
  /// Seconds from the first shaving to the sharp tip: 0.1 s, then one shaving a second.
  static constexpr float kFirstShavingDelay = 0.1f;
  static constexpr float kShavingInterval = 1.0f;

  bool isWin = false;                       ///< cleared: no more checks, no more pencil input
  bool isPencilSharpening = false;          ///< a pencil is held in the sharpener mouth
  bool isPencilSharpeningAnimation = false; ///< it reached the blade (until it is pulled out)
  bool isAvailableToSort = false;           ///< every pencil is sharp: the sorting phase

  Level35_PencilDetector* detector = nullptr;  ///< the trigger at the mouth
  Level35_PencilDetectorStop* stoper = nullptr;  ///< the trigger at the blade
  ef::TweenAnimation* sharpenerAnimation = nullptr;  ///< the sharpener's shake (restart / pause)
  ef::Canvas* sharpenerCanvas = nullptr;   ///< the sharpener picture's canvas
  ef::Object* sharpPosition = nullptr;     ///< where a pencil's tip is pinned while sharpened
  std::vector<ef::Object*> ashes;          ///< shavings of the pencil being sharpened
  std::vector<ef::Object*> Triggers;       ///< groove triggers of the sorting phase
  std::vector<Level35_Pencil*> Pencils;    ///< in order of length
  int trigLayer = 0;                       ///< layer mask (bit i = layer i) of the groove triggers
  ef::AudioSource* pencilPickAudio = nullptr;
  ef::AudioSource* pencilDropAudio = nullptr;
  /// Loops from the start at volume 0; sharpening turns it up to 1 and back.
  ef::AudioSource* pencilSharpeningAudio = nullptr;
  std::vector<int> array;                  ///< groove heights of the last win test
  float resetDelay = 1.5f;                 ///< scenario play: seconds from the win to the restart

  void start() override;
  void update() override;
  void fields(ef::FieldVisitor& v) override;

  /// Whether a press on `p` is taken: never once won; while a pencil is in the mouth only on that
  /// pencil (so it can be pushed on or pulled out with a fresh grip).
  bool acceptsPress(const Level35_Pencil& p) const;
  /// The win test, every frame until won.
  void CheckCondition();
  /// Sorting phase only: the groove triggers on while a pencil is held, off again on release.
  void OnTheTriggersOfPencils();
  void OffTheTriggersOfPencils();
  /// The pencil reached the blade: runs the sharpening script.
  void StartSharpening(Level35_Pencil& pencil);
  /// The sharp pencil left the mouth: the sharpener is free again.
  void ReleasePencilFully();
  /// Starts the sorting phase once every pencil is sharp.
  void CheckConditionForAvailableToSort();
  /// Each value ≥ (Ascending) or ≤ (Descending) the one before. True for null, empty or single.
  static bool IsSorted(const std::vector<int>* values, SortOrder order);
  /// Some value occurs twice (two pencils in one groove).
  static bool HasDuplicate(const std::vector<int>& nums);
  void PlayPickSound();
  void PlayDropSound();
  void levelCleared();
  void ResetLevel();
  /// Sorting order of the canvas the level is drawn on: the gameplay canvas sits below the flow's
  /// overlays (hint screen, thumbs-up), so the level's canvases count from it and stay below them.
  int sortingBase() const;

 private:
  ef::Sequence sharpen(Level35_Pencil* pencil);
  void setSharpeningVolume(float v);
  bool grinding_ = false;  // between the first shaving's wait and the sharp tip
};

}  // namespace everyfix
