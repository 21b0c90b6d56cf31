// Fuzz target: the remote-values text.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "services/remote/remote_values.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  everyfix::RemoteValues r = everyfix::parseRemoteValues(std::string_view(reinterpret_cast<const char*>(data), size));
  // The one property checked is that refused never outnumbers values; a break traps, so the fuzzer
  // reports the input.
  if (r.refused.size() > r.values.size()) __builtin_trap();
  return 0;
}
