/*
 * Decides whether a press at a screen point belongs to the objects under a given root, by asking
 * the engine's systems what lies there. sceneTapped tests the pointer first, so the look-up runs
 * only on a press.
 */
#include "engine/scene_tap.h"

#include "engine/engine.h"
#include "engine/input.h"
#include "engine/render/render_system.h"
#include "engine/time.h"

namespace ef {

bool sceneOwnsPoint(const Object& root, Vec2 screen) {
  if (!Engine::hasCurrent()) return false;
  Engine& engine = Engine::current();
  if (engine.clock().timeScale() <= 0) return false;
  auto* render = engine.system<RenderSystem>();
  if (!render) {
    auto* input = engine.system<InputSystem>();
    Object* handler = input ? input->interfaceTargetAt(screen) : nullptr;
    return !handler || handler == &root || handler->isChildOf(&root);
  }
  const std::vector<Object*> hits = render->raycastUI(screenToWorld(screen));
  // With no interface element at the point, nothing competes with the scene for the press.
  if (hits.empty()) return true;
  const Object* top = hits.front();
  if (top == &root || top->isChildOf(&root)) return true;
  // Ranks are fresh: the ray cast has just built the draw list.
  return top->effectiveDrawRank() < root.effectiveDrawRank();
}

bool sceneTapped(const Object& root) { return Input::pointerDown() && sceneOwnsPoint(root, Input::pointerPosition()); }

}  // namespace ef
