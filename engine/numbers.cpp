#include "engine/numbers.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace ef {

namespace {

// `digits` is a plain fixed spelling ("-12.345", "3", "0.04"): round it to one decimal.
std::string roundSpelling(std::string_view digits) {
  const bool negative = !digits.empty() && digits.front() == '-';
  if (negative) digits.remove_prefix(1);
  const size_t point = digits.find('.');
  std::string whole(digits.substr(0, point));
  const std::string_view frac = point == std::string_view::npos ? std::string_view{} : digits.substr(point + 1);
  int tenth = frac.size() > 0 ? frac[0] - '0' : 0;
  // Half away from zero: whatever follows the tenth is at least half a tenth when its first
  // digit is 5 or more.
  if (frac.size() > 1 && frac[1] >= '5' && ++tenth == 10) {
    tenth = 0;
    int i = static_cast<int>(whole.size()) - 1;
    for (; i >= 0 && whole[i] == '9'; --i) whole[i] = '0';
    if (i < 0) whole.insert(whole.begin(), '1');
    else ++whole[i];
  }
  std::string out = whole;
  if (tenth != 0) {
    out += '.';
    out += static_cast<char>('0' + tenth);
  }
  if (negative && out != "0") out.insert(out.begin(), '-');
  return out;
}

template <class T>
std::string format(T v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v < 0 ? "-Infinity" : "Infinity";
  char buf[400];  // a double's largest fixed spelling is 309 digits
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
  if (ec != std::errc{}) return "NaN";
  return roundSpelling(std::string_view(buf, end - buf));
}

}  // namespace

std::string formatOneDecimal(float v) { return format(v); }
std::string formatOneDecimal(double v) { return format(v); }

float quaternionZ(float degrees) { return static_cast<float>(std::sin(static_cast<double>(degrees) * M_PI / 360.0)); }

}  // namespace ef
