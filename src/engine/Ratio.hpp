#pragma once

#include <cstdint>

namespace Kite {

// A ratio of two ints kept in lowest terms, as the display prints its aspects
// (1024 by 768 is 4:3).
class Ratio {
 public:
  Ratio() = default;
  Ratio(int numerator, int denominator) { Set(numerator, denominator); }

  // Stores the pair divided by its greatest common divisor; a non-zero
  // number with 0 gives 1:0, two zeros stay 0:0.
  void Set(int numerator, int denominator);

  bool operator==(const Ratio&) const = default;

  std::int32_t mNumerator = 1;
  std::int32_t mDenominator = 1;
};

}  // namespace Kite
