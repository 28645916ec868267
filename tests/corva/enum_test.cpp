/*
 * Checks stepping through an enum, conversion between its values and names, and its binary form in
 * streams. The Month enum serves as the sample: its count bounds the steps, its name table feeds
 * both lookups, and its registered type name appears in stream errors. Failures are compared by
 * message text, which a small helper takes from the exception.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>

#include "corva/enum_arithmetics.hpp"
#include "corva/enum_names.hpp"
#include "corva/io/Failure.hpp"
#include "corva/io/IStream.hpp"
#include "corva/io/OStream.hpp"
#include "corva/io/enum_values.hpp"

namespace corva_test {

enum Month { january, february, march, april, may, june, july, august, september, october, november, december,
             month_count };
// Gives the first value past the months. It stands in Month's own namespace, where
// argument-dependent lookup can find it.
constexpr Month enum_end(Month) { return month_count; }

// The position in this table is the enum value, so the order must follow Month: index 2 is
// "march".
const char* const month_names[] = {"january", "february", "march",     "april",   "may",      "june",
                                   "july",    "august",   "september", "october", "november", "december"};

std::string name_of(Month month) {
  // The text ends with an open quote because the lookup adds the offending value and the closing
  // quote, as in "id: '12'".
  return corva::enum_name(month_names, month, CORVA_HERE, "Attempt to take non-existent month name by month id: '");
}

Month month_type_of(const std::string& name) {
  return corva::enum_value<Month>(month_names, name, CORVA_HERE,
                                  "Attempt to take non-existent month by month name: '");
}

}  // namespace corva_test

// This name ends up in messages such as "Invalid value while reading enum corva_test::Month."
CORVA_TYPE_NAME(corva_test::Month, "enum corva_test::Month");

namespace {

using corva::io::Stream;
using corva_test::Month;

// Returns the message of what the action throws. An action that throws nothing yields "no
// exception", so the comparison at the caller fails with a readable text. Types not derived from
// std::exception pass through.
template <class E>
std::string exception_text(E&& action) {
  try {
    action();
  } catch (const std::exception& failure) {
    return failure.what();
  }
  return "no exception";
}

TEST(EnumArithmetics, StepsUpToTheEndAndNoFurther) {
  Month month = corva_test::november;
  corva::increment_enum(month);
  EXPECT_EQ(month, corva_test::december);
  corva::increment_enum(month);
  EXPECT_EQ(month, corva_test::month_count);
  // The end value itself can be reached, but the step beyond it throws and leaves the variable as
  // it was.
  EXPECT_THROW(corva::increment_enum(month), std::overflow_error);
  EXPECT_EQ(exception_text([&] { corva::increment_enum(month); }), "enum overflow");
  EXPECT_EQ(month, corva_test::month_count);

  int visited = 0;
  // The twelfth step goes from december to month_count without throwing, which is what lets such a
  // loop end normally.
  for (Month each = corva_test::january; each < corva_test::month_count; corva::increment_enum(each)) ++visited;
  EXPECT_EQ(visited, 12);
}

TEST(EnumNames, NamesAndReverseLookups) {
  EXPECT_EQ(corva_test::name_of(corva_test::march), "march");
  EXPECT_EQ(corva_test::month_type_of("december"), corva_test::december);
  EXPECT_EQ(exception_text([] { corva_test::name_of(static_cast<Month>(-1)); }),
            "Attempt to take non-existent month name by month id: '-1'");
  EXPECT_EQ(exception_text([] { corva_test::name_of(corva_test::month_count); }),
            "Attempt to take non-existent month name by month id: '12'");
  // The lookup by name distinguishes upper and lower case.
  EXPECT_THROW(corva_test::month_type_of("March"), std::runtime_error);
  EXPECT_EQ(exception_text([] { corva_test::month_type_of("smarch"); }),
            "Attempt to take non-existent month by month name: 'smarch'");
}

TEST(EnumValues, RoundTripInEveryRepresentation) {
  for (const int representation : {1, 2, 4}) {
    std::stringbuf buffer;
    corva::io::OStream out(&buffer);
    // The record holds the value, its size in bytes, the lowest and highest accepted values, and
    // the type name. A negative value shows that the sign survives in one, two and four bytes.
    EXPECT_TRUE(corva::io::write_enum_value(out, {-3, representation, -5, 5, "enum x::E"}));
    EXPECT_EQ(buffer.str().size(), static_cast<std::size_t>(representation));
    corva::io::IStream in(&buffer);
    // The value starts as 0, so reading -3 back proves that the record was filled in.
    corva::io::EnumValueRecord record{0, representation, -5, 5, "enum x::E"};
    EXPECT_TRUE(corva::io::read_enum_value(in, record));
    EXPECT_EQ(record.value, -3);
  }
}

TEST(EnumValues, OneByteFormThroughTheStreamOperators) {
  std::stringbuf buffer;
  corva::io::OStream out(&buffer);
  EXPECT_TRUE(corva::io::write_enum(out, corva_test::december));
  // december is 11, stored as the single byte 0x0B.
  EXPECT_EQ(buffer.str(), "\x0B");
  corva::io::IStream in(&buffer);
  Month month = corva_test::january;
  EXPECT_TRUE(corva::io::read_enum(in, month));
  EXPECT_EQ(month, corva_test::december);  // the largest accepted value
}

TEST(EnumValues, ValueOutsideTheRangeFailsAndLeavesTheVariable) {
  // The byte is out of range whichever way it is read: -1 as signed, 255 as unsigned, while the
  // months end at 11.
  std::stringbuf buffer("\xFF", std::ios_base::in);
  corva::io::IStream in(&buffer);
  // With failbit in the exception mask the failure is thrown, which makes its message visible to
  // the test.
  in.exceptions(Stream::failbit);
  Month month = corva_test::may;
  EXPECT_EQ(exception_text([&] { corva::io::read_enum(in, month); }),
            "Invalid value while reading enum corva_test::Month.");
  EXPECT_EQ(month, corva_test::may);
}

TEST(EnumValues, UnsupportedRepresentationFailsTheStream) {
  std::stringbuf buffer;
  corva::io::OStream out(&buffer);
  // A size of three bytes is not supported. With no exception mask set, the failure shows in the
  // result and in failbit, and no byte is written.
  EXPECT_FALSE(corva::io::write_enum_value(out, {1, 3, 0, 5, "enum x::E"}));
  EXPECT_TRUE(out.rdstate() & Stream::failbit);
  EXPECT_TRUE(buffer.str().empty());
  out.exceptions(0);
  corva::io::IStream in(&buffer);
  in.exceptions(Stream::failbit);
  // The buffer is empty, yet the expected message is about the representation, so the size has to
  // be judged before the lack of data.
  corva::io::EnumValueRecord record{7, 8, 0, 5, "enum x::E"};
  EXPECT_EQ(exception_text([&] { corva::io::read_enum_value(in, record); }),
            "Unsupported representation while reading enum x::E.");
  EXPECT_EQ(record.value, 7);
}

}  // namespace
