// Basketball flick. A ball rests on an open hand at the bottom of a gym wall, a basket hangs up
// on the left and a board counts the baskets scored since the game started ("BasketBallCount",
// put to 0 by the splash). A tap on the hand flips it up and back down: the palm throws the ball
// by physics, a ball through the hoop scores and clears the level, a ball that falls out of the
// screen comes back to the hand.
//
// Simple arrangement: one basket clears it. Scenario play: one design; a basket restarts the
// level half a second later with the counter one higher.
#pragma once

#include <string>

#include "core/level.h"
#include "engine/render.h"

namespace everyfix {

class Level62 : public Level {
 public:
  EF_COMPONENT(Level62)

  bool ballSpawner = true;        ///< a fallen ball is put back on the hand; cleared at a basket
  ef::Text* counterText = nullptr;
  float completeDelay = 0.5f;     ///< simple arrangement: seconds from the basket to the completion
  float resetDelay = 0.5f;        ///< scenario play: seconds from the basket to the restart

  void start() override;
  void fields(ef::FieldVisitor& v) override;

  /// A basket: the timed ending (once a run) and the counter one up. Later calls do nothing.
  void levelCleared();
  void ResetLevel() { ResetLevelWithAd(); }
  void ShowLevelCompleteDialogue() override { Level::ShowLevelCompleteDialogue(); }

  /// "07", "12": the count with a leading zero below 10.
  static std::string counterLabel(int n);

 private:
  void refreshCounter();
};

}  // namespace everyfix
