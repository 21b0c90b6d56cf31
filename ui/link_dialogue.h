// The dialogue that shows a link's address when no browser could open it (none installed, or the
// launcher failed), so the privacy policy and the other pages stay readable: the player can type
// the address in elsewhere. A dimmed screen, a panel with the address and an OK button that
// closes it; the back key closes it too.
//
//   LinkDialogue::show(scene, "https://...");   // made under the scene's Canvas on first use
//
// It stands apart from the interface's one-at-a-time dialogues: it opens over whichever of them
// showed the link (the settings), and closing it leaves that one open.
#pragma once

#include <string>

namespace ef {
class Object;
class Scene;
}  // namespace ef

namespace everyfix::LinkDialogue {

/// Opens the dialogue with `url` (the address replaces the one shown, if it is open). Null when
/// the scene has no Canvas to show it on.
ef::Object* show(ef::Scene& scene, const std::string& url);
/// Closes it; false when it was not open.
bool close(ef::Scene& scene);

}  // namespace everyfix::LinkDialogue
