/*
 * Builds the message of a packed-stream failure from the code's text and the error information of
 * the stream's named buffer, when it has any. The joined text and the cause then go to
 * TextualErrorInfo, which fills the caller's buffer.
 */
#include "corva/io/StreamError.hpp"

#include <string>

#include "corva/io/StreamBufEx.hpp"

namespace corva::io {

namespace {

const char* code_text(int code) {
  switch (code) {
    case 1: return "reading rw1 header failed";
    case 2: return "g1rw streams packed with dkpack are not supported";
    case 3: return "Encrypted g1rw streams are not supported";
    case 4: return "Unknown g1rw stream packer type";
    case 5: return "z_uncompress() failed while opening g1rw stream";
    default: return "";
  }
}

}  // namespace

std::size_t Stream::Error::describe(char* buffer, std::size_t size) const {
  std::string text;
  // Code 0 adds nothing; an unlisted code such as 9 adds the space alone.
  if (code_ != 0) text = std::string(" ") + code_text(code_);
  const StreamBufEx* named = stream_.named_buffer();
  if (const ErrorInfo* buffer_info = named ? named->error_info() : nullptr) {
    char part[Exception::message_capacity];
    buffer_info->describe(part, sizeof part);
    text += part;
  }
  return TextualErrorInfo(text.c_str(), cause()).describe(buffer, size);
}

}  // namespace corva::io
