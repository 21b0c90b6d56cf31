// The remote-values document as text: {"adtimer": 40, "admobcounter": 3}. Values are whole
// numbers that fit 64 bits, or texts holding one; anything else (a fraction, a number past the
// 64-bit range, a list) is refused by name so the caller can log it. Nothing here touches the
// game: it is the part that reads what came from outside.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace everyfix {

struct RemoteValues {
  bool ok = false;  ///< a JSON object was read
  std::map<std::string, std::optional<int64_t>> values;  ///< nullopt: present but refused
  std::vector<std::string> refused;                      ///< keys whose value is not a whole number in range
};

RemoteValues parseRemoteValues(std::string_view text);

}  // namespace everyfix
