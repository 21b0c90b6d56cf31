/*
 * Counts vibration requests by type in memory and lets test scripts check the totals through a
 * `vibration` condition.
 */
#include "presentation/vibration_log.h"

#include <string>

#include "engine/driver.h"
#include "engine/script_runner.h"

namespace everyfix {

namespace {
// Must equal the number of vibration types, since the enum value is used directly as the array
// index.
constexpr int kTypes = 5;
// A local static is built on first use, so the counters exist whenever a caller first needs them.
std::array<int, kTypes>& counts() {
  static std::array<int, kTypes> c{};
  return c;
}
}  // namespace

void VibrationLog::record(VibrationType::vibType t) {
  int i = static_cast<int>(t);
  if (i >= 0 && i < kTypes) ++counts()[i];
}

int VibrationLog::count(VibrationType::vibType t) {
  int i = static_cast<int>(t);
  return (i >= 0 && i < kTypes) ? counts()[i] : 0;
}

void VibrationLog::clear() { counts().fill(0); }

bool VibrationLog::parse(const std::string& word, VibrationType::vibType& out) {
  for (int i = 0; i < kTypes; ++i) {
    auto t = static_cast<VibrationType::vibType>(i);
    if (word == vibrationName(t)) {
      out = t;
      return true;
    }
  }
  return false;
}

namespace {

// `vibration TYPE [count N]`; `clear logs` forgets the vibrations too.
ef::ScriptExtension vibrationScript([](ef::ScriptDriver& d) {
  VibrationLog::clear();  // a script counts from its own start
  d.addLogClearer([] { VibrationLog::clear(); });
  d.addCondition("vibration", [](const ef::ScriptArgs& a, std::string& why) {
    VibrationType::vibType t;
    if (!VibrationLog::parse(a[1], t))
      throw ef::ScriptError("use: vibration rigid|success|selection|failure|warning [count N]");
    int n = VibrationLog::count(t);
    why = a[1] + " vibrated " + std::to_string(n) + " times";
    // With `count` the total must match exactly, so `count 0` checks that none happened and `count
    // 2` fails at three. Without it, one request is enough.
    return a.hasWord("count") ? n == static_cast<int>(a.option("count", 0)) : n > 0;
  });
});

}  // namespace

}  // namespace everyfix
