// Numbers as levels show and compare them.
//
// formatOneDecimal: the "0.#" pattern of counters and prices: at most one decimal, rounded half
// away from zero, no trailing ".0", and never "-0": 2.25 → "2.3", 2.35 → "2.4", -1.25 → "-1.3",
// 3.0 → "3", 0.04 → "0", -0.04 → "0", 12.345 → "12.3", 999.999 → "1000".
// The rounding is done on the number's shortest decimal spelling (the digits that read back as
// the same float or double), not on its binary value: 2.35 is stored a hair below 2.35 and 2.35f
// further below still, yet a player who sees 2.35 expects "2.4". So a float gives the answer for
// the decimal a float prints as, and a double for the one a double prints as.
// Not-a-number reads "NaN", infinities "Infinity" and "-Infinity".
//
// quaternionZ: the z component of the rotation quaternion of a 2D angle, sin(θ / 2) for a
// rotation θ about z, as engines report it: 0 upright, ±0.7071 at ±90°, 1 at 180°, back to 0 at
// 360° (and the sign follows the angle as written: 350° gives +0.0872 where −10° gives −0.0872).
// A test |z| < 0.01 means "within about 1.15° of a whole turn".
#pragma once

#include <string>

namespace ef {

/// The "0.#" text of `v` (one decimal at most, half away from zero, no "-0").
std::string formatOneDecimal(float v);
/// The same for a double, rounded on a double's shortest spelling.
std::string formatOneDecimal(double v);
/// sin(θ/2) for a rotation of `degrees` about z: the z of its quaternion.
float quaternionZ(float degrees);

}  // namespace ef
