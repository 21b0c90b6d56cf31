// Pointer input: one pointer model for mouse and touch (the primary finger).
//
// Three ways in, as levels need them:
//  - events on objects: the press goes to the topmost object under the pointer — an interface
//    element that takes pointer events (found by the interface ray cast, bubbling up to the
//    nearest object with a handler) or a collider (the one drawn on top); then a drag step every
//    frame while the pointer stays down, moved or not, whatever the press handler did; then the
//    release, even if the object was hidden meanwhile (not if it was destroyed);
//  - global polling through `Input` (down / held / up this frame, touch phase, position);
//  - `Input::isPointerOverInterface()` for level code that must ignore taps on the interface.
// One press or release is taken per frame, so a press and a release never land in one frame.
//
// A click is a release over the element that took the press, or a release where the press was
// (within kTapSlop) with nothing else to take it: a tap on a button that moves under a still
// finger (a dialogue popping in, a list settling) still clicks it.
#pragma once

#include <deque>
#include <functional>
#include <vector>

#include "engine/engine.h"
#include "engine/event.h"
#include "engine/platform.h"

namespace ef {

struct PointerEvent {
  Vec2 screenPosition;  ///< reference pixels, origin lower-left, y up
  Vec2 worldPosition;   ///< through the main camera
  Vec2 delta;           ///< screen pixels moved since the last frame
  Object* target = nullptr;
};

enum class TouchPhase { None, Began, Moved, Stationary, Ended };

class InputSystem : public System {
 public:
  /// Reference pixels a finger may wander between press and release and still tap what it pressed.
  static constexpr float kTapSlop = 24;

  /// Finds candidates under a world point. The interface picker returns objects topmost first.
  using Picker = std::function<void(Vec2 world, std::vector<Object*>& out)>;
  void setInterfacePicker(Picker p) { uiPicker_ = std::move(p); }
  void setColliderPicker(Picker p) { colliderPicker_ = std::move(p); }

  /// Queues a device event (from the platform or the test driver) for the next input phase.
  void push(const PlatformEvent& e) { queue_.push_back(e); }
  bool hasQueuedEvents() const { return !queue_.empty(); }

  void input(Engine& e) override;
  void beforeSceneLoad(Engine& e) override;

  // Polling state of this frame.
  bool down() const { return down_; }
  bool held() const { return held_; }
  bool up() const { return up_; }
  bool back() const { return back_; }
  Vec2 position() const { return pos_; }
  Vec2 delta() const { return delta_; }
  TouchPhase phase() const;
  bool overInterface() const { return overInterface_; }
  Object* pressed() const { return pressed_.get(); }

  /// Interface object with a handler under a screen point, or null (no events sent).
  Object* interfaceTargetAt(Vec2 screen) const;

  Event<> onBack;  ///< the phone's back button (Escape and the mouse's back button on the desktop)

 private:
  Object* pickTarget(Vec2 screen, bool& viaInterface) const;
  void deliver(Object* target, bool viaInterface, void (Component::*fn)(const PointerEvent&),
               bool includeInactive) const;
  PointerEvent makeEvent(Object* target) const;

  std::deque<PlatformEvent> queue_;
  Picker uiPicker_, colliderPicker_;
  bool down_ = false, held_ = false, up_ = false, back_ = false, moved_ = false;
  bool overInterface_ = false;
  bool pressedViaInterface_ = false;
  Vec2 pos_{}, lastPos_{}, delta_{}, pressPos_{};
  Ref<Object> pressed_;
};

/// Static view of the running engine's pointer, for level code.
struct Input {
  static bool pointerDown();  ///< went down this frame
  static bool pointerHeld();
  static bool pointerUp();  ///< went up this frame
  static Vec2 pointerPosition();  ///< screen point, y up
  static Vec2 pointerWorld();     ///< through the main camera
  static Vec2 pointerDelta();
  static TouchPhase touchPhase();
  static int touchCount();
  static bool backPressed();
  static bool isPointerOverInterface();
};

/// Screen point to world through the main camera (identity-scaled fallback without a camera).
Vec2 screenToWorld(Vec2 screen);

}  // namespace ef
