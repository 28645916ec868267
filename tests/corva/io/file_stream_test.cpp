/*
 * Runs the streams on real files: the header of a new file, the choice between current and legacy
 * format on opening, failed opens, and opening again. The fixture writes the same content in both
 * formats, and one reader checks either, taking the point, the reference to it and the string in
 * that order. Whether an error throws or only stays in the state depends on the mask passed when
 * opening or set later.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "corva/AbstractFile.hpp"
#include "corva/io/Failure.hpp"
#include "corva/io/IArcStream.hpp"
#include "corva/io/IFStream.hpp"
#include "corva/io/OFStream.hpp"
#include "corva/io/Registry1.hpp"
#include "corva/io/stream_test_objects.hpp"
#include "support/TempFolder.hpp"

using corva::io::IArcStream;
using corva::io::IFStream;
using corva::io::OFStream;
using corva::io::Stream;
using namespace corva_test;
using test_support::read_file;
using test_support::TempFolder;
using test_support::write_file;

namespace {

constexpr int write_mode = corva::file_mode::out | corva::file_mode::trunc;
// With skipbit in the mask, an object whose size cannot be recorded, or one that is skipped on
// reading, raises as well.
constexpr int save_mask = Stream::badbit | Stream::failbit | Stream::skipbit;

class FileStreams : public ::testing::Test {
 protected:
  std::string path(const char* name) const { return folder_.file(name); }

  // A save file as the system writes it: a point, its reference and a string.
  void write_save(const std::string& file) const {
    Point point(10, 20);
    OFStream out(file.c_str(), write_mode, save_mask);
    out.write_tagged_object(&point, point_name, false);
    // The same address a second time gives a reference to the first object, not another body.
    out.write_tagged_object(&point, point_name, false);
    out << std::string("end");
  }

  // The same content without header, as a legacy stream (Registry1, no sizes).
  void write_legacy_save(const std::string& file) const {
    // The name follows the header directly, without the tag id 0 before it or the body size after
    // it that the current format has.
    write_file(file, Bytes()
                         .marker().i32(2).i32(0).sized(point_name).i32(10).i32(20)
                         .marker().i32(2).i32(0)
                         .sized("end")
                         .str());
  }

  static void expect_save(corva::io::IStream& in) {
    std::unique_ptr<Point> point(in.load_object_as<Point>());
    // Refers to the object that the owning pointer above already holds, so it must not be deleted.
    Point* again = in.load_object_as<Point>();
    std::string text;
    in >> text;
    // A failed assertion leaves only this function; the calling test goes on.
    ASSERT_TRUE(in.good());
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(point->y, 20);
    EXPECT_EQ(again, point.get());
    EXPECT_EQ(text, "end");
  }

  TempFolder folder_;
};

TEST_F(FileStreams, NewOutputFileHoldsOnlyTheHeader) {
  {
    OFStream out(path("empty.dat").c_str(), write_mode, save_mask);
    EXPECT_TRUE(out.is_open());
    // The signature has 17 characters and the number after it 4 bytes, which gives 21.
    EXPECT_EQ(out.header_length(), 21);
  }
  // The file is read after the block has closed the stream. The length 21 is spelled out because
  // the literal contains zero bytes, at which a plain conversion would stop.
  EXPECT_EQ(read_file(path("empty.dat")), std::string("corva::io::Stream\x02\x00\x00\x00", 21));
}

TEST_F(FileStreams, RoundTripThroughAFile) {
  write_save(path("save.dat"));
  IFStream in(path("save.dat").c_str(), 0, Stream::badbit);
  EXPECT_EQ(in.header_length(), 21);
  EXPECT_EQ(in.flags(), Stream::with_sizes);
  expect_save(in);
}

TEST_F(FileStreams, FileWithoutHeaderIsReadAsALegacyStream) {
  write_legacy_save(path("legacy.dat"));
  IFStream in(path("legacy.dat").c_str(), 0, Stream::badbit);
  // With no header found, the bytes examined in the search must still be there to read, since the
  // first object starts at byte 0.
  EXPECT_EQ(in.header_length(), 0);
  EXPECT_EQ(in.flags() & Stream::with_sizes, 0);
  EXPECT_NE(dynamic_cast<corva::io::Registry1*>(in.registry()), nullptr);
  expect_save(in);
}

TEST_F(FileStreams, EmptyFileIsAGoodLegacyStreamUntilTheFirstRead) {
  write_file(path("nothing.dat"), "");
  IFStream in(path("nothing.dat").c_str(), 0, Stream::badbit);
  // Looking for a header in an empty file must leave no eofbit behind; only the read below sets
  // it.
  EXPECT_TRUE(in.good());
  std::int32_t value = 0;
  in >> value;
  EXPECT_EQ(in.rdstate(), Stream::eofbit | Stream::failbit);
}

TEST_F(FileStreams, MissingFileFailsOnlyWhereTheMaskAsks) {
  IFStream quiet(path("missing.dat").c_str(), 0, Stream::badbit);
  EXPECT_FALSE(quiet.is_open());
  // Only badbit is in the mask, so failbit is recorded without a throw.
  EXPECT_EQ(quiet.rdstate(), Stream::failbit);

  IFStream loud;
  try {
    loud.open(path("missing.dat").c_str(), 0, save_mask);
    FAIL() << "no failure";
  } catch (const corva::io::Failure& failure) {
    const std::string text = failure.what();
    const std::string named = " ('" + path("missing.dat") + "')";
    // Guards the subtraction below, which is unsigned and would wrap round for a shorter text.
    ASSERT_GT(text.size(), named.size());
    EXPECT_EQ(text.substr(text.size() - named.size()), named);
    EXPECT_NE(text.find("No such file"), std::string::npos) << text;
  }
}

TEST_F(FileStreams, FailedReadNamesTheFile) {
  {
    OFStream out(path("short.dat").c_str(), write_mode, save_mask);
    out << std::int32_t{1};
  }
  IFStream in(path("short.dat").c_str(), 0, Stream::badbit);
  // The file holds exactly one number of 4 bytes. The first read takes it without touching eofbit,
  // and the second meets the end and throws because of this mask.
  in.exceptions(Stream::badbit | Stream::eofbit);
  std::int32_t value = 0;
  in >> value;
  try {
    in >> value;
    FAIL() << "no failure";
  } catch (const corva::io::Failure& failure) {
    EXPECT_EQ(std::string(failure.what()), "i/o error ('" + path("short.dat") + "')");
  }
}

TEST_F(FileStreams, CloseEmptiesTheTablesAndTheStreamOpensAgain) {
  write_save(path("again.dat"));
  IFStream in(path("again.dat").c_str(), 0, Stream::badbit);
  expect_save(in);
  // The point of the first pass is already destroyed. If its id 2 stayed in the tables, the second
  // pass would find a dangling object instead of reading a new one.
  in.close();
  EXPECT_FALSE(in.is_open());
  in.open(path("again.dat").c_str(), 0, Stream::badbit);
  expect_save(in);
}

TEST_F(FileStreams, ArchiveStreamReadsCurrentAndLegacySaves) {
  write_save(path("current.dat"));
  write_legacy_save(path("legacy.dat"));
  IArcStream in;
  // No buffer exists before the first open, which counts as badbit.
  EXPECT_EQ(in.rdstate(), Stream::badbit);
  in.open(path("current.dat"), 0, save_mask);
  expect_save(in);
  std::streambuf* first = in.rdbuf();
  in.open(path("legacy.dat"), 0, save_mask);
  // The old address is only compared, never followed, as its buffer need not exist any more.
  EXPECT_NE(in.rdbuf(), first);
  expect_save(in);
}

TEST_F(FileStreams, ArchiveStreamWithoutFileThrowsAtOnce) {
  IArcStream in;
  EXPECT_THROW(in.open(path("missing.dat"), 0, save_mask), corva::io::Failure);
  EXPECT_EQ(in.rdbuf(), nullptr);
  IArcStream quiet;
  quiet.open(path("missing.dat"), 0, 0);
  // With an empty mask nothing throws: failbit tells of the failed open, and badbit of the buffer
  // that is still absent.
  EXPECT_EQ(quiet.rdstate(), Stream::badbit | Stream::failbit);
}

}  // namespace
