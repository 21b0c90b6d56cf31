// Timed sequences: C++20 coroutines that read like a script, top to bottom.
//
//   Sequence Sharpen() {
//     co_await wait(0.1f);
//     showShaving(1); co_await wait(1.0f);
//     co_await moveTween.finished();       // tween.h adds this awaitable
//     co_await otherSequence();            // runs a sub-sequence to its end
//   }
//   startSequence(Sharpen());              // on a Component: owned by it
//
// A sequence runs at once up to its first wait. Waits end on exact moments of game time: the part
// of a frame left after a wait ends flows on to what follows, so a 1.5 s wait and a 1.5 s tween end
// at 3.0 s whatever the frame size. Sequences stop (their frames are destroyed) when the owning
// component is disabled or destroyed. Game speed 0 freezes every wait but `nextFrame()`.
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ef {

class Component;
class Clock;
class Sequence;

namespace detail {
struct SeqRecord;
}

class Sequence {
 public:
  struct promise_type {
    detail::SeqRecord* record = nullptr;
    std::coroutine_handle<> continuation;
    Sequence get_return_object() {
      return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Sequence() = default;
  explicit Sequence(Handle h) : h_(h) {}
  Sequence(Sequence&& o) noexcept : h_(o.h_) { o.h_ = {}; }
  Sequence& operator=(Sequence&& o) noexcept;
  ~Sequence();
  Sequence(const Sequence&) = delete;
  Sequence& operator=(const Sequence&) = delete;

  /// Gives up ownership of the coroutine frame (the scheduler takes it).
  Handle release() { auto h = h_; h_ = {}; return h; }
  bool valid() const { return static_cast<bool>(h_); }

  // Awaiting a Sequence runs it as a child of the awaiting one.
  bool await_ready() const noexcept { return !h_ || h_.done(); }
  std::coroutine_handle<> await_suspend(Handle parent) noexcept;
  void await_resume() const noexcept {}

 private:
  Handle h_;
};

/// Names a running sequence; stopping an ended one is harmless.
class SequenceHandle {
 public:
  SequenceHandle() = default;
  explicit SequenceHandle(uint64_t id) : id_(id) {}
  void stop() const;
  bool running() const;
  uint64_t id() const { return id_; }

 private:
  uint64_t id_ = 0;
};

namespace detail {

enum class WaitKind { None, Time, Unscaled, Frame, Until, External, ExternalReady };

struct SeqRecord {
  uint64_t id = 0;
  Component* owner = nullptr;
  std::coroutine_handle<> root;
  std::coroutine_handle<> leaf;
  WaitKind wait = WaitKind::None;
  double until = 0;
  uint64_t frame = 0;
  std::function<bool()> pred;
  bool finished = false;
  bool cancelled = false;
  bool running = false;
};

/// Base of the awaitables below: records the wait on the running sequence's record.
struct AwaitBase {
  static SeqRecord* recordOf(std::coroutine_handle<Sequence::promise_type> h) {
    return h.promise().record;
  }
};

}  // namespace detail

/// Waits `seconds` of game time (frozen at game speed 0). Zero or less continues at once.
struct WaitSeconds : detail::AwaitBase {
  double seconds;
  bool await_ready() const noexcept { return seconds <= 0; }
  void await_suspend(std::coroutine_handle<Sequence::promise_type> h) const;
  void await_resume() const noexcept {}
};
/// Waits `seconds` of unscaled (wall) time: keeps running while the game is paused.
struct WaitRealtime : detail::AwaitBase {
  double seconds;
  bool await_ready() const noexcept { return seconds <= 0; }
  void await_suspend(std::coroutine_handle<Sequence::promise_type> h) const;
  void await_resume() const noexcept {}
};
/// Waits until the next frame.
struct WaitFrame : detail::AwaitBase {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Sequence::promise_type> h) const;
  void await_resume() const noexcept {}
};
/// Checks `pred` once a frame (first on the next frame) and continues when it holds.
struct WaitUntil : detail::AwaitBase {
  std::function<bool()> pred;
  bool await_ready() const { return false; }
  void await_suspend(std::coroutine_handle<Sequence::promise_type> h) const;
  void await_resume() const noexcept {}
};
/// Waits for something else to call the given resume function with the moment it happened.
/// `arm` receives that function once, when the sequence suspends. Used by tweens and animators.
struct WaitExternal : detail::AwaitBase {
  std::function<void(std::function<void(double moment)>)> arm;
  bool await_ready() const { return false; }
  void await_suspend(std::coroutine_handle<Sequence::promise_type> h) const;
  void await_resume() const noexcept {}
};

inline WaitSeconds wait(double seconds) { return WaitSeconds{{}, seconds}; }
inline WaitRealtime waitRealtime(double seconds) { return WaitRealtime{{}, seconds}; }
inline WaitFrame nextFrame() { return WaitFrame{}; }
inline WaitUntil waitUntil(std::function<bool()> pred) { return WaitUntil{{}, std::move(pred)}; }

/// Runs the engine's sequences and delayed calls. One per engine; game code uses Component's API.
class Scheduler {
 public:
  explicit Scheduler(Clock& clock) : clock_(clock) {}
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  SequenceHandle start(Sequence seq, Component* owner);
  void stop(uint64_t id);
  void stopOwnedBy(const Component* owner);
  bool running(uint64_t id) const;
  size_t runningCount() const;

  void invoke(Component* owner, std::string name, double delay, double rate, std::function<void()> fn);
  void cancelInvoke(const Component* owner, std::string_view name);
  bool isInvoking(const Component* owner, std::string_view name) const;
  size_t pendingInvokes() const { return invokes_.size(); }

  /// Advances every sequence and delayed call whose moment has come. Called once a frame.
  void tick();
  /// Drops everything (engine shutdown).
  void clear();

  Clock& clock() { return clock_; }
  static Scheduler& current();

 private:
  friend struct WaitExternal;
  struct Invoke {
    Component* owner;
    std::weak_ptr<char> ownerAlive;
    std::string name;
    double at, rate;
    std::function<void()> fn;
    bool cancelled = false;
  };
  detail::SeqRecord* find(uint64_t id) const;
  void resumeRecord(detail::SeqRecord& r);
  void sweep();

  Clock& clock_;
  uint64_t nextId_ = 1;
  std::vector<std::unique_ptr<detail::SeqRecord>> records_;
  std::vector<std::unique_ptr<Invoke>> invokes_;
  bool ticking_ = false;
};

}  // namespace ef
