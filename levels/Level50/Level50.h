// The safe: a locked safe with a keypad of nine digit keys and a handwheel, and a painting on the
// wall behind it. Pulled down, the painting shows the note pinned behind it: three dice, the
// combination. The player taps three digits (Level50Buttons); a wrong combination buzzes and the
// keypad clears, the right one pulses the lock open and frees the wheel. Turned far enough
// (Level50DragHandle), the wheel's release swings the door open on the treasure and clears the
// level. Scenario play shows another note, and with it another combination, on every visit.
//
// The keypad: every press counts, up to three; the third key's release compares the three digits
// with the combination in force (`abc`). A press while three digits wait for that release only
// vibrates, so the count can never pass three (a fourth finger on the keys used to leave it above
// three for good, and the keypad dead). After the right combination every press only vibrates.
//
// Traps:
//  - Design 0 and any design past the list of combinations use design 0's combination.
//  - Every sound goes through playSound (the sound setting); the buzz of a wrong combination and
//    the first of the two buzzes of a right one come only with sounds on.
#pragma once

#include <string>
#include <vector>

#include "core/level.h"
#include "engine/audio.h"
#include "engine/render.h"

namespace everyfix {

class Level50Buttons;

class Level50 : public Level {
 public:
  EF_COMPONENT(Level50)

  std::string abc;                       ///< the combination in force, three digits
  std::string pinCode;                   ///< the digits tapped since the keypad was cleared
  std::vector<ef::Object*> EnterPinCode;  ///< the keys tapped since then, in order
  int count = 0;                         ///< presses since then, never above three
  bool isMoveLock = false;               ///< the combination was right: the wheel may turn
  ef::Object* SafeLock = nullptr;        ///< pulsed (and shown open) on the right combination
  ef::AudioSource* buttonDialSond = nullptr;
  ef::AudioSource* safeHandleSound = nullptr;
  ef::AudioSource* wrongPinSound = nullptr;
  ef::AudioSource* correctPinSound = nullptr;
  ef::AudioSource* diamonShineSound = nullptr;
  ef::Image* hintRender = nullptr;        ///< the note behind the painting
  std::vector<ef::SpriteHandle> allHints;  ///< per design: the note with its dice
  std::vector<std::string> combinations;   ///< per design: the combination its note shows
  ef::SpriteHandle lockOpenSprite;         ///< the lock once the combination was right
  ef::Color pressedColor{1, 0, 0, 1};      ///< a tapped key's digit
  ef::Color idleColor{0, 0, 0, 1};         ///< a key's digit at rest
  float lockPulseScale = 1.1f;             ///< the lock's pulse, times its size
  float lockPulseTime = 0.5f;              ///< seconds of each half of a pulse
  int lockPulseLoops = 4;
  float completeDelay = 1.5f;  ///< main sequence: seconds from the door opening to the completion
  float resetDelay = 2.5f;     ///< scenario play: seconds from the door opening to the restart

  /// Sets up the combination: design 0's in the main sequence, the next design's in scenario
  /// play (once per visit).
  void onEnable() override;
  /// Scenario play: shows the next design's note and takes its combination. Returns the design.
  int ChangeHint();
  /// The combination of a design (design 0's for any design without one of its own).
  std::string combinationOf(int design) const;
  /// A key was pressed: true when it counts as one of the three digits.
  bool keyPressed(Level50Buttons& key);
  /// A key was let go: the third key's release compares the combination.
  void keyReleased();
  /// Appends a digit to the tapped ones.
  void pinChecker(const std::string& text);
  /// The door opened: the run ends once.
  void levelCleared();
  void ResetLevel() { ResetLevelWithAd(); }
  void ShowLevelCompleteDialogue() override { Level::ShowLevelCompleteDialogue(); }
  /// The design on show (-1 while the template's own is).
  int design() const { return design_; }

  void fields(ef::FieldVisitor& v) override;

 private:
  void rightCombination();
  void wrongCombination();
  int design_ = -1;
  bool setUp_ = false;
};

}  // namespace everyfix
