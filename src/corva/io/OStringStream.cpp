/*
 * Writes to memory; the mask follows init, which would clear it.
 */
#include "corva/io/OStringStream.hpp"

namespace corva::io {

OStringStream::OStringStream(int exception_mask) {
  init(&buffer_, nullptr);
  exceptions(exception_mask);
  write_stream_header();
}

}  // namespace corva::io
