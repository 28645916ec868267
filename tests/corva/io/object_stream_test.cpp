#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <sstream>

#include "corva/AbstractFile.hpp"
#include "corva/io/Failure.hpp"
#include "corva/io/FileBuf.hpp"
#include "corva/io/IFStream.hpp"
#include "corva/io/OFStream.hpp"
#include "corva/io/IStream.hpp"
#include "corva/io/OStream.hpp"
#include "corva/io/Registry1.hpp"
#include "corva/io/counted_references.hpp"
#include "corva/io/stream_test_objects.hpp"
#include "support/TempFolder.hpp"

using corva::io::IStream;
using corva::io::OStream;
using corva::io::Stream;
using namespace corva_test;
using test_support::read_file;
using test_support::TempFolder;
using test_support::write_file;

namespace {

const char* const holder_name = "struct corva_test::Holder";

// A small graph: values, a string, a holder whose two pointers name one point
// and whose label is a string, a null reference, the holder again, and a point
// stored by value.
void write_graph(OStream& out, const Holder& holder, const Point& by_value) {
  out << std::int32_t{7} << std::string("ab");
  out.write_tagged_object(&holder, holder_name, false);
  out.write_tagged_object(nullptr, holder_name, false);
  out.write_tagged_object(&holder, holder_name, false);
  out.write_tagged_object(&by_value, point_name, true);
}

// The same graph as written by hand: the stream header, then Registry2 tags
// and object sizes.
std::string golden_stream() {
  const std::string point(point_name);
  const std::string holder(holder_name);
  const int point_body = 8;
  const int holder_body = 4 + 3 + (12 + 4 + 4 + static_cast<int>(point.size()) + 4 + point_body) + 12;
  return Bytes()
      .raw("corva::io::Stream").i32(2)
      .i32(7)
      .sized("ab")
      // the holder, first appearance: header, new tag, size, body
      .marker().i32(2).i32(0)
      .i32(0).sized(holder)
      .i32(holder_body)
      .sized("top")
      //   its first point: header, new tag, size, body
      .marker().i32(3).i32(0)
      .i32(0).sized(point)
      .i32(point_body).i32(3).i32(4)
      //   its second pointer: a reference to the same point
      .marker().i32(3).i32(0)
      // a null reference
      .marker().i32(0).i32(0)
      // the holder again: a reference
      .marker().i32(2).i32(0)
      // a point by value: id 1, the known tag id 2, size, body
      .marker().i32(1).i32(0)
      .i32(2)
      .i32(point_body).i32(5).i32(6)
      .str();
}

// The bytes of one object reference written with the given stream flags.
std::string written_alone(const corva::io::Object& object, const char* name, int flags = Stream::with_sizes) {
  std::stringbuf buffer;
  OStream out(&buffer);
  out.flags(flags);
  out.write_tagged_object(&object, name, false);
  return buffer.str();
}

struct Graph {
  Graph() {
    holder.label = "top";
    holder.first = new Point(3, 4);
    holder.second = holder.first;
  }
  Holder holder;
  Point by_value{5, 6};
};

struct ReadGraph {
  std::int32_t number = 0;
  std::string text;
  Holder* holder = nullptr;
  corva::io::Object* null_reference = nullptr;
  Holder* holder_again = nullptr;
  Point* by_value = nullptr;
  ~ReadGraph() {
    delete holder;
    delete by_value;
  }
};

void read_graph(IStream& in, ReadGraph& graph) {
  in >> graph.number >> graph.text;
  graph.holder = in.load_object_as<Holder>();
  graph.null_reference = in.load_object_into(nullptr);
  graph.holder_again = in.load_object_as<Holder>();
  graph.by_value = in.load_object_as<Point>();
}

TEST(ObjectStream, WritesTheGoldenBytes) {
  TempFolder folder;
  const std::string path = folder.file("golden.dat");
  {
    Graph graph;
    corva::io::OFStream out(path.c_str(), corva::file_mode::out | corva::file_mode::trunc,
                            Stream::badbit | Stream::failbit | Stream::skipbit);
    write_graph(out, graph.holder, graph.by_value);
    EXPECT_TRUE(out.good());
  }
  EXPECT_EQ(read_file(path), golden_stream());
}

TEST(ObjectStream, ReadsTheGoldenBytesBackShared) {
  TempFolder folder;
  const std::string path = folder.file("golden.dat");
  write_file(path, golden_stream());
  corva::io::IFStream in(path.c_str(), 0, Stream::badbit);
  ReadGraph graph;
  read_graph(in, graph);
  ASSERT_TRUE(in.good());
  EXPECT_EQ(graph.number, 7);
  EXPECT_EQ(graph.text, "ab");
  ASSERT_NE(graph.holder, nullptr);
  EXPECT_EQ(graph.holder->label, "top");
  ASSERT_NE(graph.holder->first, nullptr);
  EXPECT_EQ(graph.holder->first->x, 3);
  EXPECT_EQ(graph.holder->first->y, 4);
  EXPECT_EQ(graph.holder->second, graph.holder->first);
  EXPECT_EQ(graph.null_reference, nullptr);
  EXPECT_EQ(graph.holder_again, graph.holder);
  ASSERT_NE(graph.by_value, nullptr);
  EXPECT_EQ(graph.by_value->x, 5);
}

TEST(ObjectStream, EncodesPrimitivesLittleEndian) {
  std::stringbuf buffer;
  OStream out(&buffer);
  out << std::int32_t{-2} << std::uint16_t{0x1234} << std::uint8_t{0xAB} << true << 1.0f << std::string();
  EXPECT_EQ(buffer.str(), std::string("\xFE\xFF\xFF\xFF\x34\x12\xAB\x01\x00\x00\x80\x3F\x00\x00\x00\x00", 16));

  auto input = input_buffer(buffer.str());
  IStream in(input.get());
  std::int32_t number = 0;
  std::uint16_t half = 0;
  std::uint8_t byte = 0;
  bool flag = false;
  float real = 0;
  std::string text = "old";
  in >> number >> half >> byte >> flag >> real >> text;
  EXPECT_TRUE(in.good());
  EXPECT_EQ(number, -2);
  EXPECT_EQ(half, 0x1234);
  EXPECT_EQ(byte, 0xAB);
  EXPECT_TRUE(flag);
  EXPECT_EQ(real, 1.0f);
  EXPECT_EQ(text, "");
}

TEST(ObjectStream, StringOfLengthMinusOneIsEmptyAndReadsNothingMore) {
  auto input = input_buffer(Bytes().i32(-1).i32(9).str());
  IStream in(input.get());
  std::string text = "old";
  std::int32_t next = 0;
  in >> text >> next;
  EXPECT_TRUE(in.good());
  EXPECT_EQ(text, "");
  EXPECT_EQ(next, 9);
}

TEST(ObjectStream, SecondReferenceToAnObjectIsTwelveBytes) {
  Point point(1, 2);
  std::stringbuf buffer;
  OStream out(&buffer);
  out.write_tagged_object(&point, point_name, false);
  const std::size_t first = buffer.str().size();
  out.write_tagged_object(&point, point_name, false);
  EXPECT_EQ(buffer.str().size() - first, 12u);
}

TEST(ObjectStream, NullObjectIsANullReferenceEvenByValue) {
  std::stringbuf buffer;
  OStream out(&buffer);
  out.write_tagged_object(nullptr, point_name, true);
  EXPECT_EQ(buffer.str(), Bytes().marker().i32(0).i32(0).str());
}

// A file that cannot seek cannot take an object's size afterwards, even
// while the object is still in the buffer: the size stays -1 and the stream
// says that it could not record it.
TEST(ObjectStream, OnAFileThatCannotSeekTheSizeStaysUnknown) {
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  {
    corva::io::FileBuf buffer(ends[1], corva::file_mode::out | corva::file_mode::binary);
    OStream out(&buffer);
    const Point point(3, 4);
    out.write_tagged_object(&point, point_name, false);
    EXPECT_EQ(out.rdstate(), Stream::skipbit);
  }
  ::close(ends[1]);
  std::string written(256, '\0');
  written.resize(static_cast<std::size_t>(std::max<ssize_t>(::read(ends[0], written.data(), written.size()), 0)));
  ::close(ends[0]);
  EXPECT_EQ(written, Bytes().marker().i32(2).i32(0).i32(0).sized(point_name).i32(-1).i32(3).i32(4).str());
}

TEST(ObjectStream, FailedStreamWritesNothingMore) {
  char storage[6];
  struct FixedBuffer : std::streambuf {
    explicit FixedBuffer(char* data, std::size_t size) { setp(data, data + size); }
  } buffer(storage, sizeof storage);
  OStream out(&buffer);
  out << std::int32_t{1} << std::int32_t{2};
  EXPECT_EQ(out.rdstate(), Stream::eofbit | Stream::failbit);
  out << std::int32_t{3};
  EXPECT_EQ(out.rdstate(), Stream::eofbit | Stream::failbit);
  EXPECT_EQ(out.tellp(), -1);
}

// A buffer that takes bytes but can neither tell nor move its position, as
// a pipe.
struct UnseekableBuffer : std::streambuf {
  std::string bytes;
  int_type overflow(int_type c) override {
    if (!traits_type::eq_int_type(c, traits_type::eof())) bytes.push_back(traits_type::to_char_type(c));
    return traits_type::not_eof(c);
  }
  std::streamsize xsputn(const char* data, std::streamsize n) override {
    bytes.append(data, static_cast<std::size_t>(n));
    return n;
  }
};

TEST(ObjectStream, ObjectOnAStreamThatCannotSeekKeepsNoSizeAndSetsSkipbit) {
  UnseekableBuffer buffer;
  OStream out(&buffer);
  const Point point(3, 4);
  out.write_tagged_object(&point, point_name, false);
  EXPECT_EQ(out.rdstate(), Stream::skipbit);
  // The same bytes as on a seekable stream, but the size before the 8-byte
  // body stays -1: a reader cannot skip the object.
  std::string expected = written_alone(point, point_name);
  expected.replace(expected.size() - 12, 4, Bytes().i32(-1).str());
  EXPECT_EQ(buffer.bytes, expected);
}

TEST(ObjectStream, NegativeOrOversizedBlocksFailAndWriteNothing) {
  std::stringbuf buffer;
  OStream negative(&buffer);
  const char data[4] = {};
  negative.write_blob_object(data, -1, "bytes", false);
  EXPECT_EQ(negative.rdstate(), Stream::failbit);
  EXPECT_EQ(buffer.str(), "");

  OStream oversized(&buffer);
  // The size alone is refused: the bytes behind it are never touched.
  oversized.write_sized(data, std::size_t{0x80000000});
  EXPECT_EQ(oversized.rdstate(), Stream::failbit);
  EXPECT_EQ(buffer.str(), "");
}

TEST(ObjectStream, StreamWithoutBufferIsBad) {
  OStream out(nullptr);
  EXPECT_EQ(out.rdstate(), Stream::badbit);
  out << std::int32_t{1};
  EXPECT_EQ(out.rdstate(), Stream::badbit | Stream::failbit);
  IStream in(nullptr);
  std::int32_t value = 0;
  EXPECT_FALSE(corva::io::read_int32(in, value));
  EXPECT_EQ(in.rdstate(), Stream::badbit | Stream::failbit);
}

TEST(ObjectStream, FailuresThrowOnlyWhenTheMaskAsks) {
  auto input = input_buffer("ab");
  IStream in(input.get());
  std::int32_t value = 0;
  EXPECT_FALSE(corva::io::read_int32(in, value));
  EXPECT_EQ(in.rdstate(), Stream::eofbit | Stream::failbit);
  // Setting a mask that meets the state throws at once; later reads throw again.
  EXPECT_THROW(in.exceptions(Stream::failbit), corva::io::Failure);
  try {
    corva::io::read_int32(in, value);
    FAIL() << "no failure";
  } catch (const corva::io::Failure& failure) {
    EXPECT_STREQ(failure.what(), "i/o error");
  }
}

TEST(ObjectStream, ReadSomeSetsOnlyEofForAPartialRead) {
  auto input = input_buffer("abc");
  IStream in(input.get());
  char bytes[8];
  EXPECT_EQ(in.read_some(bytes, 8), 3u);
  EXPECT_EQ(in.rdstate(), Stream::eofbit);
}

TEST(ObjectStream, UnknownObjectIsSkippedByItsSize) {
  Unknown unknown;
  Point point(8, 9);
  std::stringbuf buffer;
  OStream out(&buffer);
  out.write_tagged_object(&unknown, "struct corva_test::Unknown", false);
  out.write_tagged_object(&unknown, "struct corva_test::Unknown", false);
  out.write_tagged_object(&point, point_name, false);

  auto input = input_buffer(buffer.str());
  IStream in(input.get());
  EXPECT_EQ(in.load_object_into(nullptr), nullptr);
  EXPECT_EQ(in.rdstate(), Stream::skipbit);
  EXPECT_EQ(in.load_object_into(nullptr), nullptr);  // the skipped object's later reference
  std::unique_ptr<Point> read(in.load_object_as<Point>());
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->x, 8);
  EXPECT_EQ(in.rdstate(), Stream::skipbit);
  EXPECT_TRUE(logged("`struct corva_test::Unknown' factory not found."));
  EXPECT_TRUE(logged("Object skipped."));
}

TEST(ObjectStream, SkipbitThrowsForOutputStyleMasks) {
  auto input = input_buffer(written_alone(Unknown(), "struct corva_test::Unknown"));
  IStream in(input.get());
  in.exceptions(Stream::badbit | Stream::failbit | Stream::skipbit);
  EXPECT_THROW(in.load_object_into(nullptr), corva::io::Failure);
}

TEST(ObjectStream, ObjectWithoutSizesCannotBeSkipped) {
  auto input = input_buffer(written_alone(Unknown(), "struct corva_test::Unknown", 0));
  IStream in(input.get());
  in.flags(0);
  EXPECT_EQ(in.load_object_into(nullptr), nullptr);
  EXPECT_TRUE(in.rdstate() & Stream::failbit);
  EXPECT_TRUE(logged("Failed to skip object."));
}

TEST(ObjectStream, LoadingLessThanWrittenFailsTheStream) {
  auto input = input_buffer(written_alone(ShortReader(), "struct corva_test::ShortReader"));
  IStream in(input.get());
  std::unique_ptr<corva::io::Object> read(in.load_object_into(nullptr));
  EXPECT_NE(read, nullptr);
  EXPECT_EQ(in.rdstate(), Stream::badbit | Stream::failbit);
  EXPECT_TRUE(logged("Object: struct corva_test::ShortReader - loaded less than must"));
}

TEST(ObjectStream, CallersFactoryReplacesTheTag) {
  auto input = input_buffer(written_alone(Point(1, 1), "struct corva_test::NoSuchPoint"));
  IStream in(input.get());
  std::unique_ptr<corva::io::Object> read(in.load_object_into(corva::find_factory(point_name)));
  ASSERT_NE(dynamic_cast<Point*>(read.get()), nullptr);
  EXPECT_TRUE(in.good());
}

TEST(ObjectStream, AFallbackReadsAnObjectWhoseTagNamesNoClass) {
  auto input = input_buffer(written_alone(Point(1, 2), "struct corva_test::NoSuchPoint"));
  IStream in(input.get());
  IStream::RecordReading reading{corva::find_factory(point_name)};
  std::unique_ptr<Point> read(in.load_object_as<Point>(nullptr, &reading));
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->y, 2);
  EXPECT_TRUE(in.good());
  EXPECT_FALSE(reading.passed_over);
  EXPECT_TRUE(logged("`struct corva_test::NoSuchPoint' factory not found."));
}

// A record whose body fails (here it reads less than its size) is passed over
// by that size, whether the failure raises or stays in the stream's state,
// and the record after it is read.
TEST(ObjectStream, ARecordThatFailsIsPassedOverByItsSize) {
  const ShortReader damaged;
  const Point next_record(7, 8);
  std::stringbuf buffer;
  OStream out(&buffer);
  out.write_tagged_object(&damaged, "struct corva_test::ShortReader", false);
  out.write_tagged_object(&next_record, point_name, false);
  for (const int mask : {0, Stream::badbit | Stream::failbit | Stream::skipbit}) {
    SCOPED_TRACE(mask);
    auto input = input_buffer(buffer.str());
    IStream in(input.get());
    in.exceptions(mask);
    IStream::RecordReading reading{nullptr, true};
    EXPECT_EQ(in.load_object_into(nullptr, nullptr, &reading), nullptr);
    EXPECT_TRUE(reading.passed_over);
    EXPECT_TRUE(in.good());
    std::unique_ptr<Point> next(in.load_object_as<Point>());
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->x, 7);
  }
  EXPECT_TRUE(logged("A damaged object of 8 bytes passed over."));
}

// What a record passed over made known to the stream goes with it: a later
// reference to an object read inside it is not the object the record
// destroyed, and a tag id naming a class that only the record named (its
// names are lost with it) gives the reader's fallback instead of failing.
TEST(ObjectStream, TheRecordAfterOnePassedOverReadsWithoutWhatThatOneMadeKnown) {
  const std::string point(point_name);
  const std::string first_point = Bytes().marker().i32(3).i32(0).i32(0).sized(point).i32(8).i32(3).i32(4).str();
  const struct {
    const char* what;
    std::string body;   // the holder's damaged body
    std::int32_t id;    // the id of the point after it, tagged with the writer's id of its name
    corva::AbstractFactory* fallback;
  } cases[] = {
      // the second pointer's tag id names no tag
      {"the holder's first point again", Bytes().sized("top").raw(first_point).marker().i32(4).i32(0).i32(9).str(), 3,
       nullptr},
      {"a name only the holder named", Bytes().i32(-5).raw("top").raw(first_point).str(), 4,
       corva::find_factory(point_name)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string bytes = Bytes()
                                  .marker().i32(2).i32(0).i32(0).sized(holder_name).sized(c.body)
                                  .marker().i32(c.id).i32(0).i32(2).i32(8).i32(5).i32(6)
                                  .str();
    auto input = input_buffer(bytes);
    IStream in(input.get());
    IStream::RecordReading damaged{nullptr, true};
    EXPECT_EQ(in.load_object_into(nullptr, nullptr, &damaged), nullptr);
    EXPECT_TRUE(damaged.passed_over);
    IStream::RecordReading next{c.fallback, true};
    std::unique_ptr<Point> after(in.load_object_as<Point>(nullptr, &next));
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->x, 5);
    EXPECT_TRUE(in.good());
  }
  EXPECT_TRUE(logged("Factory id (2) may name a class of a damaged record."));
}

// Where the size of a damaged record reaches past the data, nothing tells
// where the next record begins: the failure stays.
TEST(ObjectStream, ARecordWhoseSizeReachesPastTheDataStaysAFailure) {
  const std::string bytes = Bytes().marker().i32(2).i32(0).i32(0).sized(point_name).i32(100).i32(1).i32(2).str();
  auto input = input_buffer(bytes);
  IStream in(input.get());
  in.exceptions(Stream::badbit | Stream::failbit | Stream::skipbit);
  IStream::RecordReading reading{nullptr, true};
  EXPECT_THROW(in.load_object_into(nullptr, nullptr, &reading), corva::io::Failure);
  EXPECT_FALSE(reading.passed_over);
  EXPECT_TRUE(in.rdstate() & Stream::failbit);
}

TEST(ObjectStream, LegacyHeaderFormsAreRead) {
  // 0xFFFFFF00 and 0xFFFFFF02 carry no reserved word; a stream without marker
  // starts with the id itself.
  for (const std::int64_t first : {std::int64_t{0xFFFFFF00}, std::int64_t{0xFFFFFF02}, std::int64_t{-1}}) {
    Bytes bytes;
    if (first != -1) bytes.i32(first);
    bytes.i32(5).i32(0).sized(point_name).i32(8).i32(1).i32(2).i32(7);
    auto input = input_buffer(bytes.str());
    IStream in(input.get());
    std::unique_ptr<Point> point(in.load_object_as<Point>());
    ASSERT_NE(point, nullptr) << first;
    EXPECT_EQ(point->y, 2);
    std::int32_t after = 0;
    in >> after;
    EXPECT_EQ(after, 7);
    EXPECT_TRUE(in.good());
  }
}

TEST(CountedReferences, ShareOneObjectAndOneCount) {
  Shared shared;
  shared.one = corva::RefPtr<Point>(new Point(4, 5));
  shared.two = shared.one;
  std::stringbuf buffer;
  {
    OStream out(&buffer);
    out.write_tagged_object(&shared, "struct corva_test::Shared", false);
    EXPECT_TRUE(out.good());
  }
  // The count is written as 0 and the second pair is two 12-byte references.
  const std::string point(point_name);
  const std::string expected_body = Bytes()
                                        .marker().i32(3).i32(0).i32(0).sized(point).i32(8).i32(4).i32(5)
                                        .marker().i32(4).i32(0).i32(0).sized("long").i32(4).i32(0)
                                        .marker().i32(3).i32(0)
                                        .marker().i32(4).i32(0)
                                        .str();
  EXPECT_EQ(buffer.str().substr(buffer.str().size() - expected_body.size()), expected_body);

  auto input = input_buffer(buffer.str());
  std::unique_ptr<Shared> read;
  {
    IStream in(input.get());
    read.reset(in.load_object_as<Shared>());
    ASSERT_TRUE(in.good());
  }
  ASSERT_NE(read, nullptr);
  ASSERT_TRUE(read->one);
  EXPECT_EQ(read->one.get(), read->two.get());
  EXPECT_EQ(read->one->x, 4);
  EXPECT_EQ(read->one.use_count(), 2);  // the stream's own reference went with it
}

TEST(CountedReferences, NullReferenceIsTwoNullHeaders) {
  std::stringbuf buffer;
  OStream out(&buffer);
  out << corva::RefPtr<Point>();
  EXPECT_EQ(buffer.str(), Bytes().marker().i32(0).i32(0).marker().i32(0).i32(0).str());
  auto input = input_buffer(buffer.str());
  IStream in(input.get());
  corva::RefPtr<Point> read(new Point);
  in >> read;
  EXPECT_FALSE(read);
  EXPECT_TRUE(in.good());
}

TEST(CountedReferences, SharedPointersComeBackSharingOneOwner) {
  auto point = std::make_shared<Point>(6, 7);
  std::stringbuf buffer;
  {
    OStream out(&buffer);
    out << point << point;
  }
  auto input = input_buffer(buffer.str());
  std::shared_ptr<Point> first;
  std::shared_ptr<Point> second;
  {
    IStream in(input.get());
    in >> first >> second;
    EXPECT_TRUE(in.good());
  }
  ASSERT_TRUE(first);
  EXPECT_EQ(first, second);
  EXPECT_EQ(first->y, 7);
  EXPECT_EQ(first.use_count(), 2);

  // A reader that takes whatever the stream holds reads through the base class.
  input = input_buffer(buffer.str());
  IStream in(input.get());
  std::shared_ptr<corva::io::Object> any;
  in >> any;
  EXPECT_TRUE(in.good());
  EXPECT_EQ(std::dynamic_pointer_cast<Point>(any)->y, 7);
}

TEST(ObjectStream, LegacyRegistryWritesAndReadsItsOwnTags) {
  corva::io::Registry1 registry;
  Point point(2, 3);
  std::stringbuf buffer;
  OStream out(&buffer, &registry);
  out.flags(0);
  out.write_tagged_object(&point, point_name, true);
  out.write_tagged_object(&point, point_name, true);
  EXPECT_EQ(buffer.str(), Bytes()
                              .marker().i32(1).i32(0).sized(point_name).i32(2).i32(3)
                              .marker().i32(1).i32(0).i32(0).i32(1).i32(2).i32(3)
                              .str());
  corva::io::Registry1 reading;
  auto input = input_buffer(buffer.str());
  IStream in(input.get(), &reading);
  in.flags(0);
  std::unique_ptr<Point> one(in.load_object_as<Point>());
  std::unique_ptr<Point> two(in.load_object_as<Point>());
  ASSERT_TRUE(one && two);
  EXPECT_NE(one.get(), two.get());  // by value: never shared
  EXPECT_TRUE(in.good());
}

}  // namespace
