#pragma once

#include <memory>
#include <string>

#include "corva/io/IStream.hpp"

namespace corva::io {

class FileBuf;

// The buffer of an archive stream, obtained from the ArcFormatsManager and
// owned by the stream; null before the first open.
class ArcStreamMixin {
 protected:
  ArcStreamMixin();
  ~ArcStreamMixin();

  std::unique_ptr<FileBuf> arc_buffer_;
};

// An input object stream over a buffer obtained by name from the
// ArcFormatsManager: a current or a legacy stream, as the file is. The save
// reader opens it with the mask badbit + failbit + skipbit.
class IArcStream : public IStream, public ArcStreamMixin {
 public:
  // Bad until opened.
  IArcStream();

  // The mode is not used. A name that does not open leaves the stream without
  // buffer and fails it.
  void open(const std::string& name, int mode, int exception_mask);
};

}  // namespace corva::io
