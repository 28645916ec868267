/*
 * Joins an object input stream to its own file buffer: opening closes an earlier file first and
 * detects the format last.
 */
#include "corva/io/IFStream.hpp"

namespace corva::io {

IFStream::IFStream() {
  init(nullptr, nullptr);
  rdbuf(&file_buffer_);
}

IFStream::IFStream(const char* path, int mode, int exception_mask) : IFStream() { open(path, mode, exception_mask); }

void IFStream::open(const char* path, int mode, int exception_mask) {
  if (is_open()) close();
  restart(exception_mask);
  if (!file_buffer_.open(path, mode | file_mode::in | file_mode::binary)) {
    fail_open(path, file_buffer_.error_info());
    return;
  }
  // The buffer object is the same for each file, so remaining() could not notice the change
  // itself.
  forget_end();
  if (!(flags() & no_header)) detect_format();
}

void IFStream::close() {
  file_buffer_.close();
  reset();
  set_header_length(0);
}

}  // namespace corva::io
