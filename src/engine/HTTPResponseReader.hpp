#pragma once

#include <cstddef>
#include <string>

namespace Kite {

// Decodes an HTTP/1.x response as its bytes arrive: the status line, the two
// headers that shape the body ("Transfer-Encoding: " and "Content-Length: ",
// matched exactly, case included), then a chunked, a length-delimited or a
// body that ends when the server closes the connection.
class HTTPResponseReader {
 public:
  enum State {
    Reading,    // more bytes may follow
    Ended,      // the body is complete (its length was reached, or a chunk size of 0 or not hexadecimal)
    NotFound,   // status 404
    BadStatus,  // any other status than 200, or a status line too short to hold one
    TooLarge,   // the response grew past the limit
  };

  // A response of more than limit bytes, headers included, is TooLarge.
  explicit HTTPResponseReader(std::size_t limit);

  // Takes the bytes received next and decodes as much as they allow.
  State Receive(const char* bytes, std::size_t count);

  State GetState() const { return state; }
  const std::string& GetContent() const { return content; }
  std::string TakeContent() { return std::move(content); }
  // The value of "Content-Length: ", 0 when there was none.
  int GetContentLength() const { return contentLength; }

 private:
  // One header line or one piece of the body; false when the bytes received
  // so far allow no further step.
  bool Step();
  bool StepHeaderLine();
  bool StepChunked();
  bool StepLengthDelimited();
  void ReadHeaderLine(const std::string& line);
  // Moves up to wanted buffered bytes into the content; returns how many.
  std::size_t TakeBody(std::size_t wanted);
  std::size_t Buffered() const { return position < received.size() ? received.size() - position : 0; }

  std::size_t limit;
  std::string received;
  // May lie up to two bytes past the end: the line end after a chunk is
  // skipped before it has arrived.
  std::size_t position = 0;
  bool headersDone = false;
  bool chunked = false;
  int chunkRemainder = 0;
  int lengthRemainder = 0;
  int contentLength = 0;
  std::string content;
  State state = Reading;
};

}  // namespace Kite
