/*
 * Turns what is written to a channel into log records, after a check of severity and verbosity.
 * record() and record_as() load the settings, test the levels and return an empty record when the
 * test fails. Otherwise open_record() makes the stream if needed, takes its lock and tells the
 * buffer which label and severity the coming text has. The returned record carries that lock.
 */
#include "corva/LogChannel.hpp"

#include "corva/LogFileBuf.hpp"
#include "corva/LogLevels.hpp"
#include "corva/log_settings.hpp"

namespace corva {

namespace {

int severity_from_flags(int flags) {
  // The error flag wins: flags of 3 give an error channel.
  if (flags & log_channel_error) return log_error;
  if (flags & log_channel_warning) return log_warning;
  return log_info;
}

}  // namespace

// Constant-initialised: usable by code that runs before any constructor.
constinit LogChannel error_channel(default_log_stream, log_error);
constinit LogChannel warning_channel(default_log_stream, log_warning);
constinit LogChannel info_channel(default_log_stream, log_info);

LogChannel::LogChannel(const char* name, int flags, int verbosity)
    : stream_(nullptr),
      maker_(default_log_stream),
      name_(std::make_unique<const std::string>(name)),
      levels_(&log_levels_for(name)),
      severity_(severity_from_flags(flags)),
      verbosity_(verbosity) {}

LogChannel::LogChannel(LogStream* stream, int flags, int verbosity)
    : stream_(stream), maker_(nullptr), levels_(nullptr), severity_(severity_from_flags(flags)), verbosity_(verbosity) {}

LogChannel::~LogChannel() = default;

const std::string& LogChannel::name() const {
  // Static, so that the returned reference outlives the call.
  static const std::string nameless;
  return name_ ? *name_ : nameless;
}

LogRecord LogChannel::record(int verbosity) {
  // Loaded before the test, because the settings can change the levels it reads.
  load_log_settings();
  if (!is_enabled(severity_, verbosity)) return {};
  return open_record(name().c_str(), severity_, verbosity);
}

LogRecord LogChannel::stream() { return record(verbosity_); }

LogRecord LogChannel::operator<<(const char* text) {
  LogRecord opened = stream();
  opened << text;
  // Returning the record lets further << in the same statement continue it instead of opening
  // another.
  return opened;
}

LogRecord LogChannel::record_as(const char* label, int verbosity) {
  load_log_settings();
  {
    // Covers the lookup and reading of the label's levels. The block ends before open_record(),
    // which takes the same mutex itself.
    Mutex::Lock lock(log_mutex());
    if (!global_log_level_allows(severity_, verbosity) || !is_enabled_for(label, severity_, verbosity)) return {};
  }
  return open_record(label, severity_, verbosity);
}

LogRecord LogChannel::record_as(const char* label) { return record_as(label, verbosity_); }

bool LogChannel::is_enabled(int severity, int verbosity) const {
  if (log_records_suspended() || !log_global_levels().allows(severity, verbosity)) return false;
  // Both the global levels and these must allow the record; a channel without its own levels uses
  // the default ones.
  return (levels_ ? *levels_ : log_default_levels()).allows(severity, verbosity);
}

bool LogChannel::is_enabled_for(const char* label, int severity, int verbosity) {
  const LogLevels* levels = find_log_levels(label);
  return (levels ? *levels : log_default_levels()).allows(severity, verbosity);
}

LogRecord LogChannel::open_record(const char* label, int severity, int verbosity) {
  // The log mutex guards the making of the stream only. It is left before the
  // stream's lock is taken: a record's flush holds that lock while the log
  // file opens, and opening a file takes the log mutex.
  LogStream* stream = nullptr;
  {
    Mutex::Lock lock(log_mutex());
    // Runs at most once per channel when the maker succeeds; a null result is tried again at the
    // next record.
    if (stream_ == nullptr && maker_ != nullptr) stream_ = maker_();
    stream = stream_;
  }
  if (stream == nullptr) return {};
  // Taken before begin_record(), which may write out text still pending under another label and
  // then changes the buffer's label and severity.
  RefPtr<LogStream::Sentry> sentry(new LogStream::Sentry(*stream));
  stream->buffer()->begin_record(label, severity, verbosity);
  return LogRecord(stream, std::move(sentry));
}

}  // namespace corva
