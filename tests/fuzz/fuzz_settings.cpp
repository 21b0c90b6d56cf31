// Fuzz target: the settings file. Whatever it holds gives settings (defaults where it is wrong).
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/engine.h"
#include "engine/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = [] {
    ef::Engine::setLogSink([](const std::string&) {});
    return true;
  }();
  (void)quiet;
  ef::Settings s = ef::Settings::parse(std::string(reinterpret_cast<const char*>(data), size), "fuzz.json");
  (void)s.address(ef::WebPage::StorePage);
  return 0;
}
