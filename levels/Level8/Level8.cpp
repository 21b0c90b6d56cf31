#include "levels/Level8/Level8.h"

#include "core/level_registry.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/tween.h"

namespace everyfix {

void Level8::start() {
  playSound(tvNoise);
  if (!isSimple()) Change();
}

int Level8::Change() {
  const int count = static_cast<int>(allLevels.size());
  if (count == 0) return -1;
  const int r = GetRandomNumber(0, count);
  // A saved counter from an older template with more designs must not index past the list.
  design_ = r >= 0 && r < count ? r : 0;
  ResetDesignEvent(design_);
  for (ef::Object* room : allLevels)
    if (room) room->setActive(false);
  if (allLevels[design_]) allLevels[design_]->setActive(true);
  // A design without its own clip keeps the meow the template set.
  if (meowSound && design_ < static_cast<int>(clips.size()) && ef::Engine::hasCurrent())
    if (auto* audio = ef::Engine::current().system<ef::AudioSystem>())
      meowSound->setClip(audio->clips().load(clips[design_]));
  return design_;
}

void Level8::PictureFixed() {
  // In the simple arrangement markCleared() runs ShowLevelCompleteDialogue() itself; scenario
  // play only records the success, so the ending is started here.
  if (!markCleared()) return;
  if (!isSimple()) ShowLevelCompleteDialogue();
}

void Level8::ShowLevelCompleteDialogue() {
  if (tvNoise) tvNoise->stop();
  playSound(meowSound);
  playSound(morningSound);
  hop();
  if (isSimple()) {
    Level::ShowLevelCompleteDialogue();
    return;
  }
  invoke("ResetLevel", resetDelay, [this] { ResetLevel(); });
}

// The cat of the design on show hops twice as its show comes back.
void Level8::hop() {
  for (ef::Object* room : allLevels) {
    if (!room || !room->activeSelf()) continue;
    if (ef::Object* cat = room->find("Cat")) {
      const float y = cat->anchoredPosition().y;
      ef::tween::anchorMoveY(cat, y + catHop, 0.16).ease(ef::Ease::OutQuad).loops(4, ef::Loop::Yoyo);
    }
    return;
  }
}

void Level8::fields(ef::FieldVisitor& v) {
  Level::fields(v);
  v.field("tvNoise", tvNoise);
  v.field("meowSound", meowSound);
  v.field("morningSound", morningSound);
  v.field("allLevels", allLevels);
  v.field("clips", clips);
  v.field("resetDelay", resetDelay);
  v.field("catHop", catHop);
}

EF_REGISTER_LEVEL(Level8);

}  // namespace everyfix
