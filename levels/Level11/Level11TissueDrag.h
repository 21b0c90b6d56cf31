// One tissue of the box: the drag idiom held to the vertical. The tissue follows the finger's
// height only while that height (plus the press offset and `offsetToBeAdded`) stays above world
// y `minDragY`; x never changes. Once its world y passes `outY` it is out: it stops taking the
// finger, its grip switches off, the level sends it flying and the success vibration plays once.
//
// The rustle runs while the tissue moves; "moving" compares positions between drag steps against
// `moveEpsilon` (world units), so the tail of the smoothing does not count as movement. While it
// is still, the rustle stops 0.25 s later unless it moved again meanwhile.
//
// Traps:
//  - A tissue that is out must not return on release: it has already flown off, and returning it
//    would leave a duplicate in the slot. Being out clears `is_allowed_to_return`.
//  - Every sound goes through the level's playSound (the sound setting).
#pragma once

#include "engine/audio.h"
#include "engine/drag.h"

namespace everyfix {

class Level11;

class Level11TissueDrag : public ef::Draggable {
 public:
  EF_COMPONENT(Level11TissueDrag)

  Level11* _script = nullptr;
  ef::AudioSource* noiseSound = nullptr;  ///< the rustle
  bool isOut = false;
  bool isMoving = false;
  ef::Vec2 lastFramePos{};
  ef::Vec2 defPos{};    ///< world position when the tissue was made
  float defRot = 0.0f;  ///< world angle (degrees) when the tissue was made
  ef::Vec2 screenPoint{};
  float minDragY = 0.3f;  ///< a drag target at or below this world y leaves the tissue where it is
  float outY = 1.8f;      ///< world y above which the tissue is out
  float moveEpsilon = 1e-4f;

  /// Called by name 0.25 s after a still frame: stops the rustle if the tissue is still still.
  void StopSound();

  void start() override;
  void update() override;
  void onPointerDown(const ef::PointerEvent& e) override;
  void onPointerDrag(const ef::PointerEvent& e) override;
  void onPointerUp(const ef::PointerEvent& e) override;
  void fields(ef::FieldVisitor& v) override;

 private:
  void takeOut();
  ef::Vec2 lastPointerWorld_{};
};

}  // namespace everyfix
