/*
 * Turns a tap on the level into one swing: update() polls for the tap, swingAt() moves the axe and
 * restarts its chop, and hits are left to the blade's trigger.
 */
#include "levels/Level19/Level19Axe.h"

#include <algorithm>

#include "core/level.h"
#include "engine/animator.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/input.h"
#include "engine/scene_tap.h"

namespace everyfix {

void Level19Axe::start() {
  if (auto* level = object().getComponentInParent<Level>()) level_ = &level->object();
}

void Level19Axe::update() {
  // `level_` is tested before it is dereferenced, so an axe with no Level above it takes no taps.
  if (!is_dragable || !level_ || !ef::sceneTapped(*level_)) return;
  swingAt(ef::Input::pointerWorld());
}

void Level19Axe::swingAt(ef::Vec2 world) {
  // Five sounds still give range(0, 1), a single one gives range(0, 0), and an empty list skips
  // the draw.
  const int choices = std::min<int>(2, static_cast<int>(axeMovementSound.size()));
  if (choices > 0 && Level::canPlaySounds())
    if (ef::AudioSource* s = axeMovementSound[static_cast<size_t>(ef::Engine::current().random().range(0, choices - 1))]) s->play();
  object().setPosition(world + offset);
  if (ef::Object* swing = object().child(0))
    if (auto* anim = swing->getComponent<ef::Animator>()) {
      // A tap during a chop restarts it; swings do not queue.
      anim->setEnabled(true);
      anim->rebind();
    }
}

void Level19Axe::fields(ef::FieldVisitor& v) {
  v.field("is_dragable", is_dragable);
  v.field("is_allowed_to_return", is_allowed_to_return);
  v.field("DragSpeed", DragSpeed);
  v.field("isPointerDown", isPointerDown);
  v.field("offset", offset);
  v.field("screenPoint", screenPoint);
  v.field("old_position", old_position);
  v.field("old_scale", old_scale);
  v.field("offsetToBeAdded", offsetToBeAdded);
  v.field("axeMovementSound", axeMovementSound);
}

EF_REGISTER_COMPONENT(Level19Axe);

}  // namespace everyfix
