// Can crushing: a stomping shoe hangs above a dotted line laid across a recycling bin, and an empty
// drink can stands on the floor beside it. The player drags the can onto the line and presses the
// stomp button: the shoe comes down, squashes the can flat, the flat can drops through the line
// into the bin and a new can comes. Three crushed cans clear the main sequence; scenario play is
// endless, with the cans in random looks.
//
// Cans are made from `canPrefab` (inactive scene objects, entry 0 the main sequence's look) under
// the parent of entry 0, at the template's place.
//
// Traps:
//  - The crushed can's collider is reshaped from the shoe's trigger handler, after the physics
//    step; the world takes the new shape at the next step (colliders rebuild their fixtures
//    there), never inside a step.
//  - Scenario play restarts the level when a new can is made while the restart-pacing flag is up,
//    but not for the first can of a visit: entering would otherwise reload the level at once.
#pragma once

#include <vector>

#include "core/level.h"
#include "engine/audio.h"
#include "engine/button.h"

namespace everyfix {

class Level47 : public Level {
 public:
  EF_COMPONENT(Level47)
  ef::Object* shoeToMove = nullptr;
  ef::Object* showUpPos = nullptr;    ///< its y: the raised shoe's sole
  ef::Object* showDownPos = nullptr;  ///< its y: the lowered shoe's sole
  bool isDragCan = false;  ///< cans may be dragged (set at start)
  int count = 0;           ///< cans crushed
  bool onDotedLine = false;  ///< the current can stands on the dotted line
  bool isWin = false;
  std::vector<ef::Object*> canPrefab;  ///< can templates; 0 is the main sequence's
  bool isShoeMoving = false;
  ef::Button* stompButton = nullptr;   ///< the control bound to PressCan
  ef::AudioSource* clickSound = nullptr;  ///< the interface click of the stomp button

  // Scene data.
  int cansToWin = 3;
  float downTime = 1.0f, upTime = 0.5f;  ///< seconds of the stomp's two moves
  float respawnDelay = 0.5f;             ///< seconds from a crush to the next can
  ef::Vec2 crushedBoxSize{0.8f, 0.9f};    ///< a crushed can's collider, in the can's local units
  ef::Vec2 crushedBoxOffset{0.01f, 0.45f};

  void start() override;
  void fields(ef::FieldVisitor& v) override;

  void ReSpawn();
  void ReSpawnWithTime(float time);
  /// The stomp: down in `downTime`, up in `upTime`; ignored while one runs.
  void PressCan();
  void levelCleared();
  void ShowLevelCompleteDialogue() override { Level::ShowLevelCompleteDialogue(); }
  /// The can made last (null before the first).
  ef::Object* currentCan() const { return current_.get(); }

 private:
  ef::Object* makeCan(int look);
  ef::Ref<ef::Object> current_;
  bool firstSpawn_ = true;
};

}  // namespace everyfix
