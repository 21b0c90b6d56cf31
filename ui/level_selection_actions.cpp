// The selection's operations as button actions, so both scene files bind their buttons by name.
// Each runs on the component of the clicked object (or its `target`), or on the live selection.
#include "core/level_catalogue.h"
#include "engine/engine.h"
#include "ui/level_selection.h"
#include "ui/level_selection_chapters.h"
#include "ui/level_selection_covers.h"
#include "ui/ui_action.h"

namespace everyfix {

namespace {

template <class T>
T* componentFor(const UiActionCall& c) {
  if (c.target)
    if (auto* t = c.target->getComponent<T>()) return t;
  return c.self.getComponentInParent<T>();
}

UiActionRegistrar clickLevel("LevelSelection.OnClickLevel", [](const UiActionCall& c) {
  if (auto* s = LevelSelection::instance) s->OnClickLevel(c.number);
});
// A challenge button (number = its challenge place): while its cover is on, a tap asks for the
// video; after, it plays the level of that place from the main sequence, where the flow finds it.
UiActionRegistrar clickChallenge("LevelSelection.OnClickChallengeLevel", [](const UiActionCall& c) {
  if (auto* cover = c.self.getComponent<ChallengeLevelBtn>(); cover && cover->locked()) {
    cover->callRewarded();
    return;
  }
  const auto& places = LevelCatalogue::challenges();
  const int main = c.number >= 0 && c.number < static_cast<int>(places.size()) ? LevelCatalogue::mainIndexOf(places[c.number]) : -1;
  if (main < 0) {
    ef::logWarning("Challenge place " + std::to_string(c.number) + " has no level in the main sequence");
    return;
  }
  if (auto* s = LevelSelection::instance) s->OnClickLevel(main);
});
UiActionRegistrar tabs("LevelSelection.switch_Chapter_Levels", [](const UiActionCall& c) {
  if (auto* s = LevelSelection::instance) s->switch_Chapter_Levels(c.number != 0);
});
UiActionRegistrar coins("PageLock.UnlockWithCoins", [](const UiActionCall& c) {
  if (auto* l = componentFor<PageLock>(c)) l->UnlockWithCoins();
});
UiActionRegistrar video("PageLock.callRewarded", [](const UiActionCall& c) {
  if (auto* l = componentFor<PageLock>(c)) l->callRewarded();
});
UiActionRegistrar unlock("PageLock.UnlockPage", [](const UiActionCall& c) {
  if (auto* l = componentFor<PageLock>(c)) l->UnlockPage();
});
UiActionRegistrar setValue("AutoScrollChapter.SetValue", [](const UiActionCall& c) {
  if (auto* a = componentFor<AutoScrollChapter>(c)) a->SetValue();
});

}  // namespace

}  // namespace everyfix
