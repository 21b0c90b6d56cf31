/*
 * Runs the lifecycle hooks in order and keeps them paired, passes timed work to the engine's
 * scheduler, and holds the registry that makes components by type name. setEnabled() runs hooks
 * only on an active object outside a batch. Flags record which hooks have run, so repeated calls
 * do nothing.
 */
#include "engine/component.h"

#include <algorithm>

#include "engine/engine.h"

namespace ef {

Component::~Component() = default;

void Component::setEnabled(bool e) {
  if (enabled_ == e) return;
  enabled_ = e;
  if (!object_ || destroyed_ || inBatch_ || !object_->activeInHierarchy()) return;
  if (e) {
    doAwake();
    doEnable();
  } else {
    doDisable();
  }
}

void Component::destroy() {
  if (object_) object_->scene().destroyComponent(this);
}

void Component::doAwake() {
  if (awoken_) return;
  // Set before the hook, so an awake() that toggles the enabled state cannot run itself again.
  awoken_ = true;
  awake();
}

void Component::doEnable() {
  if (enabledCalled_ || destroyed_) return;
  enabledCalled_ = true;
  onEnable();
}

void Component::doDisable() {
  if (!enabledCalled_) return;
  enabledCalled_ = false;
  // Sequences stop before onDisable(), so none runs on after the hook has cleaned up.
  if (Engine::hasCurrent()) Engine::current().scheduler().stopOwnedBy(this);
  onDisable();
}

SequenceHandle Component::startSequence(Sequence seq) {
  // Like a coroutine started on an inactive object: nothing runs.
  if (!isActiveAndEnabled() || destroyed_) return {};
  return Engine::current().scheduler().start(std::move(seq), this);
}

void Component::stopAllSequences() { Engine::current().scheduler().stopOwnedBy(this); }

void Component::invoke(std::string_view name, float delay, std::function<void()> fn) {
  if (destroyed_) return;
  Engine::current().scheduler().invoke(this, std::string(name), delay, 0, std::move(fn));
}

void Component::invokeRepeating(std::string_view name, float delay, float rate, std::function<void()> fn) {
  if (destroyed_) return;
  // A rate of 0 is what invoke() passes for a single call, so 0 or less becomes 0.0001 seconds
  // here.
  Engine::current().scheduler().invoke(this, std::string(name), delay, rate > 0 ? rate : 0.0001, std::move(fn));
}

void Component::cancelInvoke(std::string_view name) { Engine::current().scheduler().cancelInvoke(this, name); }

bool Component::isInvoking(std::string_view name) const {
  return Engine::current().scheduler().isInvoking(this, name);
}

// --- registry ------------------------------------------------------------------------------------

ComponentRegistry& ComponentRegistry::instance() {
  // Registrars run during static initialisation, in no fixed order across files; a local static
  // exists by the first call.
  static ComponentRegistry reg;
  return reg;
}

void ComponentRegistry::add(std::string name, Factory f) {
  for (auto& e : entries_)
    if (e.first == name) {
      // A name registered twice keeps its place and takes the newer factory.
      e.second = std::move(f);
      return;
    }
  entries_.emplace_back(std::move(name), std::move(f));
}

Component* ComponentRegistry::create(std::string_view name, Object& obj) const {
  for (auto& e : entries_)
    if (e.first == name) return e.second(obj);
  return nullptr;
}

bool ComponentRegistry::has(std::string_view name) const {
  return std::any_of(entries_.begin(), entries_.end(), [&](auto& e) { return e.first == name; });
}

std::vector<std::string> ComponentRegistry::names() const {
  std::vector<std::string> out;
  for (auto& e : entries_) out.push_back(e.first);
  // Registration order depends on static initialisation, so sorting gives a stable list.
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace ef
