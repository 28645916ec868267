/*
 * Ties an object stream to a file buffer: opening restarts the state, opens the file and writes
 * the header.
 */
#include "corva/io/OFStream.hpp"

namespace corva::io {

OFStream::OFStream() {
  init(nullptr, nullptr);
  // Installing the buffer leaves badbit set, so nothing is written until open restarts the state.
  rdbuf(&file_buffer_);
}

OFStream::OFStream(const char* path, int mode, int exception_mask) : OFStream() { open(path, mode, exception_mask); }

void OFStream::open(const char* path, int mode, int exception_mask) {
  if (is_open()) close();
  restart(exception_mask);
  if (!file_buffer_.open(path, mode | file_mode::out | file_mode::binary)) {
    fail_open(path, file_buffer_.error_info());
    return;
  }
  write_stream_header();
}

void OFStream::close() {
  file_buffer_.close();
  reset();
  set_header_length(0);
}

}  // namespace corva::io
