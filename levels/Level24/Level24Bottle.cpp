/*
 * Opens a bottle at most once: the cap is cut loose to finish its own animation, the particles
 * start, and outside simple mode the level may be told to restart.
 */
#include "levels/Level24/Level24Bottle.h"

#include "core/level.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/ref.h"
#include "engine/tween.h"
#include "levels/Level24/Level24.h"

namespace everyfix {

void Level24Bottle::RemoveCap() {
  if (isOpen) return;
  isOpen = true;
  if (ef::Object* c = cap) {
    c->setParent(object().parent());  // it no longer rides with the bottle
    const float turn = ef::Engine::current().random().range(90.0f, 270.0f);
    // Each 0.2 s loop adds the same random turn again. The spin has no end of its own; it lasts
    // until the landing below destroys the cap.
    ef::tween::localRotate(c, turn, 0.2).relative().loops(-1, ef::Loop::Incremental).ease(ef::Ease::Linear);
    ef::tween::jump(c, c->position() + capJump, capJumpPower, 1, capJumpTime).onComplete([ref = ef::Ref<ef::Object>(c)] {
      if (ef::Object* gone = ref.get()) gone->scene().destroy(gone);
    });
    // The jump will destroy the cap, so the bottle must not keep pointing at it.
    cap = nullptr;
  }
  if (bubblesPar) bubblesPar->play();
  if (!Level::isSimple() && Level::restartPacingFlag() && _script) _script->ResetLevelWithAd();
}

void Level24Bottle::fields(ef::FieldVisitor& v) {
  v.field("_script", _script);
  v.field("cap", cap);
  v.field("bubblesPar", bubblesPar);
  v.field("isOpen", isOpen);
  v.field("capJump", capJump);
  v.field("capJumpPower", capJumpPower);
  v.field("capJumpTime", capJumpTime);
}

EF_REGISTER_COMPONENT(Level24Bottle);

}  // namespace everyfix
