#pragma once

#include <ostream>
#include <string>

namespace platform {
class CriticalSection;
}

namespace corva {

class LogFileBuf;
class LogChannel;

// The output stream of log records, over a LogFileBuf.
class LogStream : public std::ostream {
 public:
  // Holds the buffer's lock and the stream's sentry for the life of a record.
  class Sentry {
   public:
    explicit Sentry(LogStream& stream);
    Sentry(const Sentry&) = delete;
    Sentry& operator=(const Sentry&) = delete;

   private:
    // Declared first so that the lock is left after the stream's sentry ends.
    struct Hold {
      explicit Hold(LogStream& stream);
      ~Hold();
      platform::CriticalSection* section;
    };
    Hold hold_;
    std::ostream::sentry sentry_;
  };

  // A stream whose buffer writes to the named file (opened at the first write).
  LogStream(LogFileBuf* buffer, const char* file_name, int mode);
  // A stream whose buffer keeps no file name: everything written is refused.
  explicit LogStream(LogFileBuf* buffer);

  LogFileBuf* buffer() const { return buffer_; }

 private:
  LogFileBuf* buffer_;
};

// The process-wide log stream over the log file, made on first use; it lives
// until the process ends.
LogStream* default_log_stream();
// Whether default_log_stream has been made.
bool has_default_log_stream();
// The file the default log stream writes to, as it was opened (in the
// program's folder, or the user's where that is not writable); empty before
// the stream's first record.
std::string default_log_file_name();

// The channel of the object-stream trace, bound to a stream without a file:
// its records cost formatting only and leave no text.
LogChannel& object_trace_channel();

}  // namespace corva
