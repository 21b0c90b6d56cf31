// The girl with a fever: she lies in bed, flushed, the thermometer beside her reads high, and a
// cooling pad waits on the bedside table. The player drags the pad onto her forehead
// (Level70BandageDrag); it snaps there, the thermometer's column sinks and turns blue,
// thermometer and pad leave, and she smiles. The same ending runs in both arrangements and ends
// with the full completion sequence; there are no designs.
//
// Timing of the ending, from the moment the pad touches the forehead: the snap move (0.5 s, the
// ending starts 0.25 s into it), 0.5 s, the column sinks (1 s, during a 1.5 s wait), thermometer
// and pad move out (0.5 s), she smiles, 1.5 s, completion: 4.25 s in all.
//
// Traps:
//  - The ending runs once per run: a second call of BandageApplied or MoveOutThermometer (a second
//    touch of the forehead, for one) does nothing.
//  - Both fill images are Filled/Vertical: the column is their fill amount, not their size.
#pragma once

#include "core/level.h"
#include "engine/audio.h"
#include "engine/render.h"

namespace everyfix {

class Level70 : public Level {
 public:
  EF_COMPONENT(Level70)
  static constexpr float kCooledFill = 0.4f;  ///< the column's height once the fever is down

  ef::Object* sickGirl = nullptr;   ///< shown until the fever is down
  ef::Object* happyGirl = nullptr;  ///< shown at the end
  ef::Object* thermometer = nullptr;
  ef::Object* thermoOutPos = nullptr;  ///< where the thermometer goes at the end
  ef::Object* bandage = nullptr;       ///< the pad
  ef::Object* bandageOutPos = nullptr;  ///< where the pad goes at the end
  ef::Image* redImg = nullptr;          ///< the hot column
  ef::Image* blueImg = nullptr;         ///< the cool column, faded in over the red one
  ef::AudioSource* coolSound = nullptr;   ///< the column sinking
  ef::AudioSource* happySound = nullptr;  ///< she feels better

  /// The pad is on the forehead: starts the ending (once).
  void BandageApplied() { MoveOutThermometer(); }
  /// Starts the timed ending; later calls do nothing.
  void MoveOutThermometer();
  void levelCleared() { ShowLevelCompleteDialogue(); }
  void ShowLevelCompleteDialogue() override { Level::ShowLevelCompleteDialogue(); }

  void fields(ef::FieldVisitor& v) override;

 private:
  ef::Sequence ending();
};

}  // namespace everyfix
