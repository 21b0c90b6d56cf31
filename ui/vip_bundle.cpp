/*
 * Hides a level set's cover at scene start and turns an extra-level button's action into a level
 * start. The action finds the BundleLevel on the calling object, which hands its set and level
 * numbers to the selection.
 */
#include "ui/vip_bundle.h"

#include "engine/fields.h"
#include "engine/render.h"
#include "ui/level_selection.h"
#include "ui/ui_action.h"

namespace everyfix {

void VipBundle::start() {
  // The cover's parent dims the set behind it while it is closed; open, neither shows.
  if (ef::Object* p = object().parent())
    if (auto* img = p->getComponent<ef::Image>()) img->setEnabled(false);
  object().setActive(false);
}

void VipBundle::fields(ef::FieldVisitor& v) { v.field("adScript", adScript); }

void BundleLevel::LoadLevel() {
  // A selection set in the scene wins over the live one; with neither, nothing happens.
  LevelSelection* s = _script ? _script : LevelSelection::instance;
  if (s) s->OnClickSpecialLevel(bundleNumber, levelNumber);
}

void BundleLevel::fields(ef::FieldVisitor& v) {
  v.field("_script", _script);
  v.field("bundleNumber", bundleNumber);
  v.field("levelNumber", levelNumber);
}

EF_REGISTER_COMPONENT(VipBundle);
EF_REGISTER_COMPONENT(BundleLevel);

namespace {
UiActionRegistrar loadBundleLevel("BundleLevel.LoadLevel", [](const UiActionCall& c) {
  if (auto* b = c.self.getComponent<BundleLevel>()) b->LoadLevel();
});
}  // namespace

}  // namespace everyfix
