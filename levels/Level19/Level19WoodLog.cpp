/*
 * Takes one log from split to replacement: BurstWoodLog() shows the split and, in scenario play,
 * schedules DestroyMe(), which builds the successor and removes this log.
 */
#include "levels/Level19/Level19WoodLog.h"

#include "engine/animator.h"
#include "engine/asset_path.h"
#include "engine/fields.h"
#include "engine/physics.h"
#include "engine/scene_file.h"
#include "levels/Level19/Level19.h"

namespace everyfix {

void Level19WoodLog::BurstWoodLog() {
  if (burst_) return;
  burst_ = true;
  if (shadow) shadow->setActive(false);
  if (auto* box = object().getComponent<ef::BoxCollider>()) box->setEnabled(false);
  if (auto* anim = object().getComponent<ef::Animator>()) anim->setEnabled(true);
  if (woodPar) woodPar->play();
  // Falls back to 2 s when no level is set; in the main sequence the log stays split.
  if (!Level::isSimple()) invoke("DestroyMe", _script ? _script->replaceDelay : 2.0f, [this] { DestroyMe(); });
}

void Level19WoodLog::DestroyMe() {
  if (Level::restartPacingFlag() && _script) _script->ResetLevelWithAd();
  ef::Object* fresh = nullptr;
  // A broken template is logged and leaves `fresh` null: the place stays empty, yet the old log
  // still goes.
  try {
    fresh = ef::instantiate(scene(), ef::assetPath(myLog), object().parent(), ef::assetRoot());
  } catch (const ef::SceneFileError& e) {
    ef::logLine(std::string("Log template broken: ") + e.what());
  }
  if (fresh) {
    fresh->setName(object().name());
    fresh->setPosition(object().position());
    fresh->setRotation(object().rotation());
    fresh->setSiblingIndex(object().siblingIndex());
    if (auto* log = fresh->getComponent<Level19WoodLog>()) {
      // Handed on so that the successor counts towards the same level, uses the same shadow and
      // can be replaced in turn.
      log->_script = _script;
      log->shadow = shadow;
      log->myLog = myLog;
    }
    if (shadow) shadow->setActive(true);
  }
  scene().destroy(&object(), kGoneDelay);
}

void Level19WoodLog::fields(ef::FieldVisitor& v) {
  v.field("_script", _script);
  v.field("shadow", shadow);
  v.field("woodPar", woodPar);
  v.field("myLog", myLog);
}

EF_REGISTER_COMPONENT(Level19WoodLog);

}  // namespace everyfix
