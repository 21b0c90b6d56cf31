/*
 * Turns a screen size into a match value in two steps, a height-to-width ratio rounded in whole
 * numbers and then a straight line folded at zero. The stored value is unclamped; effectiveMatch
 * limits it only on reading.
 */
#include "presentation/effects/multi_rez.h"

#include <cmath>
#include <cstdint>

#include "engine/fields.h"
#include "engine/screen.h"

namespace everyfix {

namespace {
constexpr double kHeightMatchRatio = 0.439;  // this shape follows the height fully
constexpr double kRatioSpan = -0.311;        // 0.439 → 0.75: from height to width
}  // namespace

double MultiRez::AspectRatio(int screenHeight, int screenWidth) {
  if (screenWidth == 0) return 0;
  // Negative sizes make no screen; work on magnitudes so the rounding rule stays symmetric.
  const int64_t h = std::llabs(screenHeight), w = std::llabs(screenWidth);
  int64_t q = (h * 1000) / w;
  const int64_t twiceRest = 2 * ((h * 1000) % w);
  // Height 3, width 2000: q is 1 and twice the rest equals the width, so the odd q goes up to 2,
  // giving 0.002. Height 1 ties at q = 0, which is even and stays.
  if (twiceRest > w || (twiceRest == w && (q % 2) == 1)) ++q;
  const double r = static_cast<double>(q) / 1000.0;
  return ((screenHeight < 0) != (screenWidth < 0)) ? -r : r;
}

float MultiRez::MatchForRatio(double ratio) {
  // Past 0.75 the absolute value makes the match climb again: ratio 1.061 gives |-2 + 1| = 1.
  return static_cast<float>(std::fabs((ratio - kHeightMatchRatio) / kRatioSpan + 1.0));
}

float MultiRez::MatchFor(int screenHeight, int screenWidth) {
  return MatchForRatio(AspectRatio(screenHeight, screenWidth));
}

float MultiRez::effectiveMatch() const {
  return matchWidthOrHeight < 0 ? 0.0f : (matchWidthOrHeight > 1 ? 1.0f : matchWidthOrHeight);
}

void MultiRez::Apply(int screenHeight, int screenWidth) {
  matchWidthOrHeight = MatchFor(screenHeight, screenWidth);
}

void MultiRez::awake() { Apply(ef::kRefHeight, ef::kRefWidth); }

void MultiRez::fields(ef::FieldVisitor& v) {
  v.field("canvasObj", canvasObj);
  v.field("matchWidthOrHeight", matchWidthOrHeight);
}

EF_REGISTER_COMPONENT(MultiRez);

}  // namespace everyfix
