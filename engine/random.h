// Seeded random numbers. One generator per engine, fixed by --seed, so headless runs repeat.
#pragma once

#include <cstdint>
#include <random>

namespace ef {

class Random {
 public:
  explicit Random(uint64_t seed = 1) : gen_(seed) {}
  void seed(uint64_t s) { gen_.seed(s); }
  /// Whole number from a to b, both included (b < a is swapped).
  int range(int a, int b) {
    if (b < a) std::swap(a, b);
    return std::uniform_int_distribution<int>(a, b)(gen_);
  }
  /// Real number in [a, b].
  float range(float a, float b) {
    if (b < a) std::swap(a, b);
    return a + (b - a) * value();
  }
  /// Real number in [0, 1).
  float value() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(gen_); }
  std::mt19937_64& generator() { return gen_; }

 private:
  std::mt19937_64 gen_;
};

}  // namespace ef
