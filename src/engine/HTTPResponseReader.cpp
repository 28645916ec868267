/*
 * Turns a growing buffer of response bytes into a status, a length and a body. Receive appends the
 * new bytes and repeats Step until it needs more input or the state leaves Reading, after which
 * further bytes are ignored. Step reads header lines up to the empty one, then picks one of three
 * ways to read the body. All of them advance position, while consumed bytes stay in the buffer and
 * count towards the limit.
 */
#include "engine/HTTPResponseReader.hpp"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "engine/string_utilities.hpp"

namespace Kite {

namespace {

constexpr std::size_t statusLineLength = 12;  // "HTTP/1.1 200"
constexpr std::size_t statusCodeStart = 9;

// On a mismatch rest keeps its old value. A text shorter than the prefix simply does not match.
bool StartsWith(const std::string& text, const char* prefix, std::string* rest = nullptr) {
  const std::string_view head(prefix);
  if (text.compare(0, head.size(), head) != 0) return false;
  if (rest) *rest = text.substr(head.size());
  return true;
}

// A decimal number as atoi reads it, held within the range of int.
int ReadDecimal(const std::string& text) {
  // Text without leading digits gives 0, and "5000000000" is held at 2147483647.
  const long long value = std::strtoll(text.c_str(), nullptr, 10);
  return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

}  // namespace

HTTPResponseReader::HTTPResponseReader(std::size_t limit) : limit(limit) {}

HTTPResponseReader::State HTTPResponseReader::Receive(const char* bytes, std::size_t count) {
  if (state != Reading) return state;
  // The buffer never exceeds the limit, so this subtraction cannot wrap, as adding count to the
  // size could. With limit 1000 and 900 bytes held, 100 more fit and 101 do not.
  if (count > limit - received.size()) {
    state = TooLarge;
    return state;
  }
  received.append(bytes, count);
  while (state == Reading && Step()) {
  }
  return state;
}

bool HTTPResponseReader::Step() {
  if (!headersDone) return StepHeaderLine();
  // Chunked coding takes precedence over a content length.
  if (chunked) return StepChunked();
  if (lengthRemainder <= 0) {
    // No length given: everything up to the server's close is the body.
    TakeBody(Buffered());
    return false;
  }
  return StepLengthDelimited();
}

bool HTTPResponseReader::StepHeaderLine() {
  const std::size_t end = received.find("\r\n", position);
  // An unfinished line stays at position and is searched again when more bytes arrive.
  if (end == std::string::npos) return false;
  const std::string line = received.substr(position, end - position);
  position = end + 2;
  ReadHeaderLine(line);
  return true;
}

void HTTPResponseReader::ReadHeaderLine(const std::string& line) {
  std::string value;
  if (StartsWith(line, "HTTP/1.")) {
    // A line too short to hold a status code is no success either.
    const std::string code = line.size() < statusLineLength ? std::string() : line.substr(statusCodeStart, 3);
    if (code == "404")
      state = NotFound;
    else if (code != "200")
      state = BadStatus;
  } else if (StartsWith(line, "Transfer-Encoding: ", &value)) {
    if (value != "identity") chunked = true;
  } else if (StartsWith(line, "Content-Length: ", &value)) {
    lengthRemainder = contentLength = ReadDecimal(value);
  } else if (line.empty()) {
    headersDone = true;
  }
}

bool HTTPResponseReader::StepChunked() {
  // A remainder of 0 means that a size line comes next; "1A" there announces 26 bytes.
  if (chunkRemainder == 0) {
    const std::size_t end = received.find("\r\n", position);
    if (end == std::string::npos) return false;
    int size = 0;
    // A size that does not parse, or that is 0 or wraps below it, ends the body.
    if (!ParseInt("0x" + TrimSpaces(received.substr(position, end - position)), &size) || size <= 0) {
      state = Ended;
      return false;
    }
    chunkRemainder = size;
    position = end + 2;
  }
  // A chunk may arrive in several pieces, so the remainder carries over between calls.
  const std::size_t piece = TakeBody(static_cast<std::size_t>(chunkRemainder));
  if (piece < 1) return false;
  chunkRemainder -= static_cast<int>(piece);
  if (chunkRemainder == 0) position += 2;  // the line end after the chunk
  return true;
}

bool HTTPResponseReader::StepLengthDelimited() {
  const std::size_t piece = TakeBody(static_cast<std::size_t>(lengthRemainder));
  if (piece < 1) return false;
  lengthRemainder -= static_cast<int>(piece);
  if (lengthRemainder == 0) state = Ended;
  return true;
}

std::size_t HTTPResponseReader::TakeBody(std::size_t wanted) {
  const std::size_t piece = std::min(wanted, Buffered());
  // The check matters because append throws when position lies past the end of the buffer.
  if (piece > 0) content.append(received, position, piece);
  position += piece;
  return piece;
}

}  // namespace Kite
