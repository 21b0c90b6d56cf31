/*
 * Drives the game frame by frame and replaces scenes by running registered builders. A deferred
 * load only stores a name, which the end of frame() hands to loadSceneNow once callbacks have
 * finished and destroyed objects are flushed. The current engine is a global that each constructor
 * saves and each destructor restores, so nested engines must be destroyed in reverse order.
 */
#include "engine/engine.h"

#include <cstdio>
#include <exception>

#include "engine/component.h"
#include "engine/log.h"

namespace ef {

namespace {
Engine* g_current = nullptr;
// A function-local static is built on first use, so logging during static initialisation still
// finds a valid sink.
std::function<void(const std::string&)>& logSink() {
  static std::function<void(const std::string&)> sink;
  return sink;
}
}  // namespace

Engine::Engine() : previous_(g_current) { g_current = this; }

Engine::~Engine() {
  // The scene goes first, while the systems its components talk to still exist.
  scene_.clearAll();
  scheduler_.clear();
  systems_.clear();
  systemsByType_.clear();
  g_current = previous_;
}

Engine& Engine::current() {
  if (!g_current) {
    std::fprintf(stderr, "Engine::current() called with no engine alive\n");
    std::terminate();
  }
  return *g_current;
}

bool Engine::hasCurrent() { return g_current != nullptr; }

void Engine::log(const std::string& line) {
  if (logSink()) logSink()(line);
  else writeLog(LogLevel::Info, line);
}

void Engine::warn(const std::string& line) {
  if (logSink()) logSink()(line);
  else writeLog(LogLevel::Warning, line);
}

void Engine::setLogSink(std::function<void(const std::string&)> sink) { logSink() = std::move(sink); }

void Engine::registerScene(std::string name, SceneBuilder builder) { builders_[std::move(name)] = std::move(builder); }

std::vector<std::string> Engine::sceneNames() const {
  std::vector<std::string> out;
  for (auto& [n, b] : builders_) out.push_back(n);
  return out;
}

void Engine::loadScene(std::string name) {
  pendingScene_ = std::move(name);
  hasPendingScene_ = true;
}

bool Engine::loadSceneNow(const std::string& name) {
  // Cleared before the builder runs, so a load requested by the builder or a system hook survives
  // until the next frame ends.
  hasPendingScene_ = false;
  pendingScene_.clear();
  auto it = builders_.find(name);
  if (it == builders_.end()) {
    log("Scene not found: " + name);
    return false;
  }
  ++sceneLoads_;
  for (auto& s : systems_) s->beforeSceneLoad(*this);
  scene_.clearNonPersistent();
  scene_.setName(name);
  bool ok = true;
  scene_.beginBatch();
  try {
    it->second(scene_);
  } catch (const std::exception& e) {
    log("Scene '" + name + "' failed to load: " + e.what());
    ok = false;
  }
  scene_.endBatch();
  // A half-built scene is emptied, yet afterSceneLoad still runs, so systems get the closing half
  // of the pair.
  if (!ok) scene_.clearNonPersistent();
  for (auto& s : systems_) s->afterSceneLoad(*this);
  return ok;
}

void Engine::startPending() {
  const auto& comps = scene_.allComponents();
  // The size is read again each turn, so components appended by a start() are started in this same
  // pass.
  for (size_t i = 0; i < comps.size(); ++i) {
    Component* c = comps[i];
    if (c && !c->destroyedNow() && c->startPending()) {
      c->markStarted();
      c->start();
    }
  }
}

void Engine::runComponents(void (Component::*fn)(), bool) {
  const auto& comps = scene_.allComponents();
  const size_t n = comps.size();  // components added meanwhile wait for the next frame
  for (size_t i = 0; i < n && i < comps.size(); ++i) {
    Component* c = comps[i];
    if (c && c->started() && !c->destroyedNow() && c->isActiveAndEnabled()) (c->*fn)();
  }
}

void Engine::frame(double dt) {
  clock_.beginFrame(dt);
  startPending();
  int steps = clock_.takeFixedSteps();
  for (int i = 0; i < steps; ++i) {
    clock_.setInFixedStep(true);
    runComponents(&Component::fixedUpdate, false);
    for (auto& s : systems_) s->fixedStep(*this);
    clock_.setInFixedStep(false);
  }
  for (auto& s : systems_) s->input(*this);
  // Fixed steps and input may have created components since the first pass; they must start before
  // update.
  startPending();
  runComponents(&Component::update, true);
  scheduler_.tick();
  for (auto& s : systems_) s->animate(*this);
  runComponents(&Component::lateUpdate, true);
  for (auto& s : systems_) s->render(*this);
  scene_.flushDestroyed();
  for (auto& s : systems_) s->endOfFrame(*this);
  // Passes a copy because loadSceneNow clears pendingScene_ before looking up its argument.
  if (hasPendingScene_) loadSceneNow(std::string(pendingScene_));
}

void Engine::run(double seconds, double dt) {
  double t = 0;
  // The margin absorbs rounding: ten steps of 0.1 add up to just under 1, which would otherwise
  // run an eleventh frame.
  while (t + 1e-9 < seconds && !quit_) {
    frame(dt);
    t += dt;
  }
}

}  // namespace ef
