// Watches the network and shows the no-network dialogue while the device is offline.
//
// Every 3 s of game time a pass asks the device whether the internet is reachable:
//  - online: the dialogue closes (its panel swells to 1.2 and shrinks to 0.3, 0.25 s each, then
//    the dialogue hides). This runs on every online pass; on a hidden dialogue nothing shows.
//  - offline and closed: "OPEN" is logged, the dialogue shows and its panel pops (1.2, then 1).
//  - offline and open: nothing.
// So an offline device sees the dialogue at most 3 s after the scene starts. The OK button
// checks again at once and closes only when the device is back online; scene files bind it with
// the action "InternetConnectivityCheck.OnClickOKtoCheckConnection".
//
// Trap: the closing hide is part of the panel's tween, so a pass that reopens the dialogue
// while it is still closing cancels the hide along with the shrink.
#pragma once

#include "engine/component.h"

namespace everyfix {

class InternetConnectivityCheck : public ef::Component {
 public:
  EF_COMPONENT(InternetConnectivityCheck)
  static constexpr double kPassSeconds = 3.0;

  /// The dialogue; its child 0 is the panel that pops.
  ef::Object* NoNetworkDialogue = nullptr;
  bool isNoNetwrokDialogueOpen = false;

  void OnClickOKtoCheckConnection();

  void start() override;
  void fields(ef::FieldVisitor& v) override;

 private:
  ef::Sequence CheckLoop();
  void openDialogue();
  void closeDialogue();
  ef::Object* panel() const;
  static bool online();
};

}  // namespace everyfix
