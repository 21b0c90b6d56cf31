/*
 * Slides a row of pages sideways. PagerMotion derives the row's offset from a target page and the
 * elapsed time; PageSnap feeds it frame time and writes the result to the content's x.
 * GoToScreen() copies the public settings into the motion first, so changed settings take effect
 * at the next request. PressCanceller works apart from both.
 */
#include "ui/pager.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/input.h"
#include "engine/time.h"

namespace everyfix {

namespace {
// Ease-out cubic: quick to leave, soft to land, the feel of a flicked page.
float easeOut(double t) {
  // Halfway through the time, u is 0.5 and the slide has covered 1 - 0.125 = 0.875 of its way.
  const double u = 1.0 - std::clamp(t, 0.0, 1.0);
  return static_cast<float>(1.0 - u * u * u);
}
}  // namespace

// The inner max keeps the upper bound from dropping below 0, which std::clamp does not allow: with
// 4 pages, 7 becomes 3; with 0 pages, any request becomes 0.
int PagerMotion::clampPage(int p) const { return std::clamp(p, 0, std::max(pageCount, 1) - 1); }

int PagerMotion::goTo(int page) {
  const int p = clampPage(page);
  if (p == target_) return p;
  // Must be read before target_ and elapsed_ change, since offset() uses both; this lets a running
  // slide be redirected without a jump.
  from_ = offset();
  target_ = p;
  elapsed_ = 0;
  return p;
}

void PagerMotion::snap(int page) {
  target_ = clampPage(page);
  elapsed_ = 1e9;
}

void PagerMotion::advance(double dt) {
  if (moving()) elapsed_ += dt;
}

float PagerMotion::offset() const {
  const float to = -static_cast<float>(target_) * pageWidth;
  if (!moving() || seconds <= 0) return to;
  return from_ + (to - from_) * easeOut(elapsed_ / seconds);
}

void PressCanceller::cancel() {
  if (button_) return;
  auto* input = ef::Engine::current().system<ef::InputSystem>();
  ef::Object* pressed = input ? input->pressed() : nullptr;
  ef::Button* b = pressed ? pressed->getComponentInParent<ef::Button>() : nullptr;
  // A button that was already disabled is not taken, or restoreWhenReleased() would wrongly enable
  // it.
  if (!b || !b->interactable) return;
  b->setInteractable(false);
  button_ = b;
}

void PressCanceller::restoreWhenReleased() {
  if (!button_ || ef::Input::pointerHeld()) return;
  button_->setInteractable(true);
  button_ = nullptr;
}

void PageSnap::awake() {
  motion_.pageCount = pageCount;
  motion_.pageWidth = pageWidth;
  motion_.seconds = slideSeconds;
  motion_.snap(startingPage);
  apply();
}

void PageSnap::GoToScreen(int page) {
  const int before = motion_.target();
  motion_.pageCount = pageCount;
  motion_.pageWidth = pageWidth;
  motion_.seconds = slideSeconds;
  const int now = motion_.goTo(page);
  // Raised as the slide begins, not when the row arrives.
  if (now != before) OnPageChanged(now);
}

void PageSnap::update() {
  if (!motion_.moving()) return;
  motion_.advance(ef::Time::deltaTime());
  apply();
}

void PageSnap::apply() {
  if (!content) return;
  ef::Vec2 p = content->anchoredPosition();
  content->setAnchoredPosition({motion_.offset(), p.y});
}

void PageSnap::fields(ef::FieldVisitor& v) {
  v.field("content", content);
  v.field("pageCount", pageCount);
  v.field("pageWidth", pageWidth);
  v.field("slideSeconds", slideSeconds);
  v.field("startingPage", startingPage);
}

EF_REGISTER_COMPONENT(PageSnap);

}  // namespace everyfix
