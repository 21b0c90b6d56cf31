#include "levels/Level16/Level16HarvestDrag.h"

#include <algorithm>
#include <cmath>

#include <memory>

#include "core/level.h"
#include "engine/fields.h"
#include "engine/render.h"

namespace everyfix {

namespace {
constexpr float kDegPerRad = 57.29577951308232f;

// The wheels roll: each tread picture scrolls backwards by its own width (one period of its
// stripes) every 0.4 s. The cutter spins a full turn clockwise every 0.2 s.
// TODO(kit-spawn): keep these as clip files beside the level once clips as data land.
const bool kClipsRegistered = [] {
  auto treadX = [](ef::Object& o) {
    auto* im = o.getComponent<ef::Image>();
    return im ? im->uvOffset.x : 0.0f;
  };
  auto setTreadX = [](ef::Object& o, float x) {
    if (auto* im = o.getComponent<ef::Image>()) im->uvOffset.x = x;
  };
  auto rolling = ef::AnimationClip::make("Level16Tyres").length(0.4f).loop();
  for (const char* tread : {"Tread0", "Tread1", "Tread2", "Tread3"})
    rolling.floatValue(tread, treadX, setTreadX, {{0.0f, 0.0f}, {0.4f, 1.0f}});
  auto tyres = std::make_shared<ef::AnimatorController>();
  tyres->state("Roll", std::move(rolling));
  ef::AnimatorController::registerNamed("Level16Tyres", tyres);

  auto spin = ef::AnimationClip::make("Level16Fan").length(0.2f).loop().rotation("", {{0.0f, 0.0f}, {0.2f, -360.0f}});
  auto fan = std::make_shared<ef::AnimatorController>();
  fan->state("Spin", std::move(spin));
  ef::AnimatorController::registerNamed("Level16Fan", fan);
  return true;
}();

void enable(ef::Object* o, bool on) {
  if (auto* anim = o ? o->getComponent<ef::Animator>() : nullptr)
    if (anim->enabled() != on) anim->setEnabled(on);
}
}  // namespace

void Level16HarvestDrag::start() {
  level_ = object().getComponentInParent<Level>();
  startPos = object().position();
  lastPos_ = startPos;
  lastRot_ = object().rotation();
  setRunning(false);
}

void Level16HarvestDrag::onPointerDown(const ef::PointerEvent& e) {
  if (!is_dragable) return;
  isPointerDown = true;
  old_position = object().localPosition();
  old_scale = object().localScale();
  screenPoint = e.screenPosition;
  pointer_ = e.worldPosition;
  offset = object().position() - e.worldPosition;
}

void Level16HarvestDrag::onPointerDrag(const ef::PointerEvent& e) { pointer_ = e.worldPosition; }

void Level16HarvestDrag::onPointerUp(const ef::PointerEvent&) { isPointerDown = false; }

void Level16HarvestDrag::update() {
  if (is_dragable && isPointerDown) drive();
  // TODO(kit-drag): use the engine's "has it moved" helper once it lands.
  const ef::Vec2 pos = object().position();
  const float rot = object().rotation();
  const float turned = std::abs(std::remainder(rot - lastRot_, 360.0f));
  moving_ = std::abs(pos.x - lastPos_.x) > moveEpsilon || std::abs(pos.y - lastPos_.y) > moveEpsilon ||
            turned > turnEpsilonDeg;
  lastPos_ = pos;
  lastRot_ = rot;
  setRunning(moving_);
}

void Level16HarvestDrag::drive() {
  ef::Object& o = object();
  const ef::Vec2 target = pointer_ + offset + offsetToBeAdded;
  const ef::Vec2 gap = target - o.position();
  if (gap.length() > turnEpsilon) o.setRotation(std::atan2(gap.y, gap.x) * kDegPerRad);
  o.setPosition(o.position() + gap * std::clamp(DragSpeed, 0.0f, 1.0f));
}

void Level16HarvestDrag::setRunning(bool running) {
  enable(tyres, running);
  enable(fan, running);
  if (!machineSound) return;
  if (!running) {
    machineSound->stop();
    return;
  }
  if (!machineSound->isPlaying() && level_) level_->playSound(machineSound);
}

void Level16HarvestDrag::fields(ef::FieldVisitor& v) {
  v.field("tyres", tyres);
  v.field("fan", fan);
  v.field("is_dragable", is_dragable);
  v.field("isPointerDown", isPointerDown);
  v.field("is_allowed_to_return", is_allowed_to_return);
  v.field("DragSpeed", DragSpeed);
  v.field("rotSpeed", rotSpeed);
  v.field("old_position", old_position);
  v.field("old_scale", old_scale);
  v.field("screenPoint", screenPoint);
  v.field("offset", offset);
  v.field("offsetToBeAdded", offsetToBeAdded);
  v.field("machineSound", machineSound);
  v.field("startPos", startPos);
  v.field("turnEpsilon", turnEpsilon);
  v.field("moveEpsilon", moveEpsilon);
  v.field("turnEpsilonDeg", turnEpsilonDeg);
}

EF_REGISTER_COMPONENT(Level16HarvestDrag);

}  // namespace everyfix
