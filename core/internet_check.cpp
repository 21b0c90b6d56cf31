/*
 * Polls the network from one endless coroutine and turns the answers into tweens on the dialogue's
 * panel. The passes and the OK button share isNoNetwrokDialogueOpen, which opening and closing
 * both set before looking for a dialogue, so it follows the last transition even when none is
 * assigned. Both also kill the panel's running tweens first, so the newest call decides its scale.
 */
#include "core/internet_check.h"

#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/services.h"
#include "engine/tween.h"

namespace everyfix {

bool InternetConnectivityCheck::online() { return ef::Services::current().network->reachable(); }

ef::Object* InternetConnectivityCheck::panel() const {
  return NoNetworkDialogue ? NoNetworkDialogue->child(0) : nullptr;
}

void InternetConnectivityCheck::start() { startSequence(CheckLoop()); }

ef::Sequence InternetConnectivityCheck::CheckLoop() {
  for (;;) {
    // The wait comes first, so the first check falls kPassSeconds after the loop starts.
    co_await ef::wait(kPassSeconds);
    if (online()) {
      closeDialogue();
    } else if (!isNoNetwrokDialogueOpen) {
      openDialogue();
    }
  }
}

void InternetConnectivityCheck::OnClickOKtoCheckConnection() {
  if (!online()) return;
  closeDialogue();
}

void InternetConnectivityCheck::openDialogue() {
  ef::logLine("OPEN");
  isNoNetwrokDialogueOpen = true;
  if (!NoNetworkDialogue) return;
  NoNetworkDialogue->setActive(true);
  ef::Object* p = panel();
  if (!p) return;
  ef::tween::killAll(p);
  ef::tween::sequence()
      .append(ef::tween::scale(p, 1.2f, 0.25))
      .append(ef::tween::scale(p, 1.0f, 0.25))
      .target(p);
}

void InternetConnectivityCheck::closeDialogue() {
  isNoNetwrokDialogueOpen = false;
  if (!NoNetworkDialogue) return;
  ef::Object* p = panel();
  // With no panel there is no tween to carry the hide, so it happens at once.
  if (!p) {
    NoNetworkDialogue->setActive(false);
    return;
  }
  ef::tween::killAll(p);
  ef::Object* dialogue = NoNetworkDialogue;
  ef::tween::sequence()
      .append(ef::tween::scale(p, 1.2f, 0.25))
      .append(ef::tween::scale(p, 0.3f, 0.25))
      .appendCallback([dialogue] { dialogue->setActive(false); })
      .target(p);
}

void InternetConnectivityCheck::fields(ef::FieldVisitor& v) {
  v.field("NoNetworkDialogue", NoNetworkDialogue);
  v.field("isNoNetwrokDialogueOpen", isNoNetwrokDialogueOpen);
}

EF_REGISTER_COMPONENT(InternetConnectivityCheck);

}  // namespace everyfix
