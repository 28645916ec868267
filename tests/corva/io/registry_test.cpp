/*
 * Checks the exact bytes that two registries write and read ahead of an object: a marker, an
 * object number, a further word and, where needed, a factory tag. A tag is spelled out as a name
 * on first use and given as a number afterwards, counted from 1, so writer and reader must meet
 * the names in the same order. Write tests compare a buffer with bytes built by hand; read tests
 * feed such bytes to a stream and check the resulting pointer, state bits, message or log line.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "corva/AbstractFactory.hpp"
#include "corva/Exception.hpp"
#include "corva/io/Failure.hpp"
#include "corva/io/IStream.hpp"
#include "corva/io/OStream.hpp"
#include "corva/io/Registry1.hpp"
#include "corva/io/Registry2.hpp"
#include "corva/io/stream_test_objects.hpp"

using corva::io::IStream;
using corva::io::OStream;
using corva::io::Stream;
using namespace corva_test;

namespace {

// The headers of objects stored by value under the factory names A, B, A, C,
// B, so that every one carries its tag.
std::string headers_for_names(corva::io::Registry& registry) {
  std::stringbuf buffer;
  OStream out(&buffer, &registry);
  for (const char* name : {"A", "B", "A", "C", "B"}) EXPECT_TRUE(registry.write_object_header(out, nullptr, name, true));
  return buffer.str();
}

// Objects stored by value share the number 1, so a repeat is not recognised and a tag follows each
// time.
Bytes& by_value_header(Bytes& bytes) { return bytes.marker().i32(1).i32(0); }

// A leading 0 announces a new name and another value refers back. A, B and C take ids 1, 2 and 3,
// so the repeated A is just 1 and the repeated B just 2.
TEST(Registry, Registry2TagSequence) {
  corva::io::Registry2 registry;
  Bytes expected;
  by_value_header(expected).i32(0).sized("A");
  by_value_header(expected).i32(0).sized("B");
  by_value_header(expected).i32(1);
  by_value_header(expected).i32(0).sized("C");
  by_value_header(expected).i32(2);
  EXPECT_EQ(headers_for_names(registry), expected.str());
}

// Here a new name starts directly with its length, and a length of 0 means that a tag id follows.
// The repeated A is therefore 0, 1.
TEST(Registry, Registry1TagSequence) {
  corva::io::Registry1 registry;
  Bytes expected;
  by_value_header(expected).sized("A");
  by_value_header(expected).sized("B");
  by_value_header(expected).i32(0).i32(1);
  by_value_header(expected).sized("C");
  by_value_header(expected).i32(0).i32(2);
  EXPECT_EQ(headers_for_names(registry), expected.str());
}

// In the Registry1 layout an empty name would have length 0, the very value that introduces a tag
// id.
TEST(Registry, EmptyFactoryNameIsRefused) {
  std::stringbuf buffer;
  corva::io::Registry2 current;
  OStream out(&buffer, &current);
  EXPECT_THROW(current.write_object_header(out, nullptr, "", true), corva::Exception);
  corva::io::Registry1 legacy;
  OStream legacy_out(&buffer, &legacy);
  EXPECT_THROW(legacy.write_object_header(legacy_out, nullptr, "", true), corva::io::Failure);
}

TEST(Registry, IdentitiesAreNumberedPerStreamNotAddresses) {
  Point first;
  Point second;
  std::stringbuf buffer;
  OStream out(&buffer);
  // With the flags cleared no byte count stands before the body, so x and y directly follow the
  // tag.
  out.flags(0);
  // Numbers follow the order of writing: second gets 2 and first gets 3. The repeat of second is
  // its number alone, without tag or body.
  out.write_tagged_object(&second, "P", false);
  out.write_tagged_object(&first, "P", false);
  out.write_tagged_object(&second, "P", false);
  const std::string expected = Bytes()
                                   .marker().i32(2).i32(0).i32(0).sized("P").i32(0).i32(0)
                                   .marker().i32(3).i32(0).i32(1).i32(0).i32(0)
                                   .marker().i32(2).i32(0)
                                   .str();
  EXPECT_EQ(buffer.str(), expected);
}

// The name without a factory still takes tag id 1, which makes Point 2; otherwise the last header
// would refer to a missing entry.
TEST(Registry, UnknownNamesKeepLaterTagIdsInStep) {
  // An unknown name first, then the point, then a point through tag id 2.
  const std::string bytes = Bytes()
                                .marker().i32(2).i32(0).i32(0).sized("struct nowhere::Gone").i32(0)
                                .marker().i32(3).i32(0).i32(0).sized("struct corva_test::Point").i32(8).i32(1).i32(2)
                                .marker().i32(4).i32(0).i32(2).i32(8).i32(3).i32(4)
                                .str();
  auto input = input_buffer(bytes);
  IStream in(input.get());
  EXPECT_EQ(in.load_object_into(nullptr), nullptr);
  std::unique_ptr<Point> one(in.load_object_as<Point>());
  std::unique_ptr<Point> two(in.load_object_as<Point>());
  ASSERT_TRUE(one && two);
  EXPECT_EQ(two->x, 3);
  EXPECT_EQ(in.rdstate(), Stream::skipbit);
}

TEST(Registry, Registry1RejectsTagIdZero) {
  corva::io::Registry1 registry;
  // The last two zeros are the empty name length and then the invalid tag id.
  auto input = input_buffer(Bytes().marker().i32(2).i32(0).i32(0).i32(0).str());
  IStream in(input.get(), &registry);
  in.flags(0);
  EXPECT_EQ(in.load_object_into(nullptr), nullptr);
  EXPECT_TRUE(in.rdstate() & Stream::failbit);
  EXPECT_TRUE(logged("Invalid factory id (0) while loading object. There are 0 factories loaded "
                                    "at the time."));
}

TEST(Registry, InvalidTagsDescribeThemselvesInTheFailure) {
  auto input = input_buffer(Bytes().marker().i32(2).i32(0).i32(7).str());
  IStream in(input.get());
  // Makes the failure throw, so that its text can be read from the exception.
  in.exceptions(Stream::failbit);
  try {
    in.load_object_into(nullptr);
    FAIL() << "no failure";
  } catch (const corva::io::Failure& failure) {
    EXPECT_STREQ(failure.what(),
                 "Invalid factory id (7) while loading object. There are 0 factories loaded at this time.");
  }
}

TEST(Registry, SkipObjectHeaderRecordsNothing) {
  corva::io::Registry2 registry;
  auto input = input_buffer(Bytes()
                                .marker().i32(0).i32(0)
                                .marker().i32(2).i32(0).i32(0).sized("struct corva_test::Point")
                                .marker().i32(2).i32(0).i32(1)
                                .str());
  IStream in(input.get(), &registry);
  // Object number 0 stands for a null object and has no tag to skip.
  EXPECT_FALSE(registry.skip_object_header(in));
  EXPECT_TRUE(registry.skip_object_header(in));
  // The id was not recorded, so it reads as a new object with the tag entered above.
  EXPECT_TRUE(registry.skip_object_header(in));
  EXPECT_TRUE(in.good());
}

}  // namespace
