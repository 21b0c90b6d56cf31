/*
 * Keeps a tree of named objects, their transforms and the lifetimes of their components. Transform
 * setters mark a subtree dirty and world matrices are rebuilt when next read; interface objects
 * also derive their local position from anchors and the parent's rectangle. Activity is cached per
 * object and pushed down the tree, waking and enabling components on the way, unless an open batch
 * holds them back until endBatch. destroy() only marks and queues; flushDestroyed then runs the
 * callbacks, kills the life tokens, unlinks the objects and frees them, in that order, so handlers
 * still find their objects in memory.
 */
#include "engine/scene.h"

#include <algorithm>
#include <charconv>
#include <unordered_set>

#include "engine/component.h"
#include "engine/engine.h"

namespace ef {

// --- Object: identity and activity ---------------------------------------------------------------

Object::Object(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)), id_(scene.nextId_++) {}

// Defaulted here because the header only forward-declares Component, and deleting through
// unique_ptr needs the complete type.
Object::~Object() = default;

void Object::setActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  // Under an inactive parent the effective state stays false, so only the object's own flag
  // changes and no callback runs.
  updateActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

void Object::setPersistent(bool p) {
  // Scene clearing looks at roots only, so the flag goes to the topmost ancestor and covers the
  // whole tree.
  Object* root = this;
  while (root->parent_) root = root->parent_;
  root->persistent_ = p;
}

void Object::updateActiveInHierarchy(bool parentActive) {
  bool now = parentActive && activeSelf_;
  // The walk ends where the effective state does not change: a child switched off by itself keeps
  // its subtree untouched when the parent turns on.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  // Copies: callbacks may add components or children.
  std::vector<Component*> comps;
  comps.reserve(components_.size());
  for (auto& c : components_) comps.push_back(c.get());
  for (Component* c : comps) {
    // Components still in a batch are left to endBatch; waking them here would run them before
    // their builder has set their fields.
    if (c->destroyed_ || c->inBatch_) continue;
    if (now) {
      c->doAwake();
      if (c->enabled_) c->doEnable();
    } else {
      c->doDisable();
    }
  }
  std::vector<Object*> kids = children_;
  // Passes the member, not `now`, since a callback above may have toggled this object again.
  for (Object* ch : kids) ch->updateActiveInHierarchy(activeInHierarchy_);
}

// --- Object: hierarchy ---------------------------------------------------------------------------

void Object::setParent(Object* parent, bool worldPositionStays) {
  // Refuses the object itself and its descendants as parent; a cycle would make the recursive
  // walks endless.
  if (parent == parent_ || parent == this || (parent && parent->isChildOf(this))) return;
  // World values are computed through the parent chain, so they must be read before the relinking
  // below.
  Vec2 wp = position();
  float wr = rotation();
  Vec2 ws = lossyScale();
  auto& oldList = parent_ ? parent_->children_ : scene_->roots_;
  std::erase(oldList, this);
  parent_ = parent;
  (parent ? parent->children_ : scene_->roots_).push_back(this);
  if (parent) persistent_ = false;
  if (worldPositionStays) {
    Vec2 ps = parent ? parent->lossyScale() : Vec2{1, 1};
    // World scale 4 under a parent scale of 2 gives local 2. A zero parent axis cannot be divided
    // out, so the world value is taken as it is.
    localScale_ = {ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y};
    localRot_ = parent ? wrapAngle(wr - parent->rotation()) : wr;
    Vec2 lp = parent ? parent->worldToLocal().apply(wp) : wp;
    setLocalPosition(lp);  // keeps the anchored position of interface objects in step
  } else if (rect_) {
    // The anchored position is kept and measured from the new parent's rectangle, which can change
    // the local position.
    refreshRectLocalPosition();
  }
  // Needed even when the local values came out equal, because the parent matrix is a different one
  // now.
  markTransformDirty();
  updateActiveInHierarchy(parent ? parent->activeInHierarchy_ : true);
}

int Object::siblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : scene_->roots_;
  auto it = std::find(list.begin(), list.end(), this);
  return static_cast<int>(it - list.begin());
}

void Object::setSiblingIndex(int index) {
  auto& list = parent_ ? parent_->children_ : scene_->roots_;
  std::erase(list, this);
  // Clamped after the removal, so size() is the slot past the last sibling: with four siblings
  // three remain, and an index of 1 << 30 becomes 3. Negative values become 0.
  index = std::clamp(index, 0, static_cast<int>(list.size()));
  list.insert(list.begin() + index, this);
}

bool Object::isChildOf(const Object* ancestor) const {
  for (const Object* o = parent_; o; o = o->parent_)
    if (o == ancestor) return true;
  return false;
}

std::string Object::path() const {
  std::string p = name_;
  for (const Object* o = parent_; o; o = o->parent_) p = o->name_ + "/" + p;
  return p;
}

Object* Object::findDeep(std::string_view name) const {
  // Each child is tested before its own subtree, and that subtree before the next sibling;
  // inactive objects match too.
  for (Object* ch : children_) {
    if (ch->name_ == name) return ch;
    if (Object* f = ch->findDeep(name)) return f;
  }
  return nullptr;
}

Object* Object::find(std::string_view path) const { return findPath(*scene_, this, path); }

namespace {

// "name#2" -> ("name", 2); plain "name" -> ("name", 0).
std::pair<std::string_view, int> splitIndex(std::string_view seg) {
  auto hash = seg.rfind('#');
  if (hash == std::string_view::npos) return {seg, 0};
  int idx = 0;
  auto tail = seg.substr(hash + 1);
  auto res = std::from_chars(tail.data(), tail.data() + tail.size(), idx);
  // The whole tail must be a number; "name#" and "name#2x" are taken as plain names that contain a
  // '#'.
  if (res.ec != std::errc{} || res.ptr != tail.data() + tail.size()) return {seg, 0};
  return {seg.substr(0, hash), idx};
}

Object* pickNamed(const std::vector<Object*>& list, std::string_view seg) {
  auto [name, idx] = splitIndex(seg);
  // The index counts down on name matches only: "coin#2" passes over two coins and returns the
  // third.
  for (Object* o : list)
    if (o->name() == name && idx-- == 0) return o;
  return nullptr;
}

Object* deepSearch(const std::vector<Object*>& list, std::string_view name) {
  for (Object* o : list) {
    if (o->name() == name) return o;
    if (Object* f = deepSearch(o->children(), name)) return f;
  }
  return nullptr;
}

}  // namespace

// Walks the path one segment at a time, `list` holding the candidates for the next one. An empty
// path gives null, not `base`.
Object* findPath(const Scene& scene, const Object* base, std::string_view path) {
  const std::vector<Object*>* list = base ? &base->children() : &scene.roots();
  Object* cur = nullptr;
  bool deep = false;
  while (!path.empty()) {
    auto slash = path.find('/');
    std::string_view seg = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    // Skips empty segments, so "/A//B/" resolves like "A/B".
    if (seg.empty()) continue;
    if (seg == "**") {
      deep = true;
      continue;
    }
    // The first match is final: if a later segment is not found below it, the result is null and
    // no other match is tried.
    cur = deep ? deepSearch(*list, splitIndex(seg).first) : pickNamed(*list, seg);
    deep = false;
    if (!cur) return nullptr;
    list = &cur->children();
  }
  return cur;
}

// --- Object: transform ---------------------------------------------------------------------------

void Object::markTransformDirty() {
  // Does not stop at nodes that are already dirty, since their version must still rise with every
  // change for callers that compare versions.
  ++transformVersion_;
  worldDirty_ = true;
  for (Object* ch : children_) ch->markTransformDirty();
}

uint64_t Object::transformVersion() const { return transformVersion_; }

void Object::setLocalPosition(Vec2 p) {
  // Done before the early return: after a change of parent the local position may be equal while
  // the anchor reference has moved.
  if (rect_) rect_->anchoredPosition = p - anchorReference();
  if (p == localPos_) return;
  localPos_ = p;
  markTransformDirty();
}

void Object::setLocalRotation(float deg) {
  if (deg == localRot_) return;
  localRot_ = deg;
  markTransformDirty();
}

void Object::setLocalScale(Vec2 s) {
  if (s == localScale_) return;
  localScale_ = s;
  markTransformDirty();
}

const Affine& Object::localToWorld() const {
  if (worldDirty_) {
    Affine local = Affine::trs(localPos_, localRot_, localScale_);
    // The parent's call rebuilds its own matrix first if dirty, so one read refreshes the whole
    // chain above.
    world_ = parent_ ? parent_->localToWorld() * local : local;
    worldDirty_ = false;
  }
  return world_;
}

Vec2 Object::position() const {
  const Affine& m = localToWorld();
  return {m.tx, m.ty};
}

void Object::setPosition(Vec2 p) { setLocalPosition(parent_ ? parent_->worldToLocal().apply(p) : p); }

// Adds up the local angles instead of reading the matrix, so the sum is not wrapped to one turn.
float Object::rotation() const { return parent_ ? parent_->rotation() + localRot_ : localRot_; }

void Object::setRotation(float deg) { setLocalRotation(parent_ ? deg - parent_->rotation() : deg); }

Vec2 Object::lossyScale() const {
  Vec2 s = localScale_;
  // Multiplies per axis and ignores rotation, so below turned, unevenly scaled parents the result
  // is only approximate.
  for (const Object* o = parent_; o; o = o->parent_) s = s * o->localScale_;
  return s;
}

Vec2 Object::right() const { return localToWorld().applyVector({1, 0}).normalized(); }
Vec2 Object::up() const { return localToWorld().applyVector({0, 1}).normalized(); }

// --- Object: interface rectangle -----------------------------------------------------------------

RectData& Object::makeRect() {
  if (!rect_) {
    rect_ = std::make_unique<RectData>();
    // Solves for the anchored position that leaves the object where it is. rect_ must exist by
    // now, as anchorReference returns zero without it.
    rect_->anchoredPosition = localPos_ - anchorReference();
  }
  return *rect_;
}

Rect Object::parentRect() const {
  if (parent_ && parent_->rect_) return parent_->localRect();
  return {};
}

Vec2 Object::anchorReference() const {
  if (!rect_) return {};
  Rect p = parentRect();
  // The pivot picks a point between the anchors. In a centred parent 400 wide, both anchors at x =
  // 1 give -200 + 400 * 1 = 200, the right edge.
  Vec2 f = rect_->anchorMin + (rect_->anchorMax - rect_->anchorMin) * rect_->pivot;
  return p.min() + p.size() * f;
}

Rect Object::localRect() const {
  if (!rect_) return {};
  Rect p = parentRect();
  // With equal anchors sizeDelta is the size itself. With anchors 0 to 1 in a parent 400 wide, a
  // sizeDelta of -20 gives 380.
  Vec2 size = p.size() * (rect_->anchorMax - rect_->anchorMin) + rect_->sizeDelta;
  return {-rect_->pivot.x * size.x, -rect_->pivot.y * size.y, size.x, size.y};
}

void Object::refreshRectLocalPosition() {
  if (!rect_) return;
  // The reverse of setLocalPosition: here the anchored position is the source and the local one is
  // derived.
  Vec2 p = anchorReference() + rect_->anchoredPosition;
  if (p != localPos_) {
    localPos_ = p;
    markTransformDirty();
  }
}

void Object::updateRectChildren() {
  // Children without a rectangle end the walk, because interface objects below them do not measure
  // from this one.
  for (Object* ch : children_)
    if (ch->rect_) {
      ch->refreshRectLocalPosition();
      ch->updateRectChildren();
    }
}

void Object::setAnchoredPosition(Vec2 p) {
  if (!rect_) {
    setLocalPosition(p);
    return;
  }
  rect_->anchoredPosition = p;
  refreshRectLocalPosition();
}

void Object::setSizeDelta(Vec2 s) {
  makeRect();
  if (rect_->sizeDelta == s) return;
  rect_->sizeDelta = s;
  // The object's own size does not move its pivot, but its corners move, so the version has to
  // rise.
  markTransformDirty();
  updateRectChildren();
}

void Object::setAnchors(Vec2 mn, Vec2 mx) {
  makeRect();
  rect_->anchorMin = mn;
  rect_->anchorMax = mx;
  // The anchored position stays as it was, so the object moves along with its anchors.
  refreshRectLocalPosition();
  markTransformDirty();
  updateRectChildren();
}

void Object::setPivot(Vec2 pivot) {
  makeRect();
  rect_->pivot = pivot;
  refreshRectLocalPosition();
  markTransformDirty();
  // Children measure from the rectangle's minimum, which depends on the pivot: for a width of 100,
  // going from 0.5 to 0 moves it from -50 to 0.
  updateRectChildren();
}

void Object::worldCorners(Vec2 out[4]) const {
  Rect r = localRect();
  const Affine& m = localToWorld();
  out[0] = m.apply({r.x, r.y});
  out[1] = m.apply({r.x, r.y + r.h});
  out[2] = m.apply({r.x + r.w, r.y + r.h});
  out[3] = m.apply({r.x + r.w, r.y});
}

// --- Object: components --------------------------------------------------------------------------

void Object::attach(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  raw->object_ = this;
  components_.push_back(std::move(c));
  scene_->registerComponent(raw);
  if (scene_->batching()) {
    raw->inBatch_ = true;
    // Queued in creation order, the order in which endBatch wakes them.
    scene_->pendingAwake_.push_back(raw);
    return;
  }
  if (activeInHierarchy_) {
    raw->doAwake();
    // Tested after doAwake, which may have switched the component off. On an inactive object both
    // calls wait for activation.
    if (raw->enabled_ && !raw->destroyed_) raw->doEnable();
  }
}

Component* Object::componentByType(std::string_view typeName) const {
  for (auto& c : components_)
    if (!c->destroyed_ && typeName == c->typeName()) return c.get();
  return nullptr;
}

int64_t Object::effectiveDrawRank() const {
  if (drawRank_ >= 0) return drawRank_;
  // An object that draws nothing itself takes the highest rank in its subtree: children at 4 and 9
  // give 9.
  int64_t best = -1;
  std::vector<const Object*> stack(children_.begin(), children_.end());
  while (!stack.empty()) {
    const Object* o = stack.back();
    stack.pop_back();
    best = std::max(best, o->drawRank_);
    stack.insert(stack.end(), o->children_.begin(), o->children_.end());
  }
  if (best >= 0) return best;
  for (const Object* o = parent_; o; o = o->parent_)
    if (o->drawRank_ >= 0) return o->drawRank_;
  return -1;
}

// --- Scene ---------------------------------------------------------------------------------------

Scene::Scene(Engine* engine) : engine_(engine) {}

// Clears while all members still exist, so onDestroy handlers can use the scene.
Scene::~Scene() { clearAll(); }

Object* Scene::create(std::string name, Object* parent) {
  objects_.push_back(std::make_unique<Object>(*this, std::move(name)));
  Object* o = objects_.back().get();
  if (parent) {
    o->parent_ = parent;
    parent->children_.push_back(o);
    // Copied directly: a new object has no components yet, so there is nobody to notify.
    o->activeInHierarchy_ = parent->activeInHierarchy_;
  } else {
    roots_.push_back(o);
  }
  return o;
}

Object* Scene::createRect(std::string name, Object* parent, Vec2 size) {
  Object* o = create(std::move(name), parent);
  o->makeRect().sizeDelta = size;
  // makeRect carried the local position over as an offset from the anchors; zeroing it puts the
  // pivot on the anchor reference.
  o->rect_->anchoredPosition = {};
  o->refreshRectLocalPosition();
  return o;
}

void Scene::endBatch() {
  // Only the outermost close does the work; a call with no open batch is ignored.
  if (batchDepth_ == 0 || --batchDepth_ > 0) return;
  // Awake every component first (in creation order), then enable them, like a loaded scene.
  std::vector<Component*> pending;
  // Swapped out, because callbacks may open a batch of their own and refill the member during the
  // loops.
  pending.swap(pendingAwake_);
  // Cleared for all beforehand, so an awake that activates another object reaches the components
  // there.
  for (Component* c : pending) c->inBatch_ = false;
  for (Component* c : pending)
    if (!c->destroyed_ && c->object_->activeInHierarchy()) c->doAwake();
  for (Component* c : pending)
    if (!c->destroyed_ && c->enabled_ && c->object_->activeInHierarchy()) c->doEnable();
}

void Scene::destroy(Object* obj) {
  // Marked objects are not queued again. The whole subtree is marked below, but only its top is
  // queued.
  if (!obj || obj->destroying_) return;
  std::vector<Object*> stack{obj};
  while (!stack.empty()) {
    Object* o = stack.back();
    stack.pop_back();
    o->destroying_ = true;
    stack.insert(stack.end(), o->children_.begin(), o->children_.end());
  }
  pendingDestroy_.push_back(obj);
}

void Scene::destroy(Object* obj, float delay) {
  if (!obj) return;
  if (delay <= 0 || !engine_) {
    destroy(obj);
    return;
  }
  // The object may be gone before the delay ends; the Ref then reads null and the call does
  // nothing.
  Ref<Object> ref(obj);
  engine_->scheduler().invoke(nullptr, "", delay, 0, [ref] {
    if (Object* o = ref.get()) o->scene().destroy(o);
  });
}

void Scene::destroyComponent(Component* c) {
  if (!c || c->destroying_) return;
  c->destroying_ = true;
  pendingComponentDestroy_.push_back(c);
}

void Scene::flushDestroyed() {
  // onDestroy handlers may destroy more; loop until nothing is pending.
  while (!pendingDestroy_.empty() || !pendingComponentDestroy_.empty()) {
    std::vector<Component*> comps;
    // Handlers may append to the pending lists, so each pass works on swapped-out copies.
    comps.swap(pendingComponentDestroy_);
    for (Component* c : comps) {
      if (c->destroyed_) continue;
      Object* o = c->object_;
      c->doDisable();
      if (c->awoken_) c->onDestroy();
      c->destroyed_ = true;
      if (engine_) {
        engine_->scheduler().stopOwnedBy(c);
        engine_->scheduler().cancelInvoke(c, {});
      }
      c->life_.kill();
      // Nulled, not erased, so positions in the update list hold until compactComponents.
      std::replace(components_.begin(), components_.end(), c, static_cast<Component*>(nullptr));
      componentsDirty_ = true;
      std::erase_if(o->components_, [c](auto& p) { return p.get() == c; });
    }
    std::vector<Object*> objs;
    objs.swap(pendingDestroy_);
    for (Object* o : objs) destroyNow(o);
  }
  compactComponents();
}

void Scene::destroyImmediate(Object* obj) {
  if (!obj || !obj->life().alive()) return;
  // It may already sit in the pending list (marked earlier this frame); drop that entry and any
  // entries for objects inside the subtree, which are about to be freed.
  std::erase_if(pendingDestroy_, [obj](Object* o) { return o == obj || o->isChildOf(obj); });
  std::erase_if(pendingComponentDestroy_, [obj](Component* c) {
    return c->object_ == obj || c->object_->isChildOf(obj);
  });
  destroyNow(obj);  // the update list keeps null entries until the end of the frame
}

void Scene::destroyNow(Object* obj) {
  // Collect the subtree once; it may already be gone if an ancestor went first.
  std::vector<Object*> subtree;
  std::vector<Object*> stack{obj};
  while (!stack.empty()) {
    Object* o = stack.back();
    stack.pop_back();
    subtree.push_back(o);
    stack.insert(stack.end(), o->children_.begin(), o->children_.end());
  }
  // The whole subtree is disabled before the first onDestroy, and nothing is freed until both
  // passes are over, so handlers can still reach their relatives.
  for (Object* o : subtree)
    for (auto& c : o->components_)
      if (!c->destroyed_) c->doDisable();
  for (Object* o : subtree)
    for (auto& c : o->components_)
      if (!c->destroyed_ && c->awoken_) c->onDestroy();
  std::unordered_set<Object*> dead(subtree.begin(), subtree.end());
  for (Object* o : subtree) {
    for (auto& c : o->components_) {
      c->destroyed_ = true;
      if (engine_) {
        engine_->scheduler().stopOwnedBy(c.get());
        engine_->scheduler().cancelInvoke(c.get(), {});
      }
      // Tokens die before the memory is freed, so a Ref reads null instead of pointing at a
      // deleted object.
      c->life_.kill();
    }
    o->life_.kill();
  }
  auto& list = obj->parent_ ? obj->parent_->children_ : roots_;
  std::erase(list, obj);
  obj->parent_ = nullptr;
  // Objects built and dropped inside an open batch may still wait here; endBatch would otherwise
  // touch freed components.
  std::erase_if(pendingAwake_, [&](Component* c) { return dead.count(c->object_) != 0; });
  for (auto& c : components_)
    if (c && dead.count(c->object_)) c = nullptr;
  componentsDirty_ = true;
  // Frees the objects and, through them, their components, so it comes after every list above has
  // let go of them.
  std::erase_if(objects_, [&](const std::unique_ptr<Object>& o) { return dead.count(o.get()) != 0; });
}

void Scene::compactComponents() {
  if (!componentsDirty_) return;
  std::erase(components_, nullptr);
  componentsDirty_ = false;
}

void Scene::clearNonPersistent() {
  std::vector<Object*> victims;
  // Only the root's flag counts; descendants share its fate.
  for (Object* r : roots_)
    if (!r->persistent_) victims.push_back(r);
  for (Object* r : victims) destroy(r);
  flushDestroyed();
}

void Scene::clearAll() {
  std::vector<Object*> victims = roots_;
  for (Object* r : victims) destroy(r);
  flushDestroyed();
}

Object* Scene::findRoot(std::string_view name) const {
  for (Object* r : roots_)
    if (r->name() == name) return r;
  return nullptr;
}

Object* Scene::find(std::string_view path) const { return findPath(*this, nullptr, path); }

}  // namespace ef
