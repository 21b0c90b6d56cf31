// The engine: one clock, one scheduler, one scene, a list of systems, and the frame.
//
// Frame order (one call of `frame(dt)`):
//   1. clock advances (game time by dt × game speed)
//   2. physics steps that are due: components' fixedUpdate, then each system's fixedStep
//      (the physics world steps and dispatches its queued contact events after the step)
//   3. systems' input phase (pointer presses, drags and releases are delivered)
//   4. start() for components that have not started, then update()
//   5. timed sequences and delayed calls
//   6. systems' animate phase (tweens, animators, particles)
//   7. lateUpdate()
//   8. systems' render phase (draw list; pixels only when a frame is wanted)
//   9. end of frame: destroyed objects go, then a requested scene load happens
// Nothing is freed under a running callback: destruction and scene loads wait for step 9.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/random.h"
#include "engine/scene.h"
#include "engine/sequence.h"
#include "engine/time.h"

namespace ef {

class Engine;

/// A subsystem plugged into the frame (physics, input, tweens, rendering, audio...).
class System {
 public:
  virtual ~System() = default;
  virtual void fixedStep(Engine&) {}
  virtual void input(Engine&) {}
  virtual void animate(Engine&) {}
  virtual void render(Engine&) {}
  virtual void endOfFrame(Engine&) {}
  /// Before a scene load destroys the scene's objects, and after the new scene is built.
  virtual void beforeSceneLoad(Engine&) {}
  virtual void afterSceneLoad(Engine&) {}
};

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  /// The running engine (the most recently constructed one still alive).
  static Engine& current();
  static bool hasCurrent();

  Clock& clock() { return clock_; }
  Scheduler& scheduler() { return scheduler_; }
  Scene& scene() { return scene_; }
  Random& random() { return random_; }

  /// Adds a system; systems run in the order they were added. The engine owns it.
  template <class T>
  T* addSystem(std::unique_ptr<T> s) {
    T* raw = s.get();
    systemsByType_[std::type_index(typeid(T))] = raw;
    systems_.push_back(std::move(s));
    return raw;
  }
  template <class T>
  T* system() const {
    auto it = systemsByType_.find(std::type_index(typeid(T)));
    return it == systemsByType_.end() ? nullptr : static_cast<T*>(it->second);
  }

  /// Scene builders by name. A builder fills the (already cleared) scene.
  using SceneBuilder = std::function<void(Scene&)>;
  void registerScene(std::string name, SceneBuilder builder);
  bool hasScene(const std::string& name) const { return builders_.count(name) != 0; }
  std::vector<std::string> sceneNames() const;
  /// Asks for a scene load at the end of this frame (the last request wins).
  void loadScene(std::string name);
  /// Loads at once (between frames only: start-up, tests, the test driver).
  bool loadSceneNow(const std::string& name);
  const std::string& pendingScene() const { return pendingScene_; }
  /// Scene loads run so far, deferred and immediate alike (a restart of the same scene counts).
  /// Compare it before and after a frame to tell a frame that built a scene from one that did not.
  int sceneLoads() const { return sceneLoads_; }

  /// Runs one frame of `dt` seconds of wall time.
  void frame(double dt);
  /// Runs frames of `dt` until `seconds` of wall time have passed.
  void run(double seconds, double dt = 1.0 / 60.0);

  /// Asks the application to end after this frame.
  void quit() { quit_ = true; }
  bool quitRequested() const { return quit_; }

  /// Called for every line the engine logs (default: the log, engine/log.h). Game lines go here too.
  static void log(const std::string& line);
  /// The same for a line that reports something gone wrong: the terminal shows these even when
  /// it leaves the other lines to the log file.
  static void warn(const std::string& line);
  static void setLogSink(std::function<void(const std::string&)> sink);

 private:
  void runComponents(void (Component::*fn)(), bool needsStart);
  void startPending();

  Clock clock_;
  Scheduler scheduler_{clock_};
  Scene scene_{this};
  Random random_;
  std::vector<std::unique_ptr<System>> systems_;
  std::map<std::type_index, System*> systemsByType_;
  std::map<std::string, SceneBuilder> builders_;
  std::string pendingScene_;
  bool hasPendingScene_ = false;
  int sceneLoads_ = 0;
  bool quit_ = false;
  Engine* previous_ = nullptr;
};

/// Engine log line (a plain text, as the game's diagnostics are).
inline void logLine(const std::string& s) { Engine::log(s); }
/// Log line for a fault (a file that cannot be read, a device that is missing).
inline void logWarning(const std::string& s) { Engine::warn(s); }

}  // namespace ef
