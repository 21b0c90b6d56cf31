#include "levels/Level37/Level37Meat.h"

#include "engine/fields.h"
#include "engine/physics.h"
#include "engine/tween.h"
#include "levels/Level37/Level37.h"

namespace everyfix {

namespace {
void setFirstChildShown(ef::Object* o, bool shown) {
  if (ef::Object* c = o ? o->child(0) : nullptr) c->setActive(shown);
}
}  // namespace

// 1. Press: picked up (only while draggable), with its sound.
void Level37Meat::onPointerDown(const ef::PointerEvent& e) {
  if (!is_dragable) return;
  if (_Script) _Script->playSound(pickSound);
  isPointerDown = true;
  Draggable::onPointerDown(e);
}

// 3. Release: back to where it was picked up, unless it went into the funnel.
void Level37Meat::onPointerUp(const ef::PointerEvent& e) {
  isPointerDown = false;
  Draggable::onPointerUp(e);
}

void Level37Meat::onTriggerEnter(ef::Collider& other) {
  ef::Object* funnel = other.gameObject();
  if (inMachine_ || !funnel || funnel->name() != kFunnelName) return;
  dropInto(*funnel);
}

void Level37Meat::dropInto(ef::Object& funnel) {
  ef::Object* target = Level::dropTargetOf(funnel);
  if (!target) return;
  // 1. Out of the player's hands for good, and the funnel takes nothing more.
  inMachine_ = true;
  is_dragable = false;
  is_allowed_to_return = false;
  if (auto* box = funnel.getComponent<ef::BoxCollider>()) box->setEnabled(false);
  // 2. The hop onto the funnel point.
  ef::Object* meat = &object();
  ef::Object* funnelObj = &funnel;
  ef::tween::jump(meat, target->position(), kJumpPower, 1, kJumpTime).onComplete([this, meat, target, funnelObj] {
    // 3. Over the funnel the meat is the funnel's picture, dropping in.
    setFirstChildShown(meat, false);
    setFirstChildShown(target, true);
    ef::tween::move(target, funnelObj->position(), kDropTime).onComplete([this, meat, target, funnelObj] {
      // 4. Down in the funnel: the crank can turn.
      setFirstChildShown(funnelObj, true);
      setFirstChildShown(target, false);
      if (_Script) _Script->MeatPlacedInMachine();
      meat->setActive(false);
    });
  });
}

void Level37Meat::fields(ef::FieldVisitor& v) {
  Draggable::fields(v);
  v.field("_Script", _Script);
  v.field("old_position", old_position);
  v.field("offset", offset);
  v.field("isPointerDown", isPointerDown);
  v.field("pickSound", pickSound);
}

EF_REGISTER_COMPONENT(Level37Meat);

}  // namespace everyfix
