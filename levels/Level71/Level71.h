// The phone call: a phone's dial pad and, above it, a sticky note whose number hides under a
// sticker. Tapping the sticker peels it off and shows the number; the player types it (a delete
// key for slips, at most 8 digits) and presses the call key. The pad goes dead, the phone rings
// for 2 s, and 2.2 s after the call the level is complete when the digits on the display are
// exactly the number on the note (the digits light up green). Otherwise the digits turn red and after 1 s the level starts
// afresh, through the same restart as every level (it yields to a player leaving by home or back,
// and to the loading panel when the pacing flag is up). The same in both arrangements; no designs.
//
// The display holds one picture per typed digit, copied from the inactive `sampleNumber`; the
// newest digit is the row's first child and stands at the right end, so the row reads in the
// order the digits were typed.
//
// Traps:
//  - The digits are compared with what the display shows: a digit whose picture could not be made
//    is not typed at all.
//  - A deleted digit's picture is hidden at once and destroyed at the end of the frame.
#pragma once

#include <string>
#include <vector>

#include "core/level.h"
#include "engine/audio.h"
#include "engine/button.h"
#include "engine/render.h"

namespace everyfix {

class Level71 : public Level {
 public:
  EF_COMPONENT(Level71)
  static constexpr int kMaxDigits = 8;
  static constexpr double kRingDelay = 0.2;  ///< seconds from the call key to the ringing
  static constexpr double kRingTime = 2.0;   ///< seconds of ringing before the answer
  static constexpr double kRedTime = 1.0;    ///< seconds the wrong number shows red

  std::vector<int> dialedNumbers;     ///< the digits typed, in order
  std::vector<int> numberToCompare;   ///< the number on the note, digit by digit
  ef::Object* numbersParent = nullptr;  ///< the display row
  ef::Object* sampleNumber = nullptr;   ///< inactive digit picture the typed digits are copied from
  std::vector<ef::SpriteHandle> numberSprites;  ///< digit pictures by value, 0 to 9
  std::vector<ef::Button*> allBtns;     ///< every key of the pad; all go dead at the call
  std::vector<ef::Button*> digitBtns;   ///< the digit keys by value, 0 to 9
  ef::Button* backSpaceBtn = nullptr;
  ef::Button* dialBtn = nullptr;
  int numberOfInputDigits = 0;
  bool isCorrectNumber = false;
  ef::Object* sticker = nullptr;  ///< the note (its button): child 0 the sticker, child 1 the number
  /// The file a typed digit is built from (asset path); `sampleNumber` is an instance of it.
  std::string digitTemplate = "levels/Level71/digit.json";
  float digitSpacing = 80;  ///< reference pixels from one digit's centre to the next
  ef::AudioSource* dotSound = nullptr;        ///< a key
  ef::AudioSource* dialBtnSound = nullptr;    ///< the call key
  ef::AudioSource* paperPullSound = nullptr;  ///< the sticker peeled off
  ef::AudioSource* ringingSound = nullptr;
  ef::AudioSource* wrongSound = nullptr;      ///< the wrong number turning red
  ef::AudioSource* answerSound = nullptr;     ///< the right number answering
  ef::Color rightColor{0.525f, 0.820f, 0.384f, 1};  ///< the digits once the right number answers

  void OnClickSticker();
  void OnClickDialerNumberBtn(int n);
  void OnClickBackSpace();
  void OnClickDial();
  void levelCleared() { ShowLevelCompleteDialogue(); }
  void ShowLevelCompleteDialogue() override { Level::ShowLevelCompleteDialogue(); }

  /// True when `dialed` is exactly `number`: as many digits, each the same.
  static bool Matches(const std::vector<int>& dialed, const std::vector<int>& number);
  /// The typed digits' pictures, newest first (as the row orders them).
  std::vector<ef::Object*> digitImages() const;
  /// True from the call key to the end of the run.
  bool calling() const { return calling_; }

  void start() override;
  void fields(ef::FieldVisitor& v) override;

 private:
  ef::Sequence MakeCall();
  ef::Object* makeDigit(int n);
  void layoutRow();
  void tintDigits(ef::Color c);
  bool calling_ = false;
};

}  // namespace everyfix
