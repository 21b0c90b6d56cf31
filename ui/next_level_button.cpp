/*
 * Chooses the picture for the level after the current one when the button starts, and reloads the
 * saved minimum time each time the button is enabled.
 */
#include "ui/next_level_button.h"

#include "core/game_manager.h"
#include "core/pref_keys.h"
#include "core/saved_values.h"
#include "engine/fields.h"
#include "engine/store.h"
#include "ui/ui_manager.h"

namespace everyfix {

void NextLevelButton::onEnable() { minTime = saved::getFloat(keys::kMinTime, 10.0f, 0.0f, 3600.0f); }

void NextLevelButton::start() {
  if (!myImg) return;
  const std::vector<std::string>* imgs = UiManager::instance ? &UiManager::instance->nextLevelsImgs : nullptr;
  std::string pick = nextImg;
  if (imgs && !imgs->empty()) {
    // With GetLevelNumber() at 4 the pick is entry 5; a list of five ends at entry 4, so the first
    // picture is shown instead.
    size_t next = static_cast<size_t>(GameManager::Instance().GetLevelNumber()) + 1;
    pick = next < imgs->size() ? (*imgs)[next] : (*imgs)[0];
  }
  if (!pick.empty()) myImg->sprite = ef::TextureStore::instance().sprite(pick);
}

void NextLevelButton::fields(ef::FieldVisitor& v) {
  v.field("myImg", myImg);
  v.field("nextImg", nextImg);
  v.field("nextBtn", nextBtn);
  v.field("minTime", minTime);
}

EF_REGISTER_COMPONENT(NextLevelButton);

}  // namespace everyfix
