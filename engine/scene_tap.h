// "Did the player tap the scene this frame?", for things that answer a tap anywhere on the screen
// rather than a press on themselves (an axe that jumps to the finger, an opener that strikes).
//
//   void update() override {
//     if (ef::sceneTapped(levelRoot)) swingAt(ef::Input::pointerWorld());
//   }
//
// A tap belongs to the scene under `root` when the primary pointer went down this frame, the game
// clock runs, and the topmost interface element under the finger is one of `root`'s own or is
// drawn beneath everything `root` draws (a backdrop behind the level). A press on the top bar, a
// button, an open dialogue or the dimmed backdrop behind it is the interface's, and a press while
// the game is paused (game speed 0) is nobody's.
//
// Traps:
//  - Call it in update() (or later in the frame): the pointer's state is this frame's from the
//    input phase on.
//  - Without a render system (a test engine) only interface elements with a pointer handler are
//    known, as Input::isPointerOverInterface() sees them.
#pragma once

#include "engine/scene.h"

namespace ef {

/// True when the primary pointer went down this frame on what `root` shows (see above).
bool sceneTapped(const Object& root);

/// Whether a press at the screen point (reference pixels, y up) would be `root`'s by the same
/// rule, whatever the pointer does; false while the game is paused.
bool sceneOwnsPoint(const Object& root, Vec2 screen);

}  // namespace ef
