/*
 * Turns pointer events into vertical movement of the hook and brings it back after release. A
 * press records the grab offset and stops any running return; drags then set the height and tilt,
 * and the release starts the return sequence. Both the return and a fish's reel-in aim at the rest
 * position stored at start. The line is laid out again from the hook's current pose in the late
 * update.
 */
#include "levels/Level56/Level56Hook.h"

#include <algorithm>
#include <cmath>

#include "engine/fields.h"
#include "engine/time.h"
#include "levels/Level56/Level56.h"

namespace everyfix {

namespace {
// −180..180, the way a tilt read back as an angle above 180 is stored as angle − 360.
float wrapDegrees(float a) {
  // fmod keeps the sign and leaves less than a full turn, so one correction is enough: 190 becomes
  // −170, and −180 becomes 180.
  a = std::fmod(a, 360.0f);
  if (a > 180.0f) a -= 360.0f;
  if (a <= -180.0f) a += 360.0f;
  return a;
}
}  // namespace

void Level56Hook::start() {
  initialPoss = object().position();
  initialRot = 0;
}

void Level56Hook::onPointerDown(const ef::PointerEvent& e) {
  is_dragable = true;
  offset = e.worldPosition - object().position();
  // The finger has the hook again: a return still under way would pull against it.
  returnSequence_.stop();
  Level::vibrate(VibrationType::rigid, true);
}

void Level56Hook::onPointerDrag(const ef::PointerEvent& e) {
  if (!is_dragable) return;
  playDragSound();
  ef::Object& o = object();
  float y = e.worldPosition.y - offset.y;
  const float low = minY ? minY->position().y : y;
  const float high = maxY ? maxY->position().y : y;
  // The markers may come in either order; std::clamp needs its lower bound first.
  y = std::clamp(y, std::min(low, high), std::max(low, high));
  o.setPosition({o.position().x, y});
  if ((o.position() - initialPoss).length() > kTiltDistance)
    o.setLocalRotation(wrapDegrees(o.localRotation() + ef::Time::deltaTime() * e.worldPosition.x * kTiltRate));
}

void Level56Hook::onPointerUp(const ef::PointerEvent&) {
  Level::stopVibration();
  // The whirr must start before the sequence, whose first step runs at once: with the hook already
  // at rest, rodPoss ends immediately and stops the sound.
  if (_script) _script->playSound(hookBackSound);
  if (hookSound) hookSound->stop();
  returnSequence_.stop();
  returnSequence_ = startSequence(rodPoss());
}

void Level56Hook::playDragSound() {
  if (hookSound && Level::canPlaySounds() && !hookSound->isPlaying()) hookSound->play();
}

ef::Sequence Level56Hook::rodPoss() {
  ef::Object& o = object();
  while ((o.position() - initialPoss).length() > kRestDistance) {
    // At 60 frames a second t is about 0.083; without the clamp, a frame longer than 0.2 s would
    // overshoot the rest.
    const float t = std::clamp(kReturnRate * ef::Time::deltaTime(), 0.0f, 1.0f);
    o.setPosition(o.position() + (initialPoss - o.position()) * t);
    const float turn = wrapDegrees(initialRot - o.localRotation());
    o.setLocalRotation(o.localRotation() + turn * t);
    co_await ef::nextFrame();
  }
  if (hookBackSound) hookBackSound->stop();
}

void Level56Hook::lateUpdate() { followLine(); }

void Level56Hook::followLine() {
  if (!line || !lineTop) return;
  const ef::Vec2 top = lineTop->position();
  const ef::Vec2 eye = object().transformPoint(lineEye);
  const ef::Vec2 up = top - eye;
  ef::Object& l = line->object();
  l.setPosition((top + eye) * 0.5f);
  // Zero when the top is straight above the eye; an up of (1, 1) gives −45 degrees.
  l.setRotation(std::atan2(-up.x, up.y) * ef::kRadToDeg);
  line->size.y = up.length();
}

void Level56Hook::fields(ef::FieldVisitor& v) {
  v.field("_script", _script);
  v.field("fishRodPos", fishRodPos);
  v.field("minY", minY);
  v.field("maxY", maxY);
  v.field("is_dragable", is_dragable);
  v.field("hookSound", hookSound);
  v.field("hookBackSound", hookBackSound);
  v.field("line", line);
  v.field("lineTop", lineTop);
  v.field("lineEye", lineEye);
  v.field("initialPoss", initialPoss);
  v.field("offset", offset);
}

EF_REGISTER_COMPONENT(Level56Hook);

}  // namespace everyfix
