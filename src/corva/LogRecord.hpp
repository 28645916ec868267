#pragma once

#include "corva/LogStream.hpp"
#include "corva/RefPtr.hpp"

#include <ostream>

namespace corva {

struct SourceLocation;

// The handle of one log record. Copies share the record, which ends (and lets
// other threads write to its stream) when the last copy goes. A disabled
// record (the channel did not pass) ignores everything written to it.
// Close a record with std::endl, which writes it out.
class LogRecord {
 public:
  LogRecord() = default;
  LogRecord(LogStream* stream, RefPtr<LogStream::Sentry> sentry);

  bool is_live() const { return stream_ != nullptr; }

  template <class T>
  LogRecord& operator<<(const T& value) {
    if (stream_) *stream_ << value;
    return *this;
  }
  // A null text writes nothing (it would fail the stream for every later record).
  LogRecord& operator<<(const char* text);
  LogRecord& operator<<(std::ostream& (*manipulator)(std::ostream&));
  // The text form of a location: "file(line) : function : ".
  LogRecord& operator<<(const SourceLocation& location);

 private:
  LogStream* stream_ = nullptr;
  RefPtr<LogStream::Sentry> sentry_;
};

}  // namespace corva
