/*
 * Ties one pak file handle to a binary input stream, looking for the stream header on opening and
 * closing the handle on destruction.
 */
#include "corva/kite/PakIFStream.hpp"

#include "engine/pak_file.hpp"

namespace corva::kite {

PakIFStream::PakIFStream(const std::string& file_name) {
  init(&buffer_, nullptr);
  buffer_.set_file(Kite::PakFOpen(file_name.c_str(), "rb"));
  if (is_open()) detect_format();
}

PakIFStream::~PakIFStream() { close(); }

void PakIFStream::close() {
  if (!is_open()) return;
  Kite::PakFClose(buffer_.file());
  buffer_.set_file(nullptr);
}

}  // namespace corva::kite
