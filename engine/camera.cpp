/*
 * Converts between reference pixels and world units and keeps screen-space canvases fitted to the
 * main camera. Enabled cameras add themselves to a shared list that main() searches. fit() reads
 * that camera's position and scale in every late update, so camera movement made in update() is
 * followed in the same frame.
 */
#include "engine/camera.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/fields.h"

namespace ef {

namespace {
// Holds raw pointers, so onDisable() must remove a camera before it dies.
std::vector<Camera*>& cameras() {
  static std::vector<Camera*> list;
  return list;
}
}  // namespace

Camera* Camera::main() {
  Camera* first = nullptr;
  for (Camera* c : cameras()) {
    if (!c->isActiveAndEnabled()) continue;
    if (c->object().compareTag("MainCamera")) return c;
    // Without a tagged camera the list order decides, and that is the order of enabling.
    if (!first) first = c;
  }
  return first;
}

void Camera::onEnable() { cameras().push_back(this); }
void Camera::onDisable() { std::erase(cameras(), this); }

Vec2 Camera::screenToWorld(Vec2 screen) const {
  float ppu = pixelsPerUnit();
  Vec2 local{(screen.x - kRefWidth * 0.5f) / ppu, (screen.y - kRefHeight * 0.5f) / ppu};
  return object().transformPoint(local);
}

Vec2 Camera::worldToScreen(Vec2 world) const {
  float ppu = pixelsPerUnit();
  Vec2 local = object().inverseTransformPoint(world);
  return {local.x * ppu + kRefWidth * 0.5f, local.y * ppu + kRefHeight * 0.5f};
}

Rect Camera::viewRect() const {
  // At a 16:9 reference, a size of 4.5 gives hw 8 and a 16 by 9 rectangle; the camera's rotation
  // is not counted.
  float hh = orthographicSize, hw = hh * kRefWidth / kRefHeight;
  Vec2 c = object().position();
  return {c.x - hw, c.y - hh, 2 * hw, 2 * hh};
}

void Camera::fields(FieldVisitor& v) {
  v.field("orthographicSize", orthographicSize);
  v.field("backgroundColor", backgroundColor);
}

void Canvas::awake() {
  if (!object().isRect()) object().makeRect();
  fit();
}

void Canvas::lateUpdate() { fit(); }

void Canvas::fit() {
  if (renderMode != CanvasMode::ScreenSpace || object().parent()) return;
  Object& o = object();
  // Setting anchors always marks the subtree moved; only do it when they differ, so an unchanged
  // interface keeps its transforms (and the renderer can skip unchanged frames).
  const RectData* rd = o.rectData();
  if (!rd || rd->anchorMin != Vec2{0.5f, 0.5f} || rd->anchorMax != Vec2{0.5f, 0.5f})
    o.setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  o.setSizeDelta({static_cast<float>(kRefWidth), static_cast<float>(kRefHeight)});
  Camera* cam = Camera::main();
  float ppu = cam ? cam->pixelsPerUnit() : kPixelsPerUnit;
  // kRefHeight / ppu is twice orthographicSize, so the canvas covers exactly the height viewRect()
  // gives, at any zoom.
  o.setLocalScale({1.0f / ppu, 1.0f / ppu});
  o.setLocalRotation(0);
  o.setLocalPosition(cam ? cam->object().position() : Vec2{});
}

void Canvas::fields(FieldVisitor& v) {
  v.field("renderMode", renderMode, {"ScreenSpace", "World"});
  v.field("sortingLayer", sortingLayer);
  v.field("sortingOrder", sortingOrder);
  v.field("overrideSorting", overrideSorting);
}

// The result is overwritten on the way up, so the topmost canvas wins; one on `obj` itself counts
// too.
Canvas* Canvas::rootOf(const Object& obj) {
  Canvas* found = nullptr;
  for (const Object* o = &obj; o; o = o->parent())
    if (auto* c = o->getComponent<Canvas>()) found = c;
  return found;
}

Canvas* Canvas::sortingCanvasOf(const Object& obj) {
  for (const Object* o = &obj; o; o = o->parent())
    if (auto* c = o->getComponent<Canvas>(); c && c->overrideSorting) return c;
  return rootOf(obj);
}

EF_REGISTER_COMPONENT(Camera);
EF_REGISTER_COMPONENT(Canvas);

}  // namespace ef
