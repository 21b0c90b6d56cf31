#include "levels/Level24/Level24.h"

#include "core/level_registry.h"
#include "engine/asset_path.h"
#include "engine/fields.h"
#include "engine/engine.h"
#include "engine/tween.h"
#include "levels/Level24/Level24Bottle.h"

namespace everyfix {

void Level24::start() {
  for (const std::string& path : bottles) {
    try {
      templates_.push_back(ef::SceneFile::read(ef::assetPath(path)));
    } catch (const ef::SceneFileError& e) {
      ef::logLine(std::string("Bottle template broken: ") + e.what());
    }
  }
  // The hint picture is this first frame: show the belt as a player finds it a moment later, a
  // bottle halfway along (under the opener) and two more on their way.
  if (capturingHint() && bottleInitPos && bottleFinalPos && rideTime > 0) {
    const ef::Vec2 from = bottleInitPos->position(), to = bottleFinalPos->position();
    for (int i = 2; i >= 0; --i)
      if (ef::Object* b = SpawnBottle()) b->setPosition(from + (to - from) * (0.5f - static_cast<float>(i) * TimeGap / rideTime));
  }
  startSequence(conveyor());
}

ef::Sequence Level24::conveyor() {
  for (;;) {
    SpawnBottle();
    co_await ef::wait(TimeGap);
  }
}

ef::Object* Level24::SpawnBottle() {
  if (templates_.empty() || !bottlesContainer || !bottleInitPos || !bottleFinalPos) return nullptr;
  const int count = static_cast<int>(templates_.size());
  if (index < 0 || index >= count) index = 0;
  ef::Object* bottle = nullptr;
  try {
    bottle = ef::instantiate(scene(), templates_[static_cast<size_t>(index)], bottlesContainer, ef::assetRoot());
  } catch (const ef::SceneFileError& e) {
    ef::logLine(std::string("Bottle template broken: ") + e.what());
  }
  // The designs take turns; the first full round is reported once.
  if (++index >= count) {
    index = 0;
    if (!designReported_) {
      designReported_ = true;
      ResetDesignEvent(1);
    }
  }
  if (!bottle) return nullptr;
  bottle->setPosition(bottleInitPos->position());
  bottle->setRotation(0);
  bottle->setLocalScale(bottleInitPos->localScale());
  bottle->setAsFirstSibling();
  bottle->setActive(true);
  if (auto* b = bottle->getComponent<Level24Bottle>()) b->_script = this;
  ef::tween::move(bottle, bottleFinalPos->position(), rideTime).ease(ef::Ease::Linear).onComplete([this, ref = ef::Ref<ef::Object>(bottle)] {
    // A bottle that reached the end of the belt without meeting its end trigger goes too.
    if (ef::Object* b = ref.get()) scene().destroy(b);
  });
  _bottleClone = bottle;
  return bottle;
}

void Level24::ShowLevelCompleteDialogue() { Level::ShowLevelCompleteDialogue(); }

void Level24::fields(ef::FieldVisitor& v) {
  Level::fields(v);
  v.field("bottles", bottles);
  v.field("bottlesContainer", bottlesContainer);
  v.field("bottleInitPos", bottleInitPos);
  v.field("bottleFinalPos", bottleFinalPos);
  v.field("index", index);
  v.field("TimeGap", TimeGap);
  v.field("rideTime", rideTime);
  v.field("_bottleClone", _bottleClone);
}

EF_REGISTER_LEVEL(Level24);

}  // namespace everyfix
