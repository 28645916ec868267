/*
 * Checks the binary form of the standard containers, which is a 32-bit count followed by the
 * elements in iteration order, a map entry being its key and then its value. The writing tests
 * compare the output with bytes built by hand, and the damage tests hand such bytes to the readers
 * and look at both the stream state and what the container holds afterwards. The helpers make a
 * new in-memory buffer and stream for each call, so no stream state passes from one check to the
 * next.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <list>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "corva/io/IStream.hpp"
#include "corva/io/OStream.hpp"
#include "corva/io/containers.hpp"
#include "corva/io/stream_test_objects.hpp"

using corva::io::IStream;
using corva::io::OStream;
using corva::io::Stream;
using corva_test::Bytes;
using corva_test::input_buffer;

namespace {

template <class T>
std::string written(const T& value) {
  std::stringbuf buffer;
  OStream out(&buffer);
  out << value;
  EXPECT_TRUE(out.good());
  return buffer.str();
}

// Reads `bytes` into `value` and answers the stream state.
template <class T>
int read_into(const std::string& bytes, T& value) {
  // The stream gets a bare pointer, so the buffer is held here until the stream is gone.
  const auto buffer = input_buffer(bytes);
  IStream in(buffer.get());
  in >> value;
  return in.rdstate();
}

template <class T>
T round_trip(const T& value) {
  T read;
  // Equality with goodbit rules out eofbit too: taking the last byte of the data must not mark the
  // end as reached.
  EXPECT_EQ(read_into(written(value), read), Stream::goodbit);
  return read;
}

using Nested = std::map<std::string, std::map<std::string, std::vector<std::string>>>;

}  // namespace

TEST(Containers, WriteCountThenElementsInContainerOrder) {
  EXPECT_EQ(written(std::vector<std::int32_t>{5, -1}), Bytes().i32(2).i32(5).i32(-1).str());
  // The set sorts its elements, so "b", "a" goes out as "a", "b"; the map below likewise writes
  // "y" before "z".
  EXPECT_EQ(written(std::set<std::string>{"b", "a"}), Bytes().i32(2).sized("a").sized("b").str());
  EXPECT_EQ(written(std::map<std::string, std::int32_t>{{"z", 1}, {"y", 2}}),
            Bytes().i32(2).sized("y").i32(2).sized("z").i32(1).str());
  EXPECT_EQ(written(std::list<std::string>{}), Bytes().i32(0).str());
}

TEST(Containers, RoundTripKeepsContentAndOrder) {
  const std::vector<std::string> list{"one", "", "three"};
  EXPECT_EQ(round_trip(list), list);
  const std::list<std::int32_t> linked{3, 1, 2};
  EXPECT_EQ(round_trip(linked), linked);
  const std::set<std::string> set{"x", "a", "m"};
  EXPECT_EQ(round_trip(set), set);
  // An empty vector and an empty map sit between filled ones, so a zero count must not disturb the
  // elements after it.
  const Nested nested{{"beach", {{"level", {"a", "b"}}, {"other", {}}}}, {"empty", {}}};
  EXPECT_EQ(round_trip(nested), nested);
  const std::map<std::string, float> floats{{"k", 0.25f}};
  EXPECT_EQ(round_trip(floats), floats);
}

TEST(Containers, ListCountMinusTwoIsFollowedByTheRealCount) {
  std::vector<std::string> list;
  // A first count of -2 holds no elements itself; the next number, here 2, is the count. A real
  // count of 0 is accepted as well, as the linked list shows.
  EXPECT_EQ(read_into(Bytes().i32(-2).i32(2).sized("a").sized("b").str(), list), Stream::goodbit);
  EXPECT_EQ(list, (std::vector<std::string>{"a", "b"}));
  std::list<std::int32_t> linked;
  EXPECT_EQ(read_into(Bytes().i32(-2).i32(0).str(), linked), Stream::goodbit);
  EXPECT_TRUE(linked.empty());
}

TEST(Containers, ReadersEmptyTheContainerFirst) {
  std::vector<std::int32_t> list{9, 9, 9};
  std::map<std::string, std::int32_t> map{{"old", 1}};
  std::set<std::string> set{"old"};
  EXPECT_EQ(read_into(Bytes().i32(1).i32(4).str(), list), Stream::goodbit);
  EXPECT_EQ(read_into(Bytes().i32(1).sized("new").i32(2).str(), map), Stream::goodbit);
  // A count of zero still has to remove "old", although no element is read.
  EXPECT_EQ(read_into(Bytes().i32(0).str(), set), Stream::goodbit);
  EXPECT_EQ(list, std::vector<std::int32_t>{4});
  EXPECT_EQ(map, (std::map<std::string, std::int32_t>{{"new", 2}}));
  EXPECT_TRUE(set.empty());
}

TEST(Containers, ReadingStopsAtTheFirstFailureKeepingWhatWasRead) {
  // Three strings announced, the third cut short; a map whose second key is
  // cut short.
  std::vector<std::string> list;
  // The third string announces 5 bytes and only "xy" is left, so it is not added, not even in
  // part.
  EXPECT_NE(read_into(Bytes().i32(3).sized("a").sized("b").i32(5).raw("xy").str(), list) & Stream::failbit, 0);
  EXPECT_EQ(list, (std::vector<std::string>{"a", "b"}));
  std::map<std::string, std::int32_t> map;
  EXPECT_NE(read_into(Bytes().i32(2).sized("a").i32(1).i32(100).raw("bbbb").str(), map) & Stream::failbit, 0);
  EXPECT_EQ(map, (std::map<std::string, std::int32_t>{{"a", 1}}));
}

// A failure in the middle of the elements would keep those already read, so an empty list shows
// that the count itself was refused. In the last case 3 elements need 12 bytes and 8 are left; the
// values 1 and 2 must not appear.
TEST(Containers, CountsOutOfRangeFailBeforeAnythingIsRead) {
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"negative", Bytes().i32(-1).i32(7).str()},
      {"minus two without real count", Bytes().i32(-2).str()},
      {"minus two followed by a negative count", Bytes().i32(-2).i32(-5).str()},
      {"more than the data can hold", Bytes().i32(0x7FFFFFFF).i32(7).i32(8).str()},
      {"more elements than bytes", Bytes().i32(3).i32(1).i32(2).str()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The element put in beforehand shows that the container is emptied even when its count is
    // refused.
    std::vector<std::int32_t> list{1};
    EXPECT_NE(read_into(c.bytes, list) & Stream::failbit, 0);
    EXPECT_TRUE(list.empty());
  }
}

TEST(Containers, OnlyListsTakeTheMinusTwoForm) {
  std::map<std::string, std::int32_t> map;
  std::set<std::string> set;
  // With -2 taken as a prefix, these bytes would be a valid map of one entry, "a" to 1, so the
  // failure comes from the count alone.
  const std::string bytes = Bytes().i32(-2).i32(1).sized("a").i32(1).str();
  EXPECT_NE(read_into(bytes, map) & Stream::failbit, 0);
  EXPECT_NE(read_into(bytes, set) & Stream::failbit, 0);
  EXPECT_TRUE(map.empty());
  EXPECT_TRUE(set.empty());
}

TEST(Containers, RepeatedKeysOfADamagedMapKeepTheFirstValue) {
  std::map<std::string, std::int32_t> map;
  // The second value is still read from the stream, which stays good, but the 2 is dropped because
  // "k" already holds 1.
  EXPECT_EQ(read_into(Bytes().i32(2).sized("k").i32(1).sized("k").i32(2).str(), map), Stream::goodbit);
  EXPECT_EQ(map, (std::map<std::string, std::int32_t>{{"k", 1}}));
}
