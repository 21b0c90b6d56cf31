// The phone's back key (Escape and the mouse's back button on the desktop).
//
// Every overlay names its way out in the scene: a `BackKey` on the button that the back key
// presses while that button is shown (a dialogue's close or "no thanks" button, the pause
// panel's continue, the hint screen's close). The key presses the topmost one drawn, so it
// closes what is open first, through the same path as a tap: a rate dialogue closed by the key
// moves the level flow on exactly as its close button does. With nothing open the scene does its
// own back (UiManager::OnBackKey, MainMenu).
#pragma once

#include "engine/component.h"

namespace ef {
class Scene;
}

namespace everyfix {

/// Marks a button as the way out of the overlay it sits on.
class BackKey : public ef::Component {
 public:
  EF_COMPONENT(BackKey)
};

/// Clicks the topmost shown, interactable button marked with BackKey. False when there is none.
bool pressBackChoice(ef::Scene& scene);

}  // namespace everyfix
