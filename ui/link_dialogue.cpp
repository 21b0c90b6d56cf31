/*
 * Builds the link dialogue from an inline JSON template and drives it as ordinary scene objects.
 * show() looks for it by name under the Canvas, makes it when none is there, then sets the
 * address, raises it and activates it. close() and the OK button only deactivate it, so the same
 * objects serve the next link. No pointer is kept between calls: the scene itself is the record,
 * and a newly loaded scene gets its own dialogue on first use.
 */
#include "ui/link_dialogue.h"

#include "engine/asset_path.h"
#include "engine/button.h"
#include "engine/engine.h"
#include "engine/render/ui_graphics.h"
#include "engine/scene.h"
#include "engine/scene_file.h"

namespace everyfix::LinkDialogue {

namespace {

// Must equal the name of the template's first object, because existing() finds the dialogue by it.
// If they differed, show() would build another copy on every call and close() would find nothing
// to close.
constexpr const char* kName = "LinkDialogue";

// Drawn with the interface's own panel, ribbon and button art; the address wraps inside the panel.
constexpr const char* kTemplate = R"({
  "objects": [
    {"name": "LinkDialogue", "active": false, "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0],
     "components": [{"type": "Image", "fields": {"color": "#1d1a2bb3"}}, {"type": "Button", "fields": {"pressedScale": 1}}]},
    {"parent": ".", "name": "Panel", "sizeDelta": [860, 720],
     "components": [{"type": "Image", "fields": {"sprite": "assets/ui/panel.svg", "type": "Sliced"}}]},
    {"parent": "Panel", "name": "Ribbon", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "anchoredPosition": [0, -10],
     "sizeDelta": [700, 140],
     "components": [{"type": "Image", "fields": {"sprite": "assets/ui/ribbon.svg", "type": "Sliced", "raycastTarget": false}}]},
    {"parent": "Panel/Ribbon", "name": "Title", "anchoredPosition": [0, 5], "sizeDelta": [600, 90],
     "components": [{"type": "Text", "fields": {"text": "Open this page", "fontSize": 56, "color": "#fff6e6",
                                                 "outlineColor": "#3b2a33", "outlineWidth": 5, "raycastTarget": false}}]},
    {"parent": "Panel", "name": "Message", "anchoredPosition": [0, 130], "sizeDelta": [740, 120],
     "components": [{"type": "Text", "fields": {"text": "No browser could be opened. The page is at:",
                                                 "fontSize": 42, "color": "#3b2a33", "raycastTarget": false}}]},
    {"parent": "Panel", "name": "Address", "anchoredPosition": [0, -20], "sizeDelta": [740, 170],
     "components": [{"type": "Text", "fields": {"text": "", "fontSize": 40, "color": "#2f95b3", "raycastTarget": false}}]},
    {"parent": "Panel", "name": "OK", "anchoredPosition": [0, -230], "sizeDelta": [400, 133],
     "components": [{"type": "Image", "fields": {"sprite": "assets/ui/button_primary.svg", "type": "Sliced"}},
                    {"type": "Button"}]},
    {"parent": "Panel/OK", "name": "Label", "anchoredPosition": [0, 8], "sizeDelta": [300, 90],
     "components": [{"type": "Text", "fields": {"text": "OK", "fontSize": 64, "color": "#fff6e6",
                                                 "outlineColor": "#3b2a33", "outlineWidth": 5, "raycastTarget": false}}]}
  ]
})";

ef::Object* canvasOf(ef::Scene& scene) { return scene.findRoot("Canvas"); }

ef::Object* existing(ef::Scene& scene) {
  ef::Object* canvas = canvasOf(scene);
  return canvas ? canvas->find(kName) : nullptr;
}

ef::Object* make(ef::Scene& scene, ef::Object* canvas) {
  // Parsed on the first call and kept for later scenes. If parsing throws, the static stays
  // uninitialised and the next call tries again.
  static const ef::SceneFile tmpl = ef::SceneFile::parse(kTemplate, "link dialogue");
  // The template's root is inactive, so the new dialogue stays hidden until show() has put the
  // address in.
  ef::Object* d = ef::instantiate(scene, tmpl, canvas, ef::assetRoot());
  // The handler holds a plain pointer to the dialogue, which is an ancestor of the button that
  // owns the handler.
  if (auto* ok = d->find("Panel/OK"); ok && ok->getComponent<ef::Button>()) {
    ok->getComponent<ef::Button>()->onClick.subscribe([d] { d->setActive(false); });
  }
  return d;
}

}  // namespace

ef::Object* show(ef::Scene& scene, const std::string& url) {
  ef::Object* canvas = canvasOf(scene);
  if (!canvas) return nullptr;
  ef::Object* d = existing(scene);
  if (!d) {
    // A template that cannot be parsed or built ends as a warning and a null result, so callers
    // have to expect null even when the scene has a Canvas.
    try {
      d = make(scene, canvas);
    } catch (const std::exception& e) {
      ef::logWarning(std::string("Link dialogue: ") + e.what());
      return nullptr;
    }
  }
  // Done on every call, since a reused dialogue still holds the previous address.
  if (auto* address = d->find("Panel/Address"); address && address->getComponent<ef::Text>())
    address->getComponent<ef::Text>()->setText(url);
  // Objects added to the Canvas since the last use come after the dialogue and would be drawn over
  // it.
  d->setAsLastSibling();
  d->setActive(true);
  ef::logLine("Link dialogue: " + url);
  return d;
}

bool close(ef::Scene& scene) {
  ef::Object* d = existing(scene);
  // existing() also returns a dialogue that is hidden, so its active state decides. A second
  // close() in a row therefore gives false.
  if (!d || !d->activeSelf()) return false;
  d->setActive(false);
  return true;
}

}  // namespace everyfix::LinkDialogue
