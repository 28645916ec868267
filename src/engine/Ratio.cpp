/*
 * Reduces the pair by Euclid's algorithm: 1024 and 768 leave the divisor 256, which gives 4 and 3.
 */
#include "engine/Ratio.hpp"

namespace Kite {

void Ratio::Set(int numerator, int denominator) {
  int divisor = numerator;
  for (int rest = denominator; rest != 0;) {
    const int next = divisor % rest;
    divisor = rest;
    rest = next;
  }
  mNumerator = divisor != 0 ? numerator / divisor : 0;
  mDenominator = divisor != 0 ? denominator / divisor : 0;
}

}  // namespace Kite
