/*
 * Records each vibration request and, when a device is set, plays its steps on it. Both play and
 * pulse go through start, which logs the request, sends steps with offset 0 at once and queues the
 * rest in due_ with absolute times. After that, animate has to be called regularly to send the
 * queued steps as they come due. Times come from the unscaled clock of the engine held in engine_,
 * else of the current engine, else they are 0.
 */
#include "engine/haptics.h"

#include <SDL.h>

#include <algorithm>

namespace ef {

namespace {
constexpr size_t kRecordCapacity = 2048;

class ControllerRumble : public HapticsDevice {
 public:
  explicit ControllerRumble(SDL_GameController* c) : c_(c) {}
  // Gives back both things openControllerRumble acquired: the handle, then the subsystem reference
  // it leaves open on success.
  ~ControllerRumble() override {
    SDL_GameControllerClose(c_);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  }
  void rumble(float low, float high, int ms) override {
    // Clamps, then scales to SDL's 16-bit range, so 0.5 becomes 32767 and anything above 1 becomes
    // 65535.
    auto level = [](float v) { return static_cast<Uint16>(std::clamp(v, 0.0f, 1.0f) * 0xFFFF); };
    SDL_GameControllerRumble(c_, level(low), level(high), static_cast<Uint32>(ms));
  }

 private:
  SDL_GameController* c_;
};
}  // namespace

const char* hapticName(HapticType t) {
  switch (t) {
    case HapticType::Selection: return "selection";
    case HapticType::Success: return "success";
    case HapticType::Warning: return "warning";
    case HapticType::Failure: return "failure";
    default: return "pulse";
  }
}

std::unique_ptr<HapticsDevice> openControllerRumble() {
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return nullptr;
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (!SDL_IsGameController(i)) continue;
    SDL_GameController* c = SDL_GameControllerOpen(i);
    if (!c) continue;
    if (SDL_GameControllerHasRumble(c)) return std::make_unique<ControllerRumble>(c);
    SDL_GameControllerClose(c);
  }
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  return nullptr;
}

Haptics::Haptics(bool useDevice) : engine_(Engine::hasCurrent() ? &Engine::current() : nullptr) {
  if (useDevice) device_ = openControllerRumble();
}

Haptics::~Haptics() = default;

double Haptics::now() const {
  if (engine_) return engine_->clock().nowUnscaled();
  return Engine::hasCurrent() ? Engine::current().clock().nowUnscaled() : 0.0;
}

std::vector<Haptics::Segment> Haptics::pattern(HapticType type) {
  // Short and light on purpose: a phone motor at full power for long feels like an alarm.
  switch (type) {
    case HapticType::Selection: return {{0, 12, 0.0f, 0.35f}};
    case HapticType::Success: return {{0, 25, 0.2f, 0.5f}, {90, 40, 0.35f, 0.8f}};
    case HapticType::Warning: return {{0, 40, 0.5f, 0.5f}, {110, 40, 0.5f, 0.5f}};
    case HapticType::Failure: return {{0, 45, 0.7f, 0.9f}, {100, 45, 0.7f, 0.9f}, {200, 60, 0.8f, 1.0f}};
    default: return {{0, 1, 1.0f, 1.0f}};
  }
}

void Haptics::play(HapticType type) { start(type, pattern(type)); }

void Haptics::pulse(int milliseconds, float strength) {
  const float s = std::clamp(strength, 0.0f, 1.0f);
  start(HapticType::Pulse, {{0, std::clamp(milliseconds, 1, 5000), s, s}});
}

void Haptics::start(HapticType type, std::vector<Segment> segs) {
  const double t = now();
  HapticRecord r;
  r.seq = nextSeq_++;
  r.type = type;
  r.time = t;
  // The latest end of any step, not the sum: Success gives max(0 + 25, 90 + 40) = 130.
  for (auto& s : segs) r.milliseconds = std::max(r.milliseconds, s.offsetMs + s.durationMs);
  records_.push_back(r);
  // seq keeps rising as old records fall off, so an earlier mark stays usable, but the counts
  // cover only records still held.
  if (records_.size() > kRecordCapacity) records_.pop_front();
  // Without a device nothing is queued, so one set later does not play steps of earlier requests.
  if (!device_) return;
  for (auto& s : segs) {
    if (s.offsetMs == 0) device_->rumble(s.low, s.high, s.durationMs);
    else due_.push_back({t + s.offsetMs / 1000.0, s});
  }
}

int Haptics::count(HapticType type, uint64_t since) const {
  int n = 0;
  for (auto& r : records_) n += (r.seq >= since && r.type == type) ? 1 : 0;
  return n;
}

int Haptics::countAll(uint64_t since) const {
  int n = 0;
  for (auto& r : records_) n += r.seq >= since ? 1 : 0;
  return n;
}

void Haptics::animate(Engine& e) {
  engine_ = &e;
  if (due_.empty()) return;
  const double t = now();
  // Overlapping patterns can queue out of time order; the loop and the erase below need the due
  // steps at the front.
  std::stable_sort(due_.begin(), due_.end(), [](const Due& a, const Due& b) { return a.time < b.time; });
  size_t sent = 0;
  while (sent < due_.size() && due_[sent].time <= t + 1e-9) {
    if (device_) device_->rumble(due_[sent].seg.low, due_[sent].seg.high, due_[sent].seg.durationMs);
    ++sent;
  }
  due_.erase(due_.begin(), due_.begin() + static_cast<std::ptrdiff_t>(sent));
}

}  // namespace ef
