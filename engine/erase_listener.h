// Hearing one erase mask's progress at a time: a level that swaps the mask in use (another design,
// another board) listens to the new one and lets the old one go, and stops listening when it is
// switched off or destroyed.
//
//   EraseListener progress_;                                   // member of the level
//   void start() override { progress_.listen(_script, [this](float f) { OnCompleteRinse(f); }); }
//   void onDisable() override { progress_.stop(); }
//
// Traps:
//  - The mask is held weakly: a mask destroyed first (a scene going away) is simply not heard any
//    more, and stopping then touches nothing.
//  - Listening to the mask already heard changes nothing (the first handler stays).
#pragma once

#include <cstdint>
#include <functional>
#include <utility>

#include "engine/erase_mask.h"
#include "engine/ref.h"

namespace ef {

class EraseListener {
 public:
  EraseListener() = default;
  EraseListener(const EraseListener&) = delete;
  EraseListener& operator=(const EraseListener&) = delete;
  ~EraseListener() { stop(); }

  /// Hears `mask`'s progress reports with `handler` from now on (null: none).
  void listen(EraseMask* mask, std::function<void(float)> handler) {
    if (mask && mask == mask_.get() && id_) return;
    stop();
    mask_ = mask;
    if (mask) id_ = mask->onProgress.subscribe(std::move(handler));
  }
  /// Lets the mask go.
  void stop() {
    if (EraseMask* m = mask_.get(); m && id_) m->onProgress.unsubscribe(id_);
    mask_ = nullptr;
    id_ = 0;
  }
  /// The mask heard now, or null.
  EraseMask* mask() const { return id_ ? mask_.get() : nullptr; }

 private:
  Ref<EraseMask> mask_;
  uint64_t id_ = 0;
};

}  // namespace ef
