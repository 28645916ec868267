/*
 * Holds the random helpers to the exact sequence of the runtime generator, to the ends of its
 * range and to an even spread. The generator's state belongs to the calling thread: a test either
 * seeds it with crt_srand first or draws on a new thread, which starts from the default seed.
 */
#include "corva/math/random.hpp"

#include "platform/crt_random.hpp"

#include <gtest/gtest.h>

#include <array>
#include <thread>
#include <vector>

namespace {

// A seed whose first draw is the given value of the runtime generator.
unsigned seed_drawing(int value) {
  // Tries one generator step per seed, from 0 up: seed 1 gives 2745024, and shifted right by 16
  // that is 41. A value outside 0 to 32767 would never be found and the loop would not end.
  for (unsigned seed = 0;; ++seed)
    if (static_cast<int>(((seed * 214013u + 2531011u) >> 16) & 0x7FFF) == value) return seed;
}

TEST(Random, FreshThreadDrawsTheRuntimeSequence) {
  std::vector<int> values;
  std::thread([&] {
    for (int i = 0; i < 5; ++i) values.push_back(corva::math::random_int(0, 32767));
  }).join();
  EXPECT_EQ(values, (std::vector<int>{41, 18467, 6334, 26500, 19169}));
}

TEST(Random, TheEndsOfTheGeneratorReachTheEndsOfTheRange) {
  const unsigned top = seed_drawing(32767), bottom = seed_drawing(0);
  platform::crt_srand(top);
  EXPECT_EQ(corva::math::random_int(1, 6), 6);  // r = 1 gives hi, never hi + 1
  platform::crt_srand(top);
  EXPECT_FLOAT_EQ(corva::math::random_float(0.8f, 1.2f), 1.2f);
  platform::crt_srand(top);
  EXPECT_LE(corva::math::random_float(0.8f, 1.2f), 1.2f);
  platform::crt_srand(top);
  EXPECT_EQ(corva::math::random_unit(), 1.0f);
  platform::crt_srand(bottom);
  EXPECT_EQ(corva::math::random_unit(), 0.0f);
  platform::crt_srand(bottom);
  EXPECT_EQ(corva::math::random_int(1, 6), 1);
  platform::crt_srand(bottom);
  EXPECT_EQ(corva::math::random_float(0.8f, 1.2f), 0.8f);
  EXPECT_EQ(corva::math::random_int(5, 5), 5);
  // An empty range, with hi one below lo, gives hi.
  EXPECT_EQ(corva::math::random_int(0, -1), -1);
}

TEST(Random, DrawsAreUniformOverTheRange) {
  platform::crt_srand(12345);
  std::array<int, 8> counts{};
  for (int i = 0; i < 60000; ++i) {
    const int value = corva::math::random_int(1, 6);
    ASSERT_GE(value, 1);
    ASSERT_LE(value, 6);
    ++counts[value];
  }
  // The expected count is 60000 / 6 = 10000 with a standard deviation near 91, so 400 leaves room
  // for over four of them.
  for (int face = 1; face <= 6; ++face) EXPECT_NEAR(counts[face], 10000, 400) << face;

  double sum = 0;
  int below_chance = 0;
  for (int i = 0; i < 60000; ++i) {
    const float value = corva::math::random_float(0.8f, 1.2f);
    ASSERT_GE(value, 0.8f);
    ASSERT_LE(value, 1.2f);
    sum += value;
    if (corva::math::random_float(0.0f, 1.0f) < 0.3f) ++below_chance;
  }
  EXPECT_NEAR(sum / 60000, 1.0, 0.005);
  EXPECT_NEAR(below_chance / 60000.0, 0.3, 0.01);
}

TEST(Random, ShuffleSwapsEachPositionWithOneAtOrBeforeIt) {
  std::vector<int> values{0, 1, 2, 3, 4};
  std::thread([&] { corva::math::random_shuffle(values.begin(), values.end()); }).join();
  // Draws 41, 18467, 6334, 26500 taken modulo 2, 3, 4 and 5: swaps (1,1), (2,2), (3,2), (4,0).
  EXPECT_EQ(values, (std::vector<int>{4, 1, 3, 2, 0}));

  std::vector<int> empty;
  corva::math::random_shuffle(empty.begin(), empty.end());
  EXPECT_TRUE(empty.empty());
}

}  // namespace
