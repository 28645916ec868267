/*
 * Feeds truncated, oversized and mismatched bytes to the object reader and checks that the stream
 * ends with failbit or throws under a mask. One written sample is cut at each possible length,
 * while the other inputs are put together by hand from headers, tags, sizes and bodies. Ids and
 * tag ids refer to what stood earlier in the same stream, so objects must be read in the order in
 * which they were written. Many cases also look for the log line of the check that should refuse
 * them, which tells one cause of failbit from another.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "corva/Allocator.hpp"
#include "corva/io/Failure.hpp"
#include "corva/io/IStream.hpp"
#include "corva/io/OStream.hpp"
#include "corva/io/counted_references.hpp"
#include "corva/io/stream_test_objects.hpp"

using corva::io::IStream;
using corva::io::OStream;
using corva::io::Stream;
using namespace corva_test;

namespace {

const char* const point_name = "struct corva_test::Point";

// A current stream (with header) holding a string, a holder with a shared
// point, counted references and a point by value.
std::string sample_stream() {
  Holder holder;
  holder.label = "label";
  holder.first = new Point(1, 2);
  // Both pointers name one point, so the stream holds its body once and then a reference, and the
  // reader has to bring the sharing back.
  holder.second = holder.first;
  Shared shared;
  shared.one = corva::RefPtr<Point>(new Point(3, 4));
  shared.two = shared.one;
  Point by_value(5, 6);
  std::stringbuf buffer;
  // The header goes straight into the buffer ahead of the stream's own output: the signature, then
  // the number 2 as four little-endian bytes.
  buffer.sputn(Stream::signature, Stream::signature_length);
  buffer.sputn("\x02\x00\x00\x00", 4);
  OStream out(&buffer);
  out << std::string("text");
  out.write_tagged_object(&holder, "struct corva_test::Holder", false);
  out.write_tagged_object(&shared, "struct corva_test::Shared", false);
  out.write_tagged_object(&by_value, point_name, true);
  return buffer.str();
}

// Reads what sample_stream wrote; true when everything came back.
bool read_sample(IStream& in) {
  // Has to come before the first read, because the header stands in front of the string.
  in.detect_format();
  std::string text;
  in >> text;
  // Owning pointers free what was loaded when a later read fails or throws, which the truncation
  // tests bring about at many points.
  std::unique_ptr<Holder> holder(in.load_object_as<Holder>());
  std::unique_ptr<Shared> shared(in.load_object_as<Shared>());
  std::unique_ptr<Point> point(in.load_object_as<Point>());
  // The null checks stand before each dereference, so a failed load gives false here.
  return in.good() && text == "text" && holder && holder->second == holder->first && shared &&
         shared->one.get() == shared->two.get() && point && point->y == 6;
}

TEST(DamagedStream, WholeSampleReadsBack) {
  auto input = input_buffer(sample_stream());
  IStream in(input.get());
  EXPECT_TRUE(read_sample(in));
}

TEST(DamagedStream, EveryTruncationFailsCleanly) {
  const std::string whole = sample_stream();
  // The full length is left out because it reads back well; the longest cut lacks just one byte.
  for (std::size_t length = 0; length < whole.size(); ++length) {
    auto input = input_buffer(whole.substr(0, length));
    IStream in(input.get());
    EXPECT_FALSE(read_sample(in)) << length;
    EXPECT_TRUE(in.rdstate() & Stream::failbit) << length;
  }
}

TEST(DamagedStream, EveryTruncationThrowsTheStreamFailureUnderAMask) {
  const std::string whole = sample_stream();
  for (std::size_t length = 0; length < whole.size(); ++length) {
    auto input = input_buffer(whole.substr(0, length));
    IStream in(input.get());
    // Set while the stream is still good, since a mask that meets the present state throws at
    // once.
    in.exceptions(Stream::badbit | Stream::failbit | Stream::eofbit);
    EXPECT_THROW(read_sample(in), corva::io::Failure) << length;
  }
}

// Streams (without header) whose lengths ask for more than they hold, or
// whose references name something of another kind. Each must fail the
// stream with failbit and give nothing back.
struct DamagedCase {
  const char* what;
  std::string bytes;
  // Text expected in the log, with the offending number in signed decimal.
  const char* log_line;
};

class DamagedInput : public ::testing::TestWithParam<DamagedCase> {};

// One fixed sequence serves all the cases: a string, an object, then a counted reference. A case
// aimed at a later read must therefore begin with valid bytes for the earlier ones. After the
// first failure the remaining reads run on a failed stream and must not produce a counted object.
TEST_P(DamagedInput, FailsTheStream) {
  const DamagedCase& damaged = GetParam();
  auto input = input_buffer(damaged.bytes);
  IStream in(input.get());
  std::string text;
  in >> text;
  std::unique_ptr<Point> point(in.load_object_as<Point>());
  corva::RefPtr<Point> counted;
  in >> counted;
  EXPECT_TRUE(in.rdstate() & Stream::failbit);
  EXPECT_TRUE(text.empty());
  EXPECT_FALSE(counted);
  EXPECT_TRUE(logged(damaged.log_line)) << damaged.log_line;
}

const std::string empty_string = Bytes().i32(0).str();
// A complete new object: id 2, tag id 0 to announce a name, the name, a body size of 8 and two
// numbers. Id 0 means null and 1 means by value, so 2 is the first id that can be referred to.
const std::string point_object = Bytes().marker().i32(2).i32(0).i32(0).sized(point_name).i32(8).i32(1).i32(2).str();
const std::string no_object = Bytes().marker().i32(0).i32(0).str();

// The raw block case shows how a prefix leads to its target: the empty string serves the text, the
// first null object serves the point, the second serves the object half of the counted reference,
// and the block of 0x40000000 bytes then arrives as the count. The string case uses -2 because a
// length of -1 is read as an empty string. For object sizes, -1 means not recorded and has its own
// message, unlike -40.
INSTANTIATE_TEST_SUITE_P(
    Lengths, DamagedInput,
    ::testing::Values(
        DamagedCase{"string of 2 GB", Bytes().i32(0x7FFFFFF0).raw("abc").str(), "Invalid string length (2147483632)."},
        DamagedCase{"string of length -2", Bytes().i32(-2).raw("abc").str(), "Invalid string length (-2)."},
        DamagedCase{"raw block of 1 GB",
                    empty_string + no_object + no_object +
                        Bytes().marker().i32(2).i32(0).i32(0).sized("long").i32(0x40000000).i32(0).str(),
                    "Invalid count record size (1073741824)."},
        DamagedCase{"factory name too long", empty_string + Bytes().marker().i32(2).i32(0).i32(0).i32(4097).str(),
                    "Invalid factory name length (4097)."},
        DamagedCase{"factory name empty", empty_string + Bytes().marker().i32(2).i32(0).i32(0).i32(0).str(),
                    "Invalid factory name length (0)."},
        DamagedCase{"tag id never read", empty_string + Bytes().marker().i32(2).i32(0).i32(3).str(),
                    "Invalid factory id (3) while loading object. There are 0 factories loaded at the time."},
        DamagedCase{"object size that steps back",
                    empty_string + Bytes().marker().i32(2).i32(0).i32(0).sized("struct x::Unknown").i32(-40).str(),
                    "Invalid object size (-40)."},
        DamagedCase{"object size not recorded",
                    empty_string + Bytes().marker().i32(2).i32(0).i32(0).sized("struct x::Unknown").i32(-1).str(),
                    "Data length is not available for skipping."},
        DamagedCase{"object size beyond the end",
                    empty_string + Bytes().marker().i32(2).i32(0).i32(0).sized("struct x::Unknown").i32(1000).i32(0).str(),
                    "Invalid object size (1000)."}));

// References of the wrong kind: a point read back where a holder is expected,
// a raw block where an object is expected, and a count block that belongs to
// another object.
TEST(DamagedStream, ReferenceToAnObjectOfAnotherClassFails) {
  // The second header carries only id 2, with no tag or body, so it can mean nothing but the point
  // read before it.
  auto input = input_buffer(point_object + Bytes().marker().i32(2).i32(0).str());
  IStream in(input.get());
  std::unique_ptr<Point> point(in.load_object_as<Point>());
  ASSERT_NE(point, nullptr);
  EXPECT_EQ(in.load_object_as<Holder>(), nullptr);
  EXPECT_TRUE(in.rdstate() & Stream::failbit);
  EXPECT_TRUE(logged("Invalid object reference (2): an object of another class."));
}

TEST(DamagedStream, NewObjectOfAnotherClassFailsAndIsNotKept) {
  auto input = input_buffer(point_object);
  IStream in(input.get());
  // The class differs on a first appearance here, not on a reference; the caller receives null and
  // so has nothing to release.
  EXPECT_EQ(in.load_object_as<Holder>(), nullptr);
  EXPECT_TRUE(in.rdstate() & Stream::failbit);
}

// The point with id 2 owns count block 3, and the point with id 4 then names block 3 as well.
// Accepting that would let one count govern the lifetime of two objects. Tag id 1 in the third
// header is the point's name, the first one announced.
TEST(DamagedStream, CountBlockOfAnotherObjectFails) {
  // Two counted references; the second object's block is a reference to the
  // first object's block.
  const std::string bytes =
      Bytes()
          .marker().i32(2).i32(0).i32(0).sized(point_name).i32(8).i32(1).i32(2)
          .marker().i32(3).i32(0).i32(0).sized("long").i32(4).i32(0)
          .marker().i32(4).i32(0).i32(1).i32(8).i32(3).i32(4)
          .marker().i32(3).i32(0)
          .str();
  auto input = input_buffer(bytes);
  IStream in(input.get());
  corva::RefPtr<Point> first;
  corva::RefPtr<Point> second;
  in >> first;
  ASSERT_TRUE(first);
  in >> second;
  EXPECT_FALSE(second);
  EXPECT_TRUE(in.rdstate() & Stream::failbit);
  EXPECT_TRUE(logged("Invalid counted reference: its count does not belong to its object."));
}

// Objects and raw blocks draw their ids from one sequence, so an id alone does not tell the kind
// and the reader must check what it stands for.
TEST(DamagedStream, ObjectIdUsedAsCountBlockFails) {
  // The block header names the object's own id: an object, not a raw block.
  const std::string bytes = point_object + Bytes().marker().i32(2).i32(0).str();
  auto input = input_buffer(bytes);
  IStream in(input.get());
  corva::RefPtr<Point> counted;
  in >> counted;
  EXPECT_FALSE(counted);
  EXPECT_TRUE(in.rdstate() & Stream::failbit);
  EXPECT_TRUE(logged("Invalid object reference (2): an object where a raw block was expected."));
}

TEST(DamagedStream, RawBlockIdUsedAsObjectFails) {
  const std::string bytes = Bytes().marker().i32(2).i32(0).i32(0).sized("bytes").i32(3).raw("xyz")
                                .marker().i32(2).i32(0)
                                .str();
  auto input = input_buffer(bytes);
  IStream in(input.get());
  void* block = in.load_object(nullptr);
  ASSERT_NE(block, nullptr);
  // The length is given because the block is just three bytes with no terminator.
  EXPECT_EQ(std::string(static_cast<char*>(block), 3), "xyz");
  // Raw blocks are given back to the allocator, not deleted. The block is gone before its id is
  // used again, so the refusal must rest on the recorded kind and not on the memory.
  corva::Allocator::deallocate(block);
  EXPECT_EQ(in.load_object_into(nullptr), nullptr);
  EXPECT_TRUE(in.rdstate() & Stream::failbit);
}

TEST(DamagedStream, RawBlockLargerThanTheDataOrNegativeFails) {
  // One size far beyond the three bytes present and one negative. The -1 that marks an unrecorded
  // size for an object has no such meaning for a raw block.
  for (const std::int32_t size : {0x7FFFFFFF, -1}) {
    const std::string bytes = Bytes().marker().i32(2).i32(0).i32(0).sized("bytes").i32(size).raw("xyz").str();
    auto input = input_buffer(bytes);
    IStream in(input.get());
    EXPECT_EQ(in.load_object(nullptr), nullptr) << size;
    EXPECT_TRUE(in.rdstate() & Stream::failbit) << size;
    EXPECT_TRUE(logged("Invalid raw block size (" + std::to_string(size) + ").")) << size;
  }
}

}  // namespace
