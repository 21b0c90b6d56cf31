/*
 * Runs the cat's single jump from a tap to lying down again. The tap swaps the picture and sets
 * `jumping_`, `update()` then carries her towards the chosen spot, and a delayed call restores the
 * lying pose. `jumped_` is never cleared, so a second tap does nothing.
 */
#include "levels/Level53/Level53Cat.h"

#include <algorithm>

#include "core/level.h"
#include "engine/fields.h"
#include "engine/physics.h"
#include "engine/render.h"
#include "engine/time.h"
#include "engine/tween.h"

namespace everyfix {

namespace {
constexpr int kLyingOrder = 10;
// The higher order draws her in front of sprites with lower orders during the flight.
constexpr int kJumpingOrder = 50;
}  // namespace

void Level53Cat::start() {
  ef::tween::scale(&object(), breathScale, 1).ease(ef::Ease::Linear).loops(-1, ef::Loop::Yoyo);
}

ef::Object* Level53Cat::spot() const {
  // An index outside the list gives null, which callers treat as nowhere to jump.
  if (currPosition < 0 || currPosition >= static_cast<int>(catJumpPositions.size())) return nullptr;
  return catJumpPositions[currPosition];
}

void Level53Cat::onPointerDown(const ef::PointerEvent&) {
  auto* box = object().getComponent<ef::BoxCollider>();
  if (jumped_ || !box || !box->enabled()) return;
  jumped_ = true;
  box->setEnabled(false);
  Level::vibrate(VibrationType::rigid);
  if (auto* level = object().getComponentInParent<Level>()) level->playSound(catSound);
  showPose(true);
  jumping_ = spot() != nullptr;
  // With no spot to fly to she lies down again at once, but the tap is still spent.
  if (!jumping_) showPose(false);
}

void Level53Cat::update() {
  if (!jumping_ || landing_) return;
  ef::Object* to = spot();
  if (!to) return;
  const ef::Vec2 here = object().position(), there = to->position();
  if ((there - here).length() > kArrivedDistance) {
    // The step is a share of what remains: at 60 frames a second, 6 × 1/60 closes a tenth of the
    // way. The clamp stops a frame longer than 1/6 s from overshooting the spot.
    const float k = std::clamp(catSpeed * static_cast<float>(ef::Time::deltaTime()), 0.0f, 1.0f);
    object().setPosition(here + (there - here) * k);
    return;
  }
  // Set before the delay starts, so the frames in between do not schedule a second landing.
  landing_ = true;
  invoke("LieDown", kLieDownDelay, [this] {
    showPose(false);
    jumping_ = false;
  });
}

void Level53Cat::showPose(bool jumping) {
  if (auto* sprite = object().getComponent<ef::SpriteRenderer>()) {
    sprite->setEnabled(!jumping);
    sprite->sortingOrder = jumping ? kJumpingOrder : kLyingOrder;
  }
  if (!object().children().empty()) object().children().front()->setActive(jumping);
}

void Level53Cat::fields(ef::FieldVisitor& v) {
  v.field("catJumpPositions", catJumpPositions);
  v.field("currPosition", currPosition);
  v.field("catSpeed", catSpeed);
  v.field("catSound", catSound);
  v.field("breathScale", breathScale);
}

EF_REGISTER_COMPONENT(Level53Cat);

}  // namespace everyfix
