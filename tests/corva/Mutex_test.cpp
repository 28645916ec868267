/*
 * Checks that the thread holding a corva::Mutex can lock it again; try_enter needs a second
 * thread, since the holder would get in.
 */
#include "corva/Mutex.hpp"

#include <gtest/gtest.h>

#include <thread>

namespace {

TEST(Mutex, LockIsRecursiveForItsThreadAndExcludesOthers) {
  corva::Mutex mutex;
  corva::Mutex::Lock outer(mutex);
  corva::Mutex::Lock inner(mutex.section());  // does not block
  bool other_got_it = true;
  std::thread([&] {
    other_got_it = mutex.section().try_enter();
    if (other_got_it) mutex.section().leave();
  }).join();
  EXPECT_FALSE(other_got_it);
}

}  // namespace
