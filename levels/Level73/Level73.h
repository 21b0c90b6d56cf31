// The cash machine: a machine on the bank's wall and three bank cards on the ledge below it. The
// player drags a card up to the machine's slot and lets go; the card is drawn in (Level73_AtmCard).
// The bank's own card (the teal one with the machine's emblem, ID 0) makes the screen show a tick
// and a bank note slide out of the dispenser; the level is complete when the note is out. A wrong
// card makes the machine shake with a cross on its screen for a second, then comes back out to
// its place, and the player may try another, as often as they like. The same ending, with the
// full completion sequence, in both arrangements; there are no designs.
//
// Timing from the release over the slot: 0.1 s, the card goes to the slot (0.2 s) and in (0.5 s);
// right card: the tick at 0.8 s, the note starts at 1.0 s and is out (the completion) when its
// tween animation ends; wrong card: the shake and cross from 1.0 s to 2.0 s, the card is back
// in its place at 2.4 s and the cards take the finger again.
//
// Traps:
//  - The note's tween animation ends the level: its completion is bound in start(), as a scene
//    would bind it. Nothing else calls levelCleared, and it ends the run once.
//  - `canTakeInput` is cleared for the whole swipe, whichever card it is; only a wrong card's
//    return opens it again.
#pragma once

#include <vector>

#include "core/level.h"
#include "engine/audio.h"
#include "engine/tween_animation.h"

namespace everyfix {

class Level73_AtmCard;

class Level73 : public Level {
 public:
  EF_COMPONENT(Level73)
  static constexpr double kShakeTime = 1.0;   ///< seconds the machine shakes with the cross on
  static constexpr double kNoteDelay = 0.2;   ///< seconds from the tick to the note moving

  ef::TweenAnimation* atmMachine = nullptr;  ///< the machine's shake (played, paused, rewound)
  ef::Object* tick = nullptr;                ///< the screen's tick, hidden at start
  ef::Object* cross = nullptr;               ///< the screen's cross, hidden at start
  ef::TweenAnimation* paperBill = nullptr;   ///< the note sliding out of the dispenser
  std::vector<ef::Object*> cards;            ///< every card on the ledge
  bool canTakeInput = true;                  ///< cleared while a card is being swiped
  ef::AudioSource* pickSound = nullptr;      ///< a card taken
  ef::AudioSource* swipeSound = nullptr;     ///< the machine drawing a card in
  ef::AudioSource* acceptSound = nullptr;    ///< the right card
  ef::AudioSource* rejectSound = nullptr;    ///< a wrong card
  ef::AudioSource* cashSound = nullptr;      ///< the note coming out

  /// A wrong card is in: the machine shakes with the cross for a second.
  void WrongInputAnim() { startSequence(WrongInputAnimationCoroutine()); }
  /// The right card is in: the tick, then the note; no card takes the finger any more.
  void CorrectInputAnim() { startSequence(CorrectInputAnimationCoroutine()); }
  void levelCleared() { ShowLevelCompleteDialogue(); }
  /// The completion sequence, once per run.
  void ShowLevelCompleteDialogue() override;

  void start() override;
  void fields(ef::FieldVisitor& v) override;

 private:
  ef::Sequence WrongInputAnimationCoroutine();
  ef::Sequence CorrectInputAnimationCoroutine();
};

}  // namespace everyfix
