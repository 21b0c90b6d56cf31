// Objects, their transforms and components, and the scene that owns them.
//
// An Object is a named node with a transform (position, rotation about the screen normal, scale;
// y up), an optional interface rectangle, tags, a layer and components. The Scene owns every object;
// code holds plain `Object*` for the moment and `Ref<T>` across frames (a Ref reads null once its
// target is destroyed). Destruction is deferred to the end of the frame, never under a callback.
//
// Traps:
//  - `destroy()` marks; the object stays alive and visible until the end of the frame.
//  - An interface object's local position is derived from its anchored position; setting either
//    keeps the other in step.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/math.h"
#include "engine/ref.h"

namespace ef {

class Component;
class Scene;
class Engine;

/// Interface rectangle data (anchors and pivot are fractions of the parent rectangle; sizes and
/// anchored position in reference pixels of the canvas, y up).
struct RectData {
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{};
  Vec2 sizeDelta{100, 100};
};

class Object {
 public:
  Object(Scene& scene, std::string name);
  ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  Scene& scene() const { return *scene_; }
  const std::string& name() const { return name_; }
  void setName(std::string n) { name_ = std::move(n); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string t) { tag_ = std::move(t); }
  bool compareTag(std::string_view t) const { return tag_ == t; }
  /// Physics layer index 0..31 (names are kept by the physics layer table).
  int layer() const { return layer_; }
  void setLayer(int l) { layer_ = l; }
  uint64_t id() const { return id_; }

  // --- activity -------------------------------------------------------------------------------
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  /// Enables or disables the object; components below get onEnable / onDisable at once.
  void setActive(bool active);
  /// Marked for destruction at the end of this frame.
  bool destroying() const { return destroying_; }
  /// Kept across scene loads (only meaningful on a root object).
  bool persistent() const { return persistent_; }
  void setPersistent(bool p);

  // --- hierarchy ------------------------------------------------------------------------------
  Object* parent() const { return parent_; }
  /// Re-parents; with `worldPositionStays` the world position, rotation and scale are kept.
  void setParent(Object* parent, bool worldPositionStays = true);
  const std::vector<Object*>& children() const { return children_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  Object* child(int i) const { return (i >= 0 && i < childCount()) ? children_[i] : nullptr; }
  int siblingIndex() const;
  void setSiblingIndex(int index);
  void setAsLastSibling() { setSiblingIndex(1 << 30); }
  void setAsFirstSibling() { setSiblingIndex(0); }
  /// Child by a '/'-separated name path relative to this object; `name#2` is the third sibling of
  /// that name; `**/name` searches the whole subtree depth first.
  Object* find(std::string_view path) const;
  /// Depth-first search of the subtree (this object excluded) for a name.
  Object* findDeep(std::string_view name) const;
  bool isChildOf(const Object* ancestor) const;
  /// "Root/Child/Name" from the scene root.
  std::string path() const;

  // --- transform (local values relative to the parent; world values in world units) -----------
  Vec2 localPosition() const { return localPos_; }
  void setLocalPosition(Vec2 p);
  float localRotation() const { return localRot_; }  ///< degrees
  void setLocalRotation(float deg);
  Vec2 localScale() const { return localScale_; }
  void setLocalScale(Vec2 s);
  Vec2 position() const;  ///< world position
  void setPosition(Vec2 p);
  float rotation() const;  ///< world rotation, degrees
  void setRotation(float deg);
  Vec2 lossyScale() const;
  const Affine& localToWorld() const;
  Affine worldToLocal() const { return localToWorld().inverse(); }
  Vec2 transformPoint(Vec2 local) const { return localToWorld().apply(local); }
  Vec2 inverseTransformPoint(Vec2 world) const { return worldToLocal().apply(world); }
  /// Unit vector of the local x axis in world space.
  Vec2 right() const;
  Vec2 up() const;
  /// Bumped whenever this object's world transform may have changed (cheap "has it moved" test).
  uint64_t transformVersion() const;

  // --- interface rectangle ---------------------------------------------------------------------
  bool isRect() const { return rect_ != nullptr; }
  /// Turns this object into an interface object (idempotent); keeps its current local position.
  RectData& makeRect();
  const RectData* rectData() const { return rect_.get(); }
  Vec2 anchoredPosition() const { return rect_ ? rect_->anchoredPosition : localPos_; }
  void setAnchoredPosition(Vec2 p);
  Vec2 sizeDelta() const { return rect_ ? rect_->sizeDelta : Vec2{}; }
  void setSizeDelta(Vec2 s);
  void setAnchors(Vec2 min, Vec2 max);
  void setPivot(Vec2 pivot);
  /// The object's rectangle in its own local space (reference pixels), pivot at the origin.
  Rect localRect() const;
  /// Size of the rectangle in reference pixels.
  Vec2 rectSize() const { return localRect().size(); }
  /// World-space corners (lower-left, upper-left, upper-right, lower-right).
  void worldCorners(Vec2 out[4]) const;

  // --- components ------------------------------------------------------------------------------
  template <class T, class... Args>
  T* addComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    attach(std::move(c));
    return raw;
  }
  template <class T>
  T* getComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  /// This object first, then its ancestors.
  template <class T>
  T* getComponentInParent() const {
    for (const Object* o = this; o; o = o->parent_)
      if (auto* t = o->getComponent<T>()) return t;
    return nullptr;
  }
  /// This object and its subtree, depth first; inactive objects only when `includeInactive`.
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* t = getComponent<T>()) return t;
    for (auto* ch : children_)
      if (auto* t = ch->getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    collectInChildren<T>(out, includeInactive);
    return out;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  /// Component by registered type name (used by the scene loader and the test driver).
  Component* componentByType(std::string_view typeName) const;

  /// Drawing rank of this object in the last built frame (-1 when nothing of it was drawn).
  /// Set by the renderer; used to decide which object lies on top for pointer presses.
  int64_t drawRank() const { return drawRank_; }
  void setDrawRank(int64_t r) { drawRank_ = r; }
  /// Highest draw rank of this object or, failing that, of its subtree, or of its nearest ancestor.
  int64_t effectiveDrawRank() const;

  const LifeToken& life() const { return life_; }

 private:
  friend class Scene;
  friend class Component;
  void attach(std::unique_ptr<Component> c);
  void updateActiveInHierarchy(bool parentActive);
  void markTransformDirty();
  void updateRectChildren();
  void refreshRectLocalPosition();
  Vec2 anchorReference() const;  // where the pivot sits at anchoredPosition (0,0), in parent space
  Rect parentRect() const;
  template <class T>
  void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (auto* ch : children_) ch->collectInChildren<T>(out, includeInactive);
  }

  Scene* scene_;
  std::string name_;
  std::string tag_;
  int layer_ = 0;
  uint64_t id_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroying_ = false;
  bool persistent_ = false;
  Object* parent_ = nullptr;
  std::vector<Object*> children_;
  std::vector<std::unique_ptr<Component>> components_;
  Vec2 localPos_{};
  float localRot_ = 0;
  Vec2 localScale_{1, 1};
  std::unique_ptr<RectData> rect_;
  mutable Affine world_{};
  mutable bool worldDirty_ = true;
  uint64_t transformVersion_ = 1;
  int64_t drawRank_ = -1;
  LifeToken life_;
};

/// Owns every object of the running game: the loaded scene's and the persistent ones.
class Scene {
 public:
  explicit Scene(Engine* engine = nullptr);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  Engine* engine() const { return engine_; }
  /// Name of the loaded scene ("" before the first load).
  const std::string& name() const { return name_; }
  void setName(std::string n) { name_ = std::move(n); }

  /// Creates an object under `parent` (a root object when null). Active, at the parent's origin.
  Object* create(std::string name, Object* parent = nullptr);
  /// Creates an interface object (with a rectangle) under `parent`.
  Object* createRect(std::string name, Object* parent, Vec2 size = {100, 100});
  /// Marks the object (and its subtree) for destruction at the end of the frame.
  void destroy(Object* obj);
  /// Same, after `delay` seconds of game time.
  void destroy(Object* obj, float delay);
  /// Destroys `obj` and its subtree at once, leaving everything else marked for the end of the frame
  /// alone. For builders undoing their own half-built objects; never call it on an object whose
  /// component is running (its onDestroy would run under its own callback).
  void destroyImmediate(Object* obj);
  /// Destroys everything marked now. Called by the engine at the end of the frame.
  void flushDestroyed();
  /// Destroys every object that is not persistent (at once; used by scene loads).
  void clearNonPersistent();
  /// Destroys everything (at once).
  void clearAll();

  const std::vector<Object*>& roots() const { return roots_; }
  Object* findRoot(std::string_view name) const;
  /// Object by name path from the scene roots: "Canvas/TopBar/coins", "**/name", "name#2".
  Object* find(std::string_view path) const;
  template <class T>
  T* findComponent(bool includeInactive = false) const {
    for (auto* r : roots_)
      if (auto* t = r->getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> findComponents(bool includeInactive = false) const {
    std::vector<T*> out;
    for (auto* r : roots_) {
      auto part = r->getComponentsInChildren<T>(includeInactive);
      out.insert(out.end(), part.begin(), part.end());
    }
    return out;
  }
  size_t objectCount() const { return objects_.size(); }

  /// Every component in creation order (the update order); entries of destroyed ones are null.
  const std::vector<Component*>& allComponents() const { return components_; }

  /// While a batch is open, new components wait for awake/onEnable until the batch closes, so a
  /// builder can set their fields first (scene loads and template instantiation use this).
  void beginBatch() { ++batchDepth_; }
  void endBatch();
  bool batching() const { return batchDepth_ > 0; }
  /// Marks a single component for destruction at the end of the frame.
  void destroyComponent(Component* c);

 private:
  friend class Object;
  friend class Component;
  void registerComponent(Component* c) { components_.push_back(c); }
  void destroyNow(Object* obj);
  void compactComponents();

  Engine* engine_;
  std::string name_;
  uint64_t nextId_ = 1;
  std::vector<std::unique_ptr<Object>> objects_;  // owner of every object
  std::vector<Object*> roots_;
  std::vector<Component*> components_;
  std::vector<Object*> pendingDestroy_;
  std::vector<Component*> pendingComponentDestroy_;
  std::vector<Component*> pendingAwake_;
  int batchDepth_ = 0;
  bool componentsDirty_ = false;
};

/// Resolves a name path below `base` (or from the scene roots when `base` is null).
Object* findPath(const Scene& scene, const Object* base, std::string_view path);

}  // namespace ef
