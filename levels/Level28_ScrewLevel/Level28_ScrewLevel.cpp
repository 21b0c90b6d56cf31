/*
 * Watches the screws and runs the ending when the last one is done. Each update polls
 * CheckCondition until isWin is set, then levelCleared starts the ending. The screws and the
 * driver call back into this class for their sounds, and the driver reads isWin to refuse further
 * presses.
 */
#include "levels/Level28_ScrewLevel/Level28_ScrewLevel.h"

#include <functional>

#include "core/level_registry.h"
#include "engine/fields.h"
#include "engine/scene.h"
#include "engine/tween.h"
#include "levels/Level28_ScrewLevel/Level28_Screw.h"
#include "levels/Level28_ScrewLevel/Level28_ScrewDriver.h"

namespace everyfix {

void Level28_ScrewLevel::start() {
  if (!_driver) {
    // Depth first, so the first driver met in child order wins; the std::function lets the lambda
    // call itself by name.
    std::function<Level28_ScrewDriver*(ef::Object&)> find = [&](ef::Object& o) -> Level28_ScrewDriver* {
      if (auto* d = o.getComponent<Level28_ScrewDriver>()) return d;
      for (int i = 0; i < o.childCount(); ++i)
        if (auto* d = find(*o.child(i))) return d;
      return nullptr;
    };
    _driver = find(object());
  }
  if (ScrewRotatingAudio) ScrewRotatingAudio->setVolume(0);
  if (!isSimple()) ResetDesignEvent(1);
}

void Level28_ScrewLevel::update() {
  if (!isWin && CheckCondition()) {
    // Set before levelCleared so the condition is not polled again.
    isWin = true;
    levelCleared();
  }
}

bool Level28_ScrewLevel::CheckCondition() const {
  // Without this an empty list would pass the loop and win on the first update.
  if (_Screws.empty()) return false;
  for (const Level28_Screw* s : _Screws)
    if (!s || !s->isOk) return false;
  return true;
}

void Level28_ScrewLevel::SetRotatingVolume(bool on) {
  // The sound setting is read only at this call, so a change during a turn shows at the next one.
  if (ScrewRotatingAudio) ScrewRotatingAudio->setVolume(on && canPlaySounds() ? 1.0f : 0.0f);
}

void Level28_ScrewLevel::levelCleared() {
  if (ended() || clearing()) return;
  if (!isSimple()) {
    if (_driver) _driver->OnWin();
    // The slide takes 2 s and the delay below is 2.1 s, so it finishes before the restart.
    for (ef::Object* o : movingObjects)
      if (o) ef::tween::anchorMoveX(o, -kSlideDistance, kSlideTime).relative();
  }
  clearAfter(0, kResetDelay);
}

void Level28_ScrewLevel::fields(ef::FieldVisitor& v) {
  Level::fields(v);
  v.field("_driver", _driver);
  v.field("isWin", isWin);
  v.field("_Screws", _Screws);
  v.field("ScrewDriverPickAudio", ScrewDriverPickAudio);
  v.field("ScrewDriverDropAudio", ScrewDriverDropAudio);
  v.field("ScrewRotatingAudio", ScrewRotatingAudio);
  v.field("ScrewRotateCompleteSound", ScrewRotateCompleteSound);
  v.field("movingObjects", movingObjects);
}

EF_REGISTER_LEVEL(Level28_ScrewLevel);

}  // namespace everyfix
