// Plain multicast notifications (`ActionDownEvent` and the like): subscribe, unsubscribe, raise.
// Raising calls a snapshot of the subscribers, so a handler may unsubscribe itself or others.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace ef {

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;
  /// Returns an id for `unsubscribe`.
  uint64_t subscribe(Handler h) {
    handlers_.emplace_back(++nextId_, std::move(h));
    return nextId_;
  }
  void unsubscribe(uint64_t id) { std::erase_if(handlers_, [id](auto& p) { return p.first == id; }); }
  void clear() { handlers_.clear(); }
  bool hasSubscribers() const { return !handlers_.empty(); }
  void operator()(Args... args) const {
    if (handlers_.empty()) return;
    auto snapshot = handlers_;
    for (auto& [id, h] : snapshot) h(args...);
  }

 private:
  std::vector<std::pair<uint64_t, Handler>> handlers_;
  uint64_t nextId_ = 0;
};

}  // namespace ef
