// The note counter: an interface picture the player holds down. While held it follows the finger
// exactly (the drag family with `DragSpeed` 1), runs its three sounds and a looping rigid buzz,
// throws notes (`par`) and adds one to `money` every frame; `time` sums the seconds held over every
// hold and is never reset. Let go, it jumps back where it was picked up and falls quiet.
//
// Main sequence: once `time` reaches `timeLeft` the machine stops taking the finger, stops its
// sounds, notes and buzz there and then (the finger may stay down through the whole completion),
// and clears the level. Scenario play never ends.
//
// The display shows FormatNumber(money): plain below 10000, else thousands, millions or billions
// with one decimal at most ("12.3K", "1.5M"), the division done in single precision.
//
// Traps:
//  - The count rises by one a frame, so its speed follows the frame rate (the run time does not).
//  - Every sound goes through the level's playSound (the sound setting).
#pragma once

#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/drag.h"
#include "engine/particles.h"
#include "engine/render.h"

namespace everyfix {

class Level48;

class Level48MoneyMachine : public ef::Draggable {
 public:
  EF_COMPONENT(Level48MoneyMachine)

  Level48MoneyMachine() { DragSpeed = 1; }

  Level48* _Script = nullptr;
  ef::Text* moneyTxt = nullptr;
  float timeLeft = 10;  ///< seconds of holding that clear the main sequence's level
  float time = 0;       ///< seconds held so far, over every hold
  ef::Vec2 screenPoint{};  ///< the press on screen, reference pixels
  bool isPointerDown = false;
  ef::ParticleSystem* par = nullptr;  ///< the notes it throws
  std::vector<ef::AudioSource*> machineSounds;  ///< played together while it runs
  int money = 1000;

  /// The display text of an amount (see the file comment).
  static std::string FormatNumber(int num);

  void start() override;
  void update() override;
  void onPointerDown(const ef::PointerEvent& e) override;
  void onPointerUp(const ef::PointerEvent& e) override;
  bool handlesPointer() const override { return true; }
  void fields(ef::FieldVisitor& v) override;

 private:
  void run(bool on);
  void finish();
};

}  // namespace everyfix
