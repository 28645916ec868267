/*
 * Runs a reading callback with stream failures raised as exceptions and rethrows them as a runtime
 * error naming what was read.
 */
#include "animation/file_reading.hpp"

#include <string>

#include "corva/Exception.hpp"
#include "corva/io/Failure.hpp"
#include "corva/io/IStream.hpp"

namespace corva::kite::a3d {

void read_whole_file(io::IStream& stream, const char* what, const std::function<void()>& read) {
  const int caller_mask = stream.exceptions();
  try {
    stream.exceptions(caller_mask | io::Stream::failbit | io::Stream::badbit);
    // An empty stream is no error: the callback is skipped and the caller's mask restored.
    if (!stream.fits_remaining(1)) {
      stream.exceptions(caller_mask);
      return;
    }
    read();
  } catch (const io::Failure& failure) {
    // The end-of-file bit tells truncated data from other failures.
    const char* cut_short = (stream.rdstate() & io::Stream::eofbit) ? "the data ends early: " : "";
    raise_runtime_error(CORVA_HERE, (std::string("Cannot read ") + what + ": " + cut_short + failure.what()).c_str());
  }
  stream.exceptions(caller_mask);
}

}  // namespace corva::kite::a3d
