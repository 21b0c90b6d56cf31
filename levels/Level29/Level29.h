// The running tap: a tap over a sink, running at full flow. The player turns it off by pushing the
// grip on its handwheel to the right, again and again (Level29TapDrag); while it turns, the stream
// and the splash shrink and the rush drops from high to medium to low (Level29Tap). When the stream
// is gone the level is cleared. In scenario play the closed tap opens again with pushes to the left,
// and every full close or open is a finished play.
//
// The level root carries this component; it has no fields of its own.
#pragma once

#include "core/level.h"

namespace everyfix {

class Level29 : public Level {
 public:
  EF_COMPONENT(Level29)
  void ShowLevelCompleteDialogue() override { Level::ShowLevelCompleteDialogue(); }
};

}  // namespace everyfix
