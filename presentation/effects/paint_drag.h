// The paint-and-erase tool of scene files: the engine's rubbing tool (ef::EraseTool, the drag with
// an erase mask that takes input from the press to the release) under the name scenes give it.
// See engine/erase_tool.h for what it does and its traps.
#pragma once

#include "engine/erase_tool.h"

namespace everyfix {

class PaintDrag : public ef::EraseTool {
 public:
  EF_COMPONENT(PaintDrag)
};

}  // namespace everyfix
