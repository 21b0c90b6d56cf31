/*
 * Polls the store on update and, the first time it cannot save, builds a banner out of scene
 * objects. While banner_ is set, update only counts it down and finally destroys it. shown stays
 * true afterwards, so a store that goes on failing raises no second note.
 */
#include "core/save_notice.h"

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/render.h"
#include "engine/screen.h"
#include "engine/store.h"
#include "engine/time.h"

namespace everyfix {

namespace {
constexpr int kSortingOrder = 31000;  // above dialogues and the video overlay
}

void SaveNotice::awake() { object().setPersistent(true); }

void SaveNotice::update() {
  if (banner_) {
    left_ -= ef::Time::unscaledDeltaTime();
    if (left_ <= 0) {
      scene().destroy(banner_);
      banner_ = nullptr;
    }
    return;
  }
  if (!shown && ef::PrefStore::current().cannotSave()) show();
}

void SaveNotice::show() {
  shown = true;
  left_ = kShowSeconds;
  ef::logLine("SAVE NOTICE");
  ef::Scene& s = scene();
  ef::Object* root = s.createRect("SaveNoticeBanner", nullptr, {ef::kRefWidth, ef::kRefHeight});
  // The banner is a root of its own, not a child of this component's object, so it needs its own
  // mark to outlast a scene change.
  root->setPersistent(true);
  auto* canvas = root->addComponent<ef::Canvas>();
  canvas->sortingLayer = "UI";
  canvas->sortingOrder = kSortingOrder;
  ef::Object* panel = s.createRect("panel", root, {960, 220});
  panel->setAnchoredPosition({0, 700});
  auto* back = panel->addComponent<ef::Image>();
  back->setColor(ef::Color{0.06f, 0.09f, 0.16f, 0.9f});
  // Neither the panel nor its text takes raycasts, so presses reach what lies under them.
  back->raycast = false;
  ef::Object* label = s.createRect("text", panel, {900, 200});
  auto* t = label->addComponent<ef::Text>();
  t->fontSize = 44;
  t->setColor(ef::Color::white());
  t->raycast = false;
  t->setText(kText);
  banner_ = root;
}

void SaveNotice::fields(ef::FieldVisitor& v) { v.field("shown", shown); }

EF_REGISTER_COMPONENT(SaveNotice);

}  // namespace everyfix
