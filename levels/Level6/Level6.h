// The zipped jacket: a jacket on a clothes stand, zipped up to the collar. The player pulls the
// zip's slider down its track (Level6Zip); the jacket halves part as it goes (two animators
// scrubbed by the slider's progress) and the hand of a monkey hiding inside pokes out. When the
// slider's trigger meets the "end" marker (Level6ZipTrigger) the jacket falls open, the slider
// drops to the bottom and the monkey shows. Scenario play shows the next jacket design each time
// and, while the restart-pacing flag is down, resets in place after 1 s instead of reloading.
//
// Trap: with the pacing flag up an in-place reset becomes a reload, so entering the level must
// never go through ResetLevel(): entering only sets up the next design (onEnable).
#pragma once

#include <vector>

#include "core/level.h"
#include "engine/render.h"

namespace everyfix {

class Level6Zip;

class Level6 : public Level {
 public:
  EF_COMPONENT(Level6)

  Level6Zip* zipObj = nullptr;          ///< the slider
  ef::Object* zipObjDownPos = nullptr;  ///< the slider's lowest point, where it drops at the end
  std::vector<ef::Object*> jacket;      ///< the two closed jacket halves
  ef::Object* zipLines = nullptr;       ///< the closed teeth below the slider
  ef::Object* monkey = nullptr;         ///< the reveal: the jacket thrown open and the monkey
  std::vector<ef::SpriteRenderer*> zips;    ///< every renderer of zip teeth
  std::vector<ef::SpriteRenderer*> shirts;  ///< every renderer of a jacket half
  ef::SpriteRenderer* zipHook = nullptr;    ///< the pull tab
  ef::Image* tShirt = nullptr;
  ef::Image* tShirtPocket = nullptr;
  std::vector<ef::SpriteHandle> allZips, allShirts, allHooks, allTShirts, allTShirtsPockets;  ///< per design
  std::vector<ef::Object*> stickers;  ///< per design: the print on the t-shirt
  float yPos = 0;                     ///< the slider's starting world y, stored on start
  float resetDelay = 1;               ///< scenario play: seconds from the end to the reset
  float dropTime = 0.5f;              ///< seconds the slider takes to drop to its lowest point

  void onEnable() override;
  void start() override;
  /// The slider met the end: the jacket opens, the monkey shows, the run ends (once per round).
  void EndReached();
  /// Scenario play after an end: a reload when the pacing flag is up, else back to the start in
  /// place with the next design.
  void ResetLevel();
  /// Shows the next design (scenario play). Returns the design shown.
  int ChangeShirts();
  void ShowLevelCompleteDialogue() override { Level::ShowLevelCompleteDialogue(); }
  void fields(ef::FieldVisitor& v) override;

  /// The design on show (-1 while the template's own is).
  int design() const { return design_; }
  /// True from an end until the next in-place reset.
  bool roundEnded() const { return roundEnded_; }

 private:
  void resetInPlace();
  void showJacket(bool closed);
  int design_ = -1;
  bool setUp_ = false;
  bool roundEnded_ = false;
};

}  // namespace everyfix
