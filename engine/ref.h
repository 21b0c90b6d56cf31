// Weak handles. Objects and components carry a LifeToken; a Ref<T> made from one reads null once
// its target has been destroyed, so code that keeps a reference across frames never touches freed
// memory. A Ref does not own anything and does not keep its target alive.
#pragma once

#include <memory>

namespace ef {

class LifeToken {
 public:
  LifeToken() : alive_(std::make_shared<char>(0)) {}
  LifeToken(const LifeToken&) = delete;
  LifeToken& operator=(const LifeToken&) = delete;
  void kill() { alive_.reset(); }
  bool alive() const { return static_cast<bool>(alive_); }
  std::weak_ptr<char> watch() const { return alive_; }

 private:
  std::shared_ptr<char> alive_;
};

/// Non-owning reference to an Object or Component (anything with `life()`), null once destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) { reset(p); }  // NOLINT: implicit by design, refs are assigned from raw pointers
  template <class U>
  Ref(const Ref<U>& o) : ptr_(o.ptr_), watch_(o.watch_) {}
  Ref& operator=(T* p) { reset(p); return *this; }
  void reset(T* p = nullptr) {
    ptr_ = p;
    watch_ = p ? p->life().watch() : std::weak_ptr<char>{};
  }
  T* get() const { return (ptr_ && !watch_.expired()) ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  /// True when a target was set and has since been destroyed.
  bool expired() const { return ptr_ && watch_.expired(); }

 private:
  template <class U>
  friend class Ref;
  T* ptr_ = nullptr;
  std::weak_ptr<char> watch_;
};

}  // namespace ef
