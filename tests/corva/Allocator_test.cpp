/*
 * Checks how the static allocate and deallocate of corva::Allocator reach whichever allocator
 * object is current. JournalAllocator overrides the two virtual hooks, notes each call and then
 * passes it to the base class, so the journal's order shows which object served what. Objects nest
 * by scope: the newest serves until it is destroyed, then the one made before it, and with none
 * left the base serves without a journal line.
 */
#include "corva/Allocator.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "corva/Exception.hpp"
#include "corva/log_test_support.hpp"
#include "corva/occurrences.hpp"

namespace {

// Hands out blocks from the global heap and keeps a journal; with give set
// to false it has nothing to give.
class JournalAllocator : public corva::Allocator {
 public:
  explicit JournalAllocator(std::vector<std::string>& journal, const char* name, bool give = true)
      : journal_(journal), name_(name), give_(give) {}

 protected:
  void* do_allocate(std::size_t size) override {
    journal_.push_back(std::string(name_) + " allocate " + std::to_string(size));
    // A null result is what makes corva::Allocator::allocate raise its exception.
    return give_ ? corva::Allocator::do_allocate(size) : nullptr;
  }
  void do_free(void* block) override {
    journal_.push_back(std::string(name_) + " free");
    corva::Allocator::do_free(block);
  }

 private:
  std::vector<std::string>& journal_;
  const char* name_;
  bool give_;
};

TEST(Allocator, WithoutAnAllocatorOfItsOwnUsesTheGlobalHeap) {
  void* block = corva::Allocator::allocate(64);
  ASSERT_NE(block, nullptr);
  // Filling the block touches its full 64 bytes, not just the pointer.
  std::memset(block, 0xAB, 64);
  corva::Allocator::deallocate(block);
}

TEST(Allocator, TheLastMadeIsCurrentUntilItIsDestroyed) {
  std::vector<std::string> journal;
  {
    JournalAllocator outer(journal, "outer");
    {
      JournalAllocator inner(journal, "inner");
      corva::Allocator::deallocate(corva::Allocator::allocate(8));
    }
    // inner has been destroyed, so outer must be current again; its 16 bytes are told apart from
    // inner's 8 in the journal.
    corva::Allocator::deallocate(corva::Allocator::allocate(16));
  }
  corva::Allocator::deallocate(corva::Allocator::allocate(32));  // the default again: not in the journal
  EXPECT_EQ(journal, (std::vector<std::string>{"inner allocate 8", "inner free", "outer allocate 16", "outer free"}));
}

TEST(Allocator, NoBlockRaisesTheAllocatorsError) {
  std::vector<std::string> journal;
  JournalAllocator empty(journal, "empty", false);
  const std::string location = "..\\src\\corva\\Allocator(25) : corva::Allocator::allocate : ";
  // Counted before and after, since the default log may already hold such a line from an earlier
  // test.
  const int logged_before = occurrences(corva_test::default_log_text(), location);
  try {
    corva::Allocator::allocate(100);
    FAIL() << "an allocation without a block succeeded";
  } catch (const corva::Exception& failure) {
    EXPECT_STREQ(failure.what(), "Allocator: Memory allocation failed.");
  }
  EXPECT_EQ(occurrences(corva_test::default_log_text(), location), logged_before + 1);
}

}  // namespace
