#include "services/remote/remote_values.h"

#include <charconv>
#include <nlohmann/json.hpp>

namespace everyfix {

namespace {

// nlohmann calls unsigned numbers integers too: the unsigned test comes first, or 2^64 - 1
// reads as -1.
std::optional<int64_t> wholeNumber(const nlohmann::json& v) {
  if (v.is_number_unsigned()) {
    auto u = v.get<uint64_t>();
    if (u > static_cast<uint64_t>(INT64_MAX)) return std::nullopt;
    return static_cast<int64_t>(u);
  }
  if (v.is_number_integer()) return v.get<int64_t>();
  if (v.is_string()) {
    const std::string& s = v.get_ref<const std::string&>();
    int64_t n = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n, 10);
    if (!s.empty() && ec == std::errc{} && end == s.data() + s.size()) return n;
  }
  return std::nullopt;
}

}  // namespace

RemoteValues parseRemoteValues(std::string_view text) {
  RemoteValues r;
  // No exceptions: a number too big for a double is a failed read like any broken text.
  auto root = nlohmann::json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (root.is_discarded() || !root.is_object()) return r;
  r.ok = true;
  for (auto it = root.begin(); it != root.end(); ++it) {
    auto v = wholeNumber(it.value());
    if (!v) r.refused.push_back(it.key());
    r.values[it.key()] = v;
  }
  return r;
}

}  // namespace everyfix
