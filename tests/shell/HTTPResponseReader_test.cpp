/*
 * Feeds canned HTTP responses to an incremental reader and compares the state and body it arrives
 * at. Each table case runs twice, whole and one byte per call, so decoding must not depend on
 * where the data is split. The separate tests cover the stored length, the limit on received bytes
 * and a chunk whose line end comes in a later call.
 */
#include "engine/HTTPResponseReader.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using Reader = Kite::HTTPResponseReader;

// 65536 bytes, far more than any response given to a reader with this limit, so the limit plays no
// part there.
constexpr std::size_t roomy = 1 << 16;

// The state is the one expected once the whole response is in: Reading means that the body has no
// end of its own yet.
struct ResponseCase {
  const char* name;
  std::string response;
  Reader::State state;
  std::string content;
};

// Must stay above the table, whose strings are built from it during start-up in order of
// definition.
const std::string ok = "HTTP/1.1 200 OK\r\n";

// Chunk sizes are hexadecimal, so "a" announces 10 bytes, and blanks around a size are allowed. A
// length of 0 counts as no length. "HTTP/1.1 200" has 12 characters, the fewest that hold a full
// status code.
const ResponseCase responseCases[] = {
    {"length delimits the body", ok + "Content-Length: 5\r\n\r\nhelloEXTRA", Reader::Ended, "hello"},
    {"chunks end at size 0 and the trailer is not read",
     ok + "Transfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n 6 \r\n world\r\n0\r\nTrailer: x\r\n", Reader::Ended,
     "hello world"},
    {"any other coding than identity is chunked", ok + "Transfer-Encoding: gzip\r\n\r\na\r\n0123456789\r\n0\r\n",
     Reader::Ended, "0123456789"},
    {"identity is read up to the close", ok + "Transfer-Encoding: identity\r\n\r\n3\r\nabc", Reader::Reading,
     "3\r\nabc"},
    {"length 0 reads up to the close", ok + "Content-Length: 0\r\n\r\nall of it", Reader::Reading, "all of it"},
    {"header names match exactly", ok + "content-length: 2\r\n\r\nabcd", Reader::Reading, "abcd"},
    {"a size line that is not hexadecimal ends the body",
     ok + "Transfer-Encoding: chunked\r\n\r\n2\r\nab\r\nzz\r\ncd\r\n", Reader::Ended, "ab"},
    {"a size that wraps below 0 ends the body", ok + "Transfer-Encoding: chunked\r\n\r\nFFFFFFFF\r\nabc", Reader::Ended,
     ""},
    {"404 is not found, without a body", "HTTP/1.1 404 Not Found\r\nContent-Length: 3\r\n\r\nabc", Reader::NotFound,
     ""},
    {"a redirection is a bad status", "HTTP/1.0 302 Found\r\n\r\n", Reader::BadStatus, ""},
    {"a status line too short for a code", "HTTP/1.1 20\r\n\r\nbody", Reader::BadStatus, ""},
    {"a bare version", "HTTP/1.1\r\n\r\nbody", Reader::BadStatus, ""},
    {"the shortest full status line", "HTTP/1.1 200\r\nContent-Length: 2\r\n\r\nok", Reader::Ended, "ok"},
    {"a huge length is held within range", ok + "Content-Length: 99999999999999999999\r\n\r\nabc", Reader::Reading,
     "abc"},
};

class ResponseTable : public testing::TestWithParam<ResponseCase> {};

TEST_P(ResponseTable, DecodesAlikeWholeAndByteByByte) {
  const ResponseCase& c = GetParam();
  Reader whole(roomy);
  EXPECT_EQ(whole.Receive(c.response.data(), c.response.size()), c.state);
  EXPECT_EQ(whole.GetContent(), c.content);

  Reader bytewise(roomy);
  // Bytes keep coming after the reader has finished, so a final state must ignore them: the five
  // of "EXTRA" must not reach the content.
  for (char byte : c.response) bytewise.Receive(&byte, 1);
  EXPECT_EQ(bytewise.GetState(), c.state);
  EXPECT_EQ(bytewise.GetContent(), c.content);
}

INSTANTIATE_TEST_SUITE_P(HTTPResponseReader, ResponseTable, testing::ValuesIn(responseCases),
                         [](const testing::TestParamInfo<ResponseCase>& info) {
                           // The test framework wants names without blanks or punctuation; case
                           // names must still differ after the replacement.
                           std::string name = info.param.name;
                           for (char& c : name) {
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return name;
                         });

TEST(HTTPResponseReader, ContentLengthIsKept) {
  Reader reader(roomy);
  const std::string response = ok + "Content-Length: 4\r\n\r\nabcd";
  reader.Receive(response.data(), response.size());
  EXPECT_EQ(reader.GetContentLength(), 4);
}

TEST(HTTPResponseReader, ResponsePastTheLimitIsTooLargeWhateverItHolds) {
  const std::string headers = ok + "Content-Length: 100\r\n\r\n";
  // Headers count towards the limit: they take 40 bytes, the limit is 90, and the 60 that follow
  // make 100, although the body alone would fit.
  Reader body(headers.size() + 50);
  EXPECT_EQ(body.Receive(headers.data(), headers.size()), Reader::Reading);
  const std::string bytes(60, 'x');
  EXPECT_EQ(body.Receive(bytes.data(), bytes.size()), Reader::TooLarge);
  EXPECT_EQ(body.Receive("x", 1), Reader::TooLarge);  // and stays so

  // A header line that never ends is bounded as well.
  Reader endlessHeader(64);
  // 51 bytes without a line end: the first call stays below 64, the second reaches 102.
  const std::string line = "X-Padding: " + std::string(40, 'p');
  EXPECT_EQ(endlessHeader.Receive(line.data(), line.size()), Reader::Reading);
  EXPECT_EQ(endlessHeader.Receive(line.data(), line.size()), Reader::TooLarge);
}

TEST(HTTPResponseReader, ChunkLineEndMayArriveAfterTheChunk) {
  Reader reader(roomy);
  // Stops right after the chunk's data, which is available at once. The line end that opens the
  // next call must be taken as the end of this chunk, not as an empty size line.
  const std::string head = ok + "Transfer-Encoding: chunked\r\n\r\n3\r\nabc";
  reader.Receive(head.data(), head.size());
  EXPECT_EQ(reader.GetContent(), "abc");
  const std::string rest = "\r\n2\r\nde\r\n0\r\n";
  EXPECT_EQ(reader.Receive(rest.data(), rest.size()), Reader::Ended);
  EXPECT_EQ(reader.GetContent(), "abcde");
}

}  // namespace
