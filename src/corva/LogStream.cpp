#include "corva/LogStream.hpp"

#include "corva/LogChannel.hpp"
#include "corva/LogFileBuf.hpp"
#include "corva/LogLevels.hpp"
#include "corva/log_file.hpp"

namespace corva {

namespace {

// Write, create or truncate.
constexpr int log_file_mode = 18;
// Tells the buffer that a file name was given.
constexpr int mode_has_file = 4;

LogStream* made_default_stream = nullptr;

}  // namespace

LogStream::Sentry::Hold::Hold(LogStream& stream) : section(&stream.buffer()->section()) { section->enter(); }

LogStream::Sentry::Hold::~Hold() { section->leave(); }

LogStream::Sentry::Sentry(LogStream& stream) : hold_(stream), sentry_(stream) {}

LogStream::LogStream(LogFileBuf* buffer, const char* file_name, int mode) : std::ostream(buffer), buffer_(buffer) {
  buffer->set_file(file_name, mode | mode_has_file);
}

LogStream::LogStream(LogFileBuf* buffer) : std::ostream(buffer), buffer_(buffer) {}

LogStream* default_log_stream() {
  Mutex::Lock lock(log_mutex());
  if (made_default_stream == nullptr) {
    // Both live until the process ends: records may be made by static
    // objects that are destroyed after this unit's.
    made_default_stream = new LogStream(new LogFileBuf, log_file_name(), log_file_mode);
  }
  return made_default_stream;
}

bool has_default_log_stream() {
  Mutex::Lock lock(log_mutex());
  return made_default_stream != nullptr;
}

std::string default_log_file_name() {
  if (!has_default_log_stream()) return {};
  LogFileBuf* buffer = default_log_stream()->buffer();
  Mutex::Lock lock(buffer->section());
  return buffer->file_name();
}

LogChannel& object_trace_channel() {
  static auto* stream = new LogStream(new LogFileBuf);
  static LogChannel channel(stream, log_channel_info, 0);
  return channel;
}

}  // namespace corva
