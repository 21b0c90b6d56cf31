// Components: behaviour attached to an Object.
//
// Lifecycle, in order: awake (once, when first active), onEnable, start (once, before the first
// update), then every frame update / lateUpdate and every physics step fixedUpdate while enabled and
// active; onDisable when disabled or its object deactivated; onDestroy once at the end of the frame
// in which it (or its object) was destroyed.
//
// Timed work hangs on the component: sequences it starts stop when it is disabled or destroyed;
// delayed calls (`invoke`) keep running while it is inactive and die only with it.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ref.h"
#include "engine/scene.h"
#include "engine/sequence.h"

namespace ef {

struct PointerEvent;
class Collider;
struct Collision;
class FieldVisitor;

class Component {
 public:
  Component() = default;
  virtual ~Component();
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  Object& object() const { return *object_; }
  Object* gameObject() const { return object_; }
  Scene& scene() const { return object_->scene(); }
  /// Registered type name ("" for unregistered classes).
  virtual const char* typeName() const { return ""; }

  bool enabled() const { return enabled_; }
  void setEnabled(bool e);
  /// Enabled and on an active object.
  bool isActiveAndEnabled() const { return enabled_ && object_ && object_->activeInHierarchy(); }
  /// Destroys this component at the end of the frame.
  void destroy();
  bool destroying() const { return destroying_; }

  // --- lifecycle hooks -------------------------------------------------------------------------
  virtual void awake() {}
  virtual void onEnable() {}
  virtual void start() {}
  virtual void update() {}
  virtual void lateUpdate() {}
  virtual void fixedUpdate() {}
  virtual void onDisable() {}
  virtual void onDestroy() {}

  // --- pointer events (see input.h). Press goes to the topmost object under the pointer; drag
  // arrives every frame while the pointer stays down after a press on this object, accepted or not;
  // release arrives even if the object was hidden meanwhile (not if it was destroyed).
  virtual void onPointerDown(const PointerEvent&) {}
  virtual void onPointerDrag(const PointerEvent&) {}
  virtual void onPointerUp(const PointerEvent&) {}
  /// Release over the same object that took the press.
  virtual void onPointerClick(const PointerEvent&) {}
  /// True for components that take pointer events on interface objects; presses on interface
  /// elements bubble up to the nearest object that has one.
  virtual bool handlesPointer() const { return false; }

  // --- physics events (see physics.h), delivered after the physics step.
  virtual void onTriggerEnter(Collider& /*other*/) {}
  virtual void onTriggerStay(Collider& /*other*/) {}
  virtual void onTriggerExit(Collider& /*other*/) {}
  virtual void onCollisionEnter(const Collision& /*c*/) {}
  virtual void onCollisionStay(const Collision& /*c*/) {}
  virtual void onCollisionExit(const Collision& /*c*/) {}

  /// Declares the fields set from scene files, inspected by the test driver and the debug view.
  virtual void fields(FieldVisitor& /*v*/) {}

  // --- timed sequences -------------------------------------------------------------------------
  /// Starts a coroutine owned by this component; it runs at once up to its first wait.
  SequenceHandle startSequence(Sequence seq);
  /// Stops every sequence this component started.
  void stopAllSequences();

  // --- delayed calls by name ------------------------------------------------------------------
  /// Calls `fn` after `delay` seconds of game time, under `name` (keeps running while inactive).
  void invoke(std::string_view name, float delay, std::function<void()> fn);
  /// Calls `fn` after `delay`, then every `rate` seconds.
  void invokeRepeating(std::string_view name, float delay, float rate, std::function<void()> fn);
  /// Cancels pending calls of that name (all names when empty).
  void cancelInvoke(std::string_view name = {});
  bool isInvoking(std::string_view name) const;

  const LifeToken& life() const { return life_; }

 private:
  friend class Object;
  friend class Scene;
  void doAwake();
  void doEnable();
  void doDisable();

  Object* object_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // onEnable ran without a matching onDisable
  bool destroying_ = false;
  bool destroyed_ = false;
  bool inBatch_ = false;  // created inside an open batch, lifecycle not begun yet
  LifeToken life_;

 public:
  // Engine bookkeeping (not for game code).
  bool startPending() const { return isActiveAndEnabled() && !started_; }
  void markStarted() { started_ = true; }
  bool started() const { return started_; }
  bool destroyedNow() const { return destroyed_; }
};

/// Component class registry: type names to factories, used by scene files and the test driver.
class ComponentRegistry {
 public:
  using Factory = std::function<Component*(Object&)>;
  static ComponentRegistry& instance();
  void add(std::string name, Factory f);
  Component* create(std::string_view name, Object& obj) const;
  bool has(std::string_view name) const;
  std::vector<std::string> names() const;

 private:
  std::vector<std::pair<std::string, Factory>> entries_;
};

namespace detail {
struct ComponentRegistrar {
  ComponentRegistrar(const char* name, ComponentRegistry::Factory f) {
    ComponentRegistry::instance().add(name, std::move(f));
  }
};
}  // namespace detail

}  // namespace ef

/// Inside a component class: gives it its registered type name.
#define EF_COMPONENT(Type) \
  const char* typeName() const override { return #Type; }

/// At namespace scope in the component's .cpp: one line registers the class with the registry.
#define EF_REGISTER_COMPONENT(Type)                                              \
  static ::ef::detail::ComponentRegistrar ef_registrar_##Type(#Type, [](::ef::Object& o) { \
    return static_cast<::ef::Component*>(o.addComponent<Type>());              \
  })
