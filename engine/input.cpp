/*
 * Turns queued platform events into one frame's pointer state and delivers presses, drags,
 * releases and clicks to objects. Each input call consumes events up to the first accepted press
 * or release, then works out the delta and dispatches. A press picks its target from the interface
 * and collider pickers and stores it in pressed_; later drags and the release go to that same
 * object, wherever the pointer is by then. The static Input queries read the state left by the
 * latest call.
 */
#include "engine/input.h"

#include "engine/camera.h"
#include "engine/component.h"
#include "engine/screen.h"

namespace ef {

// Without a main camera the centre of the reference screen maps to the world origin.
Vec2 screenToWorld(Vec2 screen) {
  if (Camera* cam = Camera::main()) return cam->screenToWorld(screen);
  return {(screen.x - kRefWidth * 0.5f) / kPixelsPerUnit, (screen.y - kRefHeight * 0.5f) / kPixelsPerUnit};
}

TouchPhase InputSystem::phase() const {
  // The press and release flags come first because held_ is already true on the press frame and
  // already false on the release frame.
  if (down_) return TouchPhase::Began;
  if (up_) return TouchPhase::Ended;
  if (held_) return moved_ ? TouchPhase::Moved : TouchPhase::Stationary;
  return TouchPhase::None;
}

namespace {
// Climbs from the hit object to the nearest one, itself included, with an active, enabled
// component that handles pointers.
Object* handlerOf(Object* hit) {
  for (Object* o = hit; o; o = o->parent())
    for (auto& c : o->components())
      if (c->handlesPointer() && c->isActiveAndEnabled()) return o;
  return nullptr;
}
}  // namespace

Object* InputSystem::interfaceTargetAt(Vec2 screen) const {
  if (!uiPicker_) return nullptr;
  std::vector<Object*> hits;
  uiPicker_(screenToWorld(screen), hits);
  // The topmost raycast target blocks what lies beneath; its press bubbles up to a handler.
  return hits.empty() ? nullptr : handlerOf(hits.front());
}

Object* InputSystem::pickTarget(Vec2 screen, bool& viaInterface) const {
  Vec2 world = screenToWorld(screen);
  Object* uiTop = nullptr;
  int64_t uiRank = -1;
  if (uiPicker_) {
    std::vector<Object*> hits;
    uiPicker_(world, hits);
    if (!hits.empty()) {
      uiTop = hits.front();
      uiRank = uiTop->effectiveDrawRank();
    }
  }
  Object* best = nullptr;
  int64_t bestRank = -2;
  if (colliderPicker_) {
    std::vector<Object*> hits;
    colliderPicker_(world, hits);
    for (Object* o : hits) {
      int64_t r = o->effectiveDrawRank();
      if (r >= bestRank) {  // later colliders win ties
        best = o;
        bestRank = r;
      }
    }
  }
  Object* handler = uiTop ? handlerOf(uiTop) : nullptr;
  // The topmost interface element blocks what is drawn beneath it, handler or not (a dialogue's
  // dimmed backdrop stops taps on the level). A collider drawn above it takes the press, and so
  // does a collider on the element itself (an interface object with a body) when the element
  // has no interface handler of its own.
  bool related = best && uiTop && (best == uiTop || uiTop->isChildOf(best) || best->isChildOf(uiTop));
  // The comparison is strict, so at equal ranks the interface wins: a collider at 5 loses to an
  // interface element at 5, unless they are related and no handler was found.
  if (best && (!uiTop || bestRank > uiRank || (related && !handler))) {
    viaInterface = false;
    return best;
  }
  viaInterface = handler != nullptr;
  return handler;
}

PointerEvent InputSystem::makeEvent(Object* target) const {
  return PointerEvent{pos_, screenToWorld(pos_), delta_, target};
}

void InputSystem::deliver(Object* target, bool viaInterface, void (Component::*fn)(const PointerEvent&),
                          bool includeInactive) const {
  if (!target) return;
  PointerEvent ev = makeEvent(target);
  // Handlers may destroy components or change the list while it is being walked, so references are
  // collected first and each is checked again just before its call.
  std::vector<Ref<Component>> comps;
  for (auto& c : target->components()) comps.emplace_back(c.get());
  for (auto& ref : comps) {
    Component* c = ref.get();
    if (!c || c->destroying()) continue;
    if (viaInterface && !c->handlesPointer()) continue;
    if (!includeInactive && !c->isActiveAndEnabled()) continue;
    (c->*fn)(ev);
  }
}

void InputSystem::input(Engine&) {
  // These flags last one frame; held_ carries over until a release is taken.
  down_ = up_ = back_ = moved_ = false;
  lastPos_ = pos_;
  // Moves are taken up to the next press or release; that one ends this frame's batch.
  while (!queue_.empty()) {
    PlatformEvent e = queue_.front();
    Vec2 screen = imageToScreen(e.position);
    if (e.type == PlatformEvent::Type::PointerMove) {
      pos_ = screen;
      moved_ = true;
      queue_.pop_front();
      continue;
    }
    if (e.type == PlatformEvent::Type::Back) {
      back_ = true;
      queue_.pop_front();
      continue;
    }
    if (e.type == PlatformEvent::Type::PointerDown) {
      if (held_) {  // a second press without a release: treat as a move
        pos_ = screen;
        queue_.pop_front();
        continue;
      }
      pos_ = screen;
      down_ = held_ = true;
      queue_.pop_front();
      // Leaves the rest of the queue for the next call, so a press and release that arrive
      // together still show as two frames, down and then up.
      break;
    }
    if (e.type == PlatformEvent::Type::PointerUp) {
      // A release with no press before it is dropped, so up_ is set only when a hold ends.
      if (!held_) {
        queue_.pop_front();
        continue;
      }
      pos_ = screen;
      up_ = true;
      held_ = false;
      queue_.pop_front();
      break;
    }
    queue_.pop_front();  // other kinds are the application's business
  }
  // Zero on the press frame, so the jump from the last known position to a new touch does not
  // count as movement.
  delta_ = down_ ? Vec2{} : pos_ - lastPos_;
  overInterface_ = (held_ || up_) && interfaceTargetAt(pos_) != nullptr;

  if (back_) onBack();
  if (down_) {
    bool via = false;
    Object* target = pickTarget(pos_, via);
    pressed_ = target;
    pressPos_ = pos_;
    pressedViaInterface_ = via;
    if (target) deliver(target, via, &Component::onPointerDown, false);
  } else if (held_) {
    // Sent on every held frame after the press, even when the pointer has not moved.
    if (Object* t = pressed_.get()) deliver(t, pressedViaInterface_, &Component::onPointerDrag, false);
  }
  if (up_) {
    if (Object* t = pressed_.get()) {
      // Inactive components are included so that one disabled during the hold still learns that
      // the press ended.
      deliver(t, pressedViaInterface_, &Component::onPointerUp, true);
      bool via = false;
      // pressed_ is read again because the release handlers may have destroyed the object.
      Object* under = pressed_.get() ? pickTarget(pos_, via) : nullptr;
      // With nothing under the release point, a pointer that ended within kTapSlop of the press
      // still clicks, which covers a target that is no longer pickable there.
      const bool tapped = !under && (pos_ - pressPos_).length() <= kTapSlop;
      if (pressed_.get() && (under == t || tapped) && t->activeInHierarchy())
        deliver(t, pressedViaInterface_, &Component::onPointerClick, false);
    }
    pressed_ = nullptr;
  }
}

// Forgets the target so that a pointer held across the load sends no drag or release to an object
// of the old scene.
void InputSystem::beforeSceneLoad(Engine&) { pressed_ = nullptr; }

namespace {
// Null without an engine or input system; the queries below then answer false, zero or None.
InputSystem* sys() { return Engine::hasCurrent() ? Engine::current().system<InputSystem>() : nullptr; }
}  // namespace

bool Input::pointerDown() { auto* s = sys(); return s && s->down(); }
bool Input::pointerHeld() { auto* s = sys(); return s && s->held(); }
bool Input::pointerUp() { auto* s = sys(); return s && s->up(); }
Vec2 Input::pointerPosition() { auto* s = sys(); return s ? s->position() : Vec2{}; }
Vec2 Input::pointerWorld() { return screenToWorld(pointerPosition()); }
Vec2 Input::pointerDelta() { auto* s = sys(); return s ? s->delta() : Vec2{}; }
TouchPhase Input::touchPhase() { auto* s = sys(); return s ? s->phase() : TouchPhase::None; }
// Still 1 on the release frame, when held() is already false.
int Input::touchCount() { auto* s = sys(); return s && (s->held() || s->up()) ? 1 : 0; }
bool Input::backPressed() { auto* s = sys(); return s && s->back(); }
bool Input::isPointerOverInterface() { auto* s = sys(); return s && s->overInterface(); }

}  // namespace ef
