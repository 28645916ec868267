/*
 * Checks the texts that stream and compression errors produce and the trace lines written for
 * objects. A stream error puts the text of its code in front of what its base describes, which may
 * be a given cause or the error of the stream's named buffer. The trace test goes through a real
 * log file and reads it back.
 */
#include <gtest/gtest.h>

#include <zlib.h>

#include <sstream>

#include "corva/AbstractFile.hpp"
#include "corva/LogChannel.hpp"
#include "corva/LogFileBuf.hpp"
#include "corva/LogStream.hpp"
#include "corva/io/IFStream.hpp"
#include "corva/io/StreamError.hpp"
#include "corva/io/ZipError.hpp"
#include "corva/io/object_trace.hpp"
#include "support/TempFolder.hpp"

namespace {

using corva::io::Stream;

std::string described(const corva::ErrorInfo& info) {
  char text[256];
  info.describe(text, sizeof text);
  return text;
}

TEST(StreamError, DescribesItsCodeBeforeTheBase) {
  std::stringbuf buffer;
  corva::io::IStream stream(&buffer);
  Stream::Error none(stream);
  EXPECT_EQ(described(none), "");

  const corva::TextualErrorInfo cause("cause");
  Stream::Error error(stream, &cause);
  // The index is the code, so the loop bound must follow the table. The parts join without a
  // separator: code 1 gives " reading rw1 header failedcause", code 0 gives just "cause", and code
  // 6 adds a single space.
  const char* const texts[] = {"",
                               " reading rw1 header failed",
                               " g1rw streams packed with dkpack are not supported",
                               " Encrypted g1rw streams are not supported",
                               " Unknown g1rw stream packer type",
                               " z_uncompress() failed while opening g1rw stream",
                               " "};
  for (int code = 0; code <= 6; ++code) {
    error.set_code(code);
    EXPECT_EQ(described(error), std::string(texts[code]) + "cause") << code;
  }
}

TEST(StreamError, IncludesTheNamedBuffersError) {
  test_support::TempFolder folder;
  // The empty mask lets the failed open pass without a throw, so the stream can be handed to the
  // error.
  corva::io::IFStream stream((folder.file("missing.dat")).c_str(), 0, 0);
  Stream::Error error(stream);
  error.set_code(1);
  const std::string text = described(error);
  // Searching backwards from position 0 can match only at the start, which makes this a prefix
  // test.
  EXPECT_EQ(text.rfind(" reading rw1 header failed", 0), 0u);
  EXPECT_NE(text.find("No such file"), std::string::npos) << text;
}

TEST(ZipError, DescribesByTheCompressionLibrarysMessage) {
  // The default code is Z_OK. Expected texts come from zError itself, so the test does not depend
  // on the library's wording.
  EXPECT_EQ(described(corva::io::ZipError()), std::string(": ") + zError(Z_OK));
  EXPECT_EQ(described(corva::io::ZipError(Z_DATA_ERROR)), std::string(": ") + zError(Z_DATA_ERROR));
}

TEST(ObjectTrace, EscapesOnlyAngleBrackets) {
  EXPECT_EQ(corva::io::escape_factory_name("class a::List<class a::Item, int> & more"),
            "class a::List&lt;class a::Item, int&gt; & more");
}

TEST(ObjectTrace, WritesOneLinePerReference) {
  test_support::TempFolder folder;
  corva::LogFileBuf buffer;
  const std::string path = folder.file("trace.log");
  corva::LogStream stream(&buffer, path.c_str(), corva::file_mode::out | corva::file_mode::trunc);
  corva::LogChannel channel(&stream, corva::log_channel_info, 0);
  corva::io::trace_object_begin(channel, "class corva::RefPtr<class a::B>");
  corva::io::trace_reference(channel);
  corva::io::trace_object_end(channel);
  // Lines may still sit in the buffer, so they are flushed before the file is read.
  stream.flush();
  const std::string text = test_support::read_file(path);
  EXPECT_NE(text.find("<object tag=\"class corva::RefPtr&lt;class a::B&gt;\">\n"), std::string::npos) << text;
  EXPECT_LT(text.find("<object"), text.find("<reference/>\n"));
  // A lost reference line gives npos, the largest position, and fails this comparison.
  EXPECT_LT(text.find("<reference/>"), text.find("</object>\n"));
}

}  // namespace
