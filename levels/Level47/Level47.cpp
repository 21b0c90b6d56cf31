/*
 * Runs a can-stomping level: a button press drives the shoe down and up, and a respawn clones a
 * can from a template. Simple play goes on until count reaches cansToWin, which is tested at a
 * respawn and not at the stomp; otherwise a random look is asked for each time. isShoeMoving keeps
 * stomps from overlapping, and isWin stops further cans in simple play.
 */
#include "levels/Level47/Level47.h"

#include <string>

#include "core/level_registry.h"
#include "engine/asset_path.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/physics.h"
#include "engine/scene_file.h"
#include "engine/tween.h"
#include "levels/Level47/Level47Shoe.h"

namespace everyfix {

void Level47::start() {
  isDragCan = true;
  if (stompButton) stompButton->onClick.subscribe([this] { PressCan(); });
  ReSpawn();
}

ef::Object* Level47::makeCan(int look) {
  // Look 0 must exist even when another is asked for, because its parent receives the clone. With
  // no templates, index 0 fails the range test and null comes back.
  if (look < 0 || look >= static_cast<int>(canPrefab.size()) || !canPrefab[look] || !canPrefab[0]) return nullptr;
  ef::Object* tmpl = canPrefab[look];
  ef::Object* copy = nullptr;
  try {
    copy = ef::instantiate(scene(), ef::SceneFile::capture(*tmpl), canPrefab[0]->parent(), ef::assetRoot());
  } catch (const ef::SceneFileError& e) {
    ef::logLine(std::string("Can template broken: ") + e.what());
    return nullptr;
  }
  copy->setName(tmpl->name() + "(Clone)");
  copy->setPosition(tmpl->position());
  copy->setActive(true);
  current_ = copy;
  return copy;
}

void Level47::ReSpawn() {
  const bool first = firstSpawn_;
  firstSpawn_ = false;
  if (isSimple()) {
    if (isWin) return;
    // The win is tested before a can is made: a count of 5 against a cansToWin of 5 ends the level
    // without another can.
    if (count >= cansToWin) {
      levelCleared();
      return;
    }
    makeCan(0);
    return;
  }
  const int looks = static_cast<int>(canPrefab.size());
  makeCan(looks > 0 ? ef::Engine::current().random().range(0, looks - 1) : 0);
  ResetDesignEvent(1);
  // The spawn made by start must not restart the level; only a later one may.
  if (!first && restartPacingFlag()) ResetLevelWithAd();
}

void Level47::ReSpawnWithTime(float time) {
  invoke("ReSpawn", time, [this] { ReSpawn(); });
}

void Level47::PressCan() {
  if (isShoeMoving || !shoeToMove || !showUpPos || !showDownPos) return;
  playSound(clickSound);
  isShoeMoving = true;
  if (auto* box = shoeToMove->getComponent<ef::BoxCollider>()) box->setEnabled(true);
  auto stomp = ef::tween::sequence();
  stomp.append(ef::tween::moveY(shoeToMove, showDownPos->position().y, downTime).ease(ef::Ease::Linear));
  stomp.append(ef::tween::moveY(shoeToMove, showUpPos->position().y, upTime).ease(ef::Ease::Linear));
  // The flag drops before the shoe is told, so a new press is already accepted when stompEnded
  // runs.
  stomp.target(shoeToMove).onComplete([this] {
    isShoeMoving = false;
    if (auto* shoe = shoeToMove->getComponent<Level47Shoe>()) shoe->stompEnded();
  });
}

void Level47::levelCleared() {
  isWin = true;
  markCleared();
}

void Level47::fields(ef::FieldVisitor& v) {
  Level::fields(v);
  v.field("shoeToMove", shoeToMove);
  v.field("showUpPos", showUpPos);
  v.field("showDownPos", showDownPos);
  v.field("isDragCan", isDragCan);
  v.field("count", count);
  v.field("onDotedLine", onDotedLine);
  v.field("isWin", isWin);
  v.field("canPrefab", canPrefab);
  v.field("isShoeMoving", isShoeMoving);
  v.field("stompButton", stompButton);
  v.field("clickSound", clickSound);
  v.field("cansToWin", cansToWin);
  v.field("downTime", downTime);
  v.field("upTime", upTime);
  v.field("respawnDelay", respawnDelay);
  v.field("crushedBoxSize", crushedBoxSize);
  v.field("crushedBoxOffset", crushedBoxOffset);
}

EF_REGISTER_LEVEL(Level47);

}  // namespace everyfix
