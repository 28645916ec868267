#pragma once

#include <cstdint>
#include <algorithm>

// Random numbers over the C runtime's generator (platform::crt_rand, 0 to
// 32767, one state per thread). Both draws take r = rand() / 32767, so
// 0 <= r <= 1 and r = 1 reaches hi.
namespace corva::math {

// r = rand() / 32767 itself: 0 and 1 can both come out.
float random_unit();

// lo + r × (hi − lo), never above hi.
float random_float(float lo, float hi);

// lo + r × (hi − lo + 1) in single precision, hi when above hi, truncated
// toward zero: every integer from lo to hi can come out.
int random_int(int lo, int hi);

// A value from 0 to bound − 1 made of as many 15-bit draws as the bound needs.
std::uint32_t random_below(std::uint32_t bound);

// The shuffle of the original runtime: every element from the second on is
// swapped with an element at or before it, drawn with random_below.
template <class RandomIt>
void random_shuffle(RandomIt first, RandomIt last) {
  if (first == last) return;
  std::uint32_t count = 2;
  for (RandomIt next = first + 1; next != last; ++next, ++count) std::iter_swap(next, first + random_below(count));
}

}  // namespace corva::math
