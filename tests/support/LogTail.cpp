#include "support/LogTail.hpp"

#include "corva/LogFileBuf.hpp"
#include "corva/LogStream.hpp"
#include "support/TempFolder.hpp"

namespace test_support {
namespace {

std::string log_text() {
  corva::LogStream* stream = corva::default_log_stream();
  {
    // Worker threads may be writing records: flush under their lock.
    const corva::LogStream::Sentry held(*stream);
    stream->flush();
  }
  return read_file(stream->buffer()->file_name());
}

}  // namespace

LogTail::LogTail() : start_(log_text().size()) {}

std::string LogTail::text() const { return log_text().substr(start_); }

}  // namespace test_support
