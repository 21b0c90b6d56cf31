/*
 * Sets up the slider's drag limits and turns its height into the jacket's opening. Progress is
 * recomputed from the current position every frame, so the animators follow the finger, the slide
 * back up and the drop at the end alike. Level6 also calls updateProgress and setCollidersEnabled
 * directly when it locks or resets the slider.
 */
#include "levels/Level6/Level6Zip.h"

#include "engine/fields.h"
#include "engine/math.h"
#include "engine/physics.h"
#include "engine/tween.h"
#include "levels/Level6/Level6.h"

namespace everyfix {

void Level6Zip::awake() {
  // The band is the two markers' heights, open at both ends: outside it the slider freezes.
  axis = ef::DragAxis::YOnly;
  clampY = true;
  band = ef::DragBand::Freeze;
  clampSpace = ef::DragSpace::World;
  clampMinObject = minX;
  clampMaxObject = maxX;
}

float Level6Zip::progressAt(float worldY) const {
  if (!upPos || !downPos) return 0;
  const float up = upPos->position().y, down = downPos->position().y;
  // Markers at the same height would make the division below a division by zero.
  if (up == down) return 0;
  // With up at 2 and down at -2, a height of 1 gives (2 - 1) / 4 = 0.25.
  return ef::clamp01((up - worldY) / (up - down));
}

void Level6Zip::updateProgress() {
  progressValue = progressAt(object().position().y);
  for (ef::Animator* a : {animObj, animObj2})
    if (a) a->setFloat("animSpeed", progressValue);
}

void Level6Zip::update() { updateProgress(); }

void Level6Zip::onPointerDown(const ef::PointerEvent& e) {
  // Comes before the kill, so a press after the end cannot cancel the drop.
  if (!is_dragable) return;
  ef::tween::killAll(&object());  // a slide back up stops under the finger
  screenPoint = e.screenPosition;
  Draggable::onPointerDown(e);
}

void Level6Zip::onPointerUp(const ef::PointerEvent& e) {
  Draggable::onPointerUp(e);
  if (zipSound) zipSound->stop();
}

void Level6Zip::returnToStart() {
  if (!defPosZip) return;
  // Speed based: returnSpeed is units a second, not a duration, so 1.5 units at 15 take 0.1 s.
  ef::tween::move(&object(), defPosZip->position(), returnSpeed).speedBased();
}

void Level6Zip::setCollidersEnabled(bool on) {
  for (auto& c : object().components())
    if (auto* collider = dynamic_cast<ef::Collider*>(c.get())) collider->setEnabled(on);
}

void Level6Zip::fields(ef::FieldVisitor& v) {
  Draggable::fields(v);
  v.field("_script", _script);
  v.field("defPosZip", defPosZip);
  v.field("animObj", animObj);
  v.field("animObj2", animObj2);
  v.field("screenPoint", screenPoint);
  v.field("offset", offset);
  v.field("progressValue", progressValue);
  v.field("upPos", upPos);
  v.field("downPos", downPos);
  v.field("maxX", maxX);
  v.field("minX", minX);
  v.field("dif", dif);
  v.field("newPos", newPos);
  v.field("isSoundPlaying", isSoundPlaying);
  v.field("zipSound", zipSound);
  v.field("returnSpeed", returnSpeed);
}

EF_REGISTER_COMPONENT(Level6Zip);

}  // namespace everyfix
