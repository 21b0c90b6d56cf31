/*
 * Keeps an ordered list of weak collider references and answers queries by scanning it from the
 * back. Trigger events edit the list through enter, stay and exit, while refresh reconciles it
 * with the physics overlaps on demand. The newest and count queries skip entries that are gone or
 * switched off instead of removing them.
 */
#include "engine/drop_targets.h"

#include <algorithm>

#include "engine/physics/system.h"

namespace ef {

void DropTargets::enter(Collider& c) {
  // Removing first keeps the collider from being listed twice: with A, B held, entering A again
  // gives B, A.
  exit(c);
  list_.emplace_back(&c);
}

void DropTargets::stay(Collider& c) {
  if (!contains(c)) list_.emplace_back(&c);
}

void DropTargets::exit(Collider& c) {
  // Destroyed entries go too, so the list never grows past what the thing has touched.
  std::erase_if(list_, [&c](const Ref<Collider>& r) { return !r || r.get() == &c; });
}

void DropTargets::refresh(const Collider& self, const Accept& which) {
  PhysicsSystem* physics = PhysicsSystem::of(self.scene());
  if (!physics) return;
  const std::vector<Collider*> now = physics->overlapping(self);
  auto overlapped = [&now](const Collider* c) { return std::find(now.begin(), now.end(), c) != now.end(); };
  std::erase_if(list_, [&](const Ref<Collider>& r) { return !r || !overlapped(r.get()); });
  // Held entries keep their place without being put to `which` again.
  for (Collider* c : now)
    if (!contains(*c) && which(*c)) list_.emplace_back(c);
}

Collider* DropTargets::newest() const {
  return newest([](Collider&) { return true; });
}

Collider* DropTargets::newest(const Accept& accept) const {
  for (auto it = list_.rbegin(); it != list_.rend(); ++it) {
    Collider* c = it->get();
    if (usable(c) && accept(*c)) return c;
  }
  return nullptr;
}

Object* DropTargets::newestObject() const {
  Collider* c = newest();
  return c ? c->gameObject() : nullptr;
}

bool DropTargets::contains(const Collider& c) const {
  return std::any_of(list_.begin(), list_.end(), [&c](const Ref<Collider>& r) { return r.get() == &c; });
}

int DropTargets::count() const {
  return static_cast<int>(std::count_if(list_.begin(), list_.end(), [](const Ref<Collider>& r) { return usable(r.get()); }));
}

}  // namespace ef
