/*
 * Opens an input stream over a buffer that the ArcFormatsManager finds by name, then detects the
 * format unless the flags have no_header.
 */
#include "corva/io/IArcStream.hpp"

#include "corva/io/ArcFormatsManager.hpp"
#include "corva/io/FileBuf.hpp"

namespace corva::io {

ArcStreamMixin::ArcStreamMixin() = default;

// Defined where FileBuf is complete, as the unique_ptr needs to delete it.
ArcStreamMixin::~ArcStreamMixin() = default;

IArcStream::IArcStream() { init(nullptr, nullptr); }

void IArcStream::open(const std::string& name, int /*mode*/, int exception_mask) {
  reset();
  arc_buffer_ = ArcFormatsManager::instance().open(name);
  rdbuf(arc_buffer_.get());
  // remaining() tells buffers apart by address, which a later buffer may reuse.
  forget_end();
  const ErrorInfo named(name.c_str());
  restart(exception_mask, &named);
  if (!arc_buffer_) {
    const ErrorInfo missing("m_arc_buf == NULL");
    setstate(failbit, &missing);
  } else if (!arc_buffer_->is_open()) {
    setstate(failbit, arc_buffer_->error_info());
  } else if (!(flags() & no_header)) {
    detect_format();
  }
}

}  // namespace corva::io
