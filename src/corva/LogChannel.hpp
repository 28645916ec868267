#pragma once

#include "corva/LogRecord.hpp"

#include <memory>
#include <string>

namespace corva {

struct LogLevels;
class LogStream;

// Severity of a record: its index in a level record's maxima.
enum LogSeverity : int { log_error = 0, log_warning = 1, log_info = 2 };

// Severities selected by the level-changing operations.
enum LogLevelMask : int { log_mask_error = 1, log_mask_warning = 2, log_mask_info = 4, log_mask_all = 7 };

// Channel flags: bit 0 makes an error channel, else bit 1 a warning channel,
// else the channel is an info channel.
enum LogChannelFlags : int { log_channel_info = 0, log_channel_error = 1, log_channel_warning = 2 };

// A named source of log records, declared once at file scope of the unit
// that writes to it:
//   static corva::LogChannel channel("Main.GameDesktop", corva::log_channel_info, 0);
//   channel << "Loaded " << count << " items" << std::endl;
// Only a channel that must work while static objects are still being
// constructed is a function-local static instead, made on first use.
// Whether a record passes is decided by the channel's level record (made from
// "*" on construction, changed by the log settings file) and the global "!".
class LogChannel {
 public:
  using StreamMaker = LogStream* (*)();

  // A named channel over the process-wide log stream.
  LogChannel(const char* name, int flags, int verbosity);
  // A channel bound to the given stream, without a name or a level record.
  LogChannel(LogStream* stream, int flags, int verbosity);
  // A nameless channel made from constants, usable before any constructor runs.
  constexpr LogChannel(StreamMaker maker, int severity)
      : stream_(nullptr), maker_(maker), levels_(nullptr), severity_(severity), verbosity_(0) {}
  LogChannel(const LogChannel&) = delete;
  LogChannel& operator=(const LogChannel&) = delete;
  ~LogChannel();

  // A record at the given verbosity; disabled when the channel does not pass.
  LogRecord record(int verbosity);
  // A record at the channel's own verbosity.
  LogRecord stream();
  // Opens a record and writes text to it: the usual way to log.
  LogRecord operator<<(const char* text);
  template <class T>
  LogRecord operator<<(const T& value) {
    LogRecord opened = stream();
    opened << value;
    return opened;
  }

  // A record labelled with label instead of the channel's name, passing when
  // "!" and the label's level record (or "*") pass.
  LogRecord record_as(const char* label, int verbosity);
  LogRecord record_as(const char* label);

  // Whether "!" and then the channel's record (or "*") let such a record pass.
  bool is_enabled(int severity, int verbosity) const;
  // The named test of record_as: the label's record when it has one, else "*".
  static bool is_enabled_for(const char* label, int severity, int verbosity);

  // Opens a record on the channel's stream, making the stream when needed.
  LogRecord open_record(const char* label, int severity, int verbosity);

  // Empty for a nameless channel.
  const std::string& name() const;
  int severity() const { return severity_; }
  int verbosity() const { return verbosity_; }
  // The channel's stream; null until its first record made it.
  LogStream* output_stream() const { return stream_; }

 private:
  LogStream* stream_;
  StreamMaker maker_;
  // Null for a nameless channel: a std::string member cannot be constant-
  // initialised by every compiler the project builds with (clang with
  // libstdc++ 12), and the nameless channels must be.
  std::unique_ptr<const std::string> name_;
  LogLevels* levels_;
  int severity_;
  int verbosity_;
};

// The process-wide nameless channels, following "*" and "!".
extern LogChannel error_channel;
extern LogChannel warning_channel;
extern LogChannel info_channel;

}  // namespace corva
