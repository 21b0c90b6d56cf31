/*
 * Holds a low-memory subscription from awake to onDestroy; each warning unloads before it logs and
 * reports, so the log line carries that warning's own count.
 */
#include "core/low_memory.h"

#include <string>

#include "engine/engine.h"
#include "engine/render.h"
#include "services/analytics/analytics_facades.h"

namespace everyfix {

void LowMemory::awake() {
  subscription_ = ef::Services::current().lowMemory->subscribe([this] { OnLowMemory(); });
}

// The callback captures this, so it must not outlive the component.
void LowMemory::onDestroy() { subscription_.reset(); }

void LowMemory::OnLowMemory() {
  lastUnloaded_ = ef::TextureStore::instance().unloadUnused();
  ef::logLine("Low memory: " + std::to_string(lastUnloaded_) + " pictures unloaded");
  GameEvents::lowMemory();
}

EF_REGISTER_COMPONENT(LowMemory);

}  // namespace everyfix
