/*
 * Checks a choice from a map whose keys are rising upper bounds, not separate weights: one random
 * draw is compared with the keys. Seeding the C runtime generator makes that draw predictable.
 */
#include "logic/weighted_choice.hpp"

#include <gtest/gtest.h>

#include <map>

#include "corva/math/random.hpp"
#include "platform/crt_random.hpp"

namespace logic = corva::tidewell::logic;

namespace {

// The seed has to give a draw between 0 and 0.5, which the test of the keys asserts before using
// it.
constexpr unsigned seed = 2024;

// The r that the next draw after seeding will give.
float next_draw() {
  // Seeded twice: once to read the draw, once to rewind, so that the code under test gets the same
  // number.
  platform::crt_srand(seed);
  const float r = corva::math::random_unit();
  platform::crt_srand(seed);
  return r;
}

TEST(WeightedChoice, EmptyWeightsGiveMinusOneWithoutDrawing) {
  platform::crt_srand(seed);
  EXPECT_EQ(logic::weighted_choice(std::map<float, int>{}), -1);
  // If the call had drawn a number, this would be the second of the sequence and differ from the
  // first one taken after reseeding.
  const int after = platform::crt_rand();
  platform::crt_srand(seed);
  EXPECT_EQ(after, platform::crt_rand());
}

TEST(WeightedChoice, TakesTheFirstKeyStrictlyAboveTheDraw) {
  const float r = next_draw();
  ASSERT_GT(r, 0.0f);
  ASSERT_LT(r, 0.5f);
  struct Case {
    const char* what;
    std::map<float, int> weights;
    int expected;
  };
  // With r at 0.4, the second case has the keys 0.2, 0.6 and 1.0: 0.2 is not above the draw, 0.6
  // is, so the answer is 2.
  const Case cases[] = {
      {"a key equal to r is not above it", {{r, 1}, {1.0f, 2}}, 2},
      {"the first key above r wins", {{r / 2, 1}, {r * 1.5f, 2}, {1.0f, 3}}, 2},
      {"no key above r gives the last entry", {{r / 4, 1}, {r / 2, 2}}, 2},
      {"a single entry is always chosen", {{0.0f, 7}}, 7},
  };
  for (const Case& c : cases) {
    // Called for its reseeding; every case needs the same r again.
    next_draw();
    EXPECT_EQ(logic::weighted_choice(c.weights), c.expected) << c.what;
  }
}

TEST(WeightedChoice, FollowsTheSharesOverManyDraws) {
  platform::crt_srand(1);
  const std::map<float, int> weights{{0.25f, 0}, {1.0f, 1}};
  int first = 0;
  constexpr int draws = 4000;
  for (int i = 0; i < draws; ++i) first += logic::weighted_choice(weights) == 0;
  // The bounds 0.25 and 1.0 give shares of 25 and 75 percent. Over 4000 draws the standard
  // deviation is about 0.007, so 0.03 leaves ample room.
  EXPECT_NEAR(first / double(draws), 0.25, 0.03);
}

}  // namespace
