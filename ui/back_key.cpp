/*
 * Scans the scene for marked buttons that can be pressed now, and clicks the one with the highest
 * draw rank.
 */
#include "ui/back_key.h"

#include "engine/button.h"
#include "engine/scene.h"

namespace everyfix {

bool pressBackChoice(ef::Scene& scene) {
  ef::Button* best = nullptr;
  int64_t bestRank = 0;
  for (BackKey* k : scene.findComponents<BackKey>()) {
    auto* b = k->object().getComponent<ef::Button>();
    if (!b || !b->interactable || !k->isActiveAndEnabled()) continue;
    const int64_t rank = k->object().effectiveDrawRank();
    // On equal ranks the first one found stays chosen.
    if (!best || rank > bestRank) {
      best = b;
      bestRank = rank;
    }
  }
  if (!best) return false;
  best->click();
  return true;
}

EF_REGISTER_COMPONENT(BackKey);

}  // namespace everyfix
