// The "0.#" text of counters and the quaternion z of a 2D angle.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/numbers.h"

using namespace ef;

// Tables of inputs and expected results pin down two helpers, formatOneDecimal and quaternionZ.
// The text cases cover ties, values that round to zero, carries into a new digit, and doubles and
// floats separately. The angle cases run past a full turn in both directions.
TEST(Numbers, OneDecimalRoundsHalfAwayFromZeroOnTheDecimalAPersonReads) {
  const struct { double v; const char* text; } cases[] = {
      {2.25, "2.3"},   {2.35, "2.4"},  // 2.25 is exact in binary; 2.35 is a hair below
      {-1.25, "-1.3"}, {3.0, "3"},     {0.04, "0"},   {-0.04, "0"},  {-0.0, "0"},
      {0.05, "0.1"},   {-0.05, "-0.1"}, {1.15, "1.2"}, {0.95, "1"},   {-9.96, "-10"},
      {99.95, "100"},  {12.34, "12.3"}, {1e9, "1000000000"},        {0.3, "0.3"},
      {0.1 + 0.2, "0.3"},  // 0.30000000000000004
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.v);
    EXPECT_EQ(formatOneDecimal(c.v), c.text);
  }
  // Floats round on the float's own spelling: 2.35f is 2.3499999..., printed "2.35".
  const struct { float v; const char* text; } floats[] = {
      {2.35f, "2.4"}, {2.25f, "2.3"}, {-1.25f, "-1.3"}, {12345 / 1000.0f, "12.3"},
      {999999 / 1000.0f, "1000"}, {1500000 / 1000000.0f, "1.5"}, {0.1f * 3, "0.3"}, {-0.04f, "0"},
  };
  for (const auto& c : floats) {
    SCOPED_TRACE(c.v);
    EXPECT_EQ(formatOneDecimal(c.v), c.text);
  }
  EXPECT_EQ(formatOneDecimal(std::numeric_limits<double>::quiet_NaN()), "NaN");
  EXPECT_EQ(formatOneDecimal(-std::numeric_limits<float>::infinity()), "-Infinity");
  // The largest double, about 1.8e308, has 309 digits before the point, so this length means no
  // exponent and no ".0".
  EXPECT_EQ(formatOneDecimal(std::numeric_limits<double>::max()).size(), 309u);
}

// The angle is not wrapped first: 350 and -10 degrees are the same heading, yet give sin 175 =
// 0.087 and sin -5 = -0.087.
TEST(Numbers, QuaternionZIsTheSineOfHalfTheAngle) {
  const struct { float deg, z; } cases[] = {
      {0, 0}, {90, 0.70710678f}, {-90, -0.70710678f}, {180, 1}, {360, 0},
      {350, 0.08715574f}, {-10, -0.08715574f}, {1.146f, 0.01f}, {540, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.deg);
    EXPECT_NEAR(quaternionZ(c.deg), c.z, 2e-6f);
  }
}
