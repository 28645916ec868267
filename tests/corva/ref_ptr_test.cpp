/*
 * Follows one object through copies, assignment, a move and a reset of its counted pointer.
 * Counted raises an int outside itself when destroyed, so the count can still be read after the
 * object is gone.
 */
#include "corva/RefPtr.hpp"

#include <gtest/gtest.h>

namespace {

struct Counted {
  explicit Counted(int& deletions) : deletions(deletions) {}
  ~Counted() { ++deletions; }
  int& deletions;
};

TEST(RefPtr, LastCopyDisposesTheObjectOnce) {
  int deletions = 0;
  corva::RefPtr<Counted> first(new Counted(deletions));
  EXPECT_EQ(first.use_count(), 1);
  {
    corva::RefPtr<Counted> second = first;
    corva::RefPtr<Counted> third;
    third = second;
    EXPECT_EQ(first.use_count(), 3);
    EXPECT_EQ(third.get(), first.get());
  }
  EXPECT_EQ(deletions, 0);
  corva::RefPtr<Counted> moved = std::move(first);
  EXPECT_FALSE(first);
  moved.reset();
  EXPECT_EQ(deletions, 1);
  EXPECT_FALSE(moved);
}

}  // namespace
