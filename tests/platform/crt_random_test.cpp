/*
 * Checks the pseudo-random generator: a new thread starts with a fixed sequence, and the same seed
 * gives the same numbers again.
 */
#include "platform/crt_random.hpp"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

std::vector<int> first_values(int count) {
  std::vector<int> values;
  for (int i = 0; i < count; ++i) values.push_back(platform::crt_rand());
  return values;
}

TEST(CrtRandom, FreshThreadStartsFromSeedOne) {
  std::vector<int> values;
  // Run on a new thread because this one's generator may have been used or seeded before.
  std::thread([&] { values = first_values(5); }).join();
  EXPECT_EQ(values, (std::vector<int>{41, 18467, 6334, 26500, 19169}));
}

TEST(CrtRandom, ReseedingRepeatsTheSequence) {
  platform::crt_srand(7);
  const auto first = first_values(3);
  platform::crt_srand(7);
  EXPECT_EQ(first_values(3), first);
}

}  // namespace
