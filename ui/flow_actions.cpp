// The operations of the game core as button actions, so the interface and flow scene files bind
// their buttons by name ("LevelManager.CloseRateUs" ...). Each runs on the live object.
#include "core/hint.h"
#include "core/internet_check.h"
#include "core/level_manager.h"
#include "ui/ui_action.h"

namespace everyfix {

namespace {

#define EF_FLOW_ACTION(Name)                                                        \
  UiActionRegistrar reg_##Name("LevelManager." #Name, [](const UiActionCall&) { \
    if (auto* lm = LevelManager::instance) lm->Name();                            \
  })

EF_FLOW_ACTION(LoadNextLevel);
EF_FLOW_ACTION(Lose3XCoinsOffer);
EF_FLOW_ACTION(Claim3XCoinsOffer);
EF_FLOW_ACTION(ClaimBonusLevel);
EF_FLOW_ACTION(LoseBonueLevelOffer);
EF_FLOW_ACTION(CloseRateUs);
EF_FLOW_ACTION(OnClickHome);
EF_FLOW_ACTION(OnNotification);
EF_FLOW_ACTION(ShowHint);
EF_FLOW_ACTION(CloseHintScreen);
EF_FLOW_ACTION(ShowHintBulb);
EF_FLOW_ACTION(VideoWatchedForHint);

#undef EF_FLOW_ACTION

// The hint button and the bulb run their own component's operation (the one on the clicked object).
UiActionRegistrar hintButton("Hint.OnClickHintUIBtn", [](const UiActionCall& c) {
  if (auto* h = c.self.getComponent<Hint>()) h->OnClickHintUIBtn();
});
UiActionRegistrar hintBulb("HintBulb.OnClickBulb", [](const UiActionCall& c) {
  if (auto* b = c.self.getComponent<HintBulb>()) b->OnClickBulb();
});

// The no-network dialogue's OK button names the watcher of its own scene.
UiActionRegistrar networkOk("InternetConnectivityCheck.OnClickOKtoCheckConnection", [](const UiActionCall& c) {
  auto* check = c.target ? c.target->getComponent<InternetConnectivityCheck>()
                         : c.self.scene().findComponent<InternetConnectivityCheck>();
  if (check) check->OnClickOKtoCheckConnection();
});

}  // namespace

}  // namespace everyfix
