/*
 * Passes what is written to a record on to its log stream, or drops it when the record has no
 * stream.
 */
#include "corva/LogRecord.hpp"

#include "corva/Exception.hpp"

#include <utility>

namespace corva {

LogRecord::LogRecord(LogStream* stream, RefPtr<LogStream::Sentry> sentry)
    : stream_(stream), sentry_(std::move(sentry)) {}

LogRecord& LogRecord::operator<<(const char* text) {
  if (stream_ && text != nullptr) *stream_ << text;
  return *this;
}

// std::endl is a function template, from which the generic operator cannot deduce a type; this
// signature selects the right instance.
LogRecord& LogRecord::operator<<(std::ostream& (*manipulator)(std::ostream&)) {
  if (stream_) manipulator(*stream_);
  return *this;
}

LogRecord& LogRecord::operator<<(const SourceLocation& location) {
  if (!stream_) return *this;
  // An absent file or function leaves out its punctuation too.
  if (location.file != nullptr && location.file[0] != '\0') *stream_ << source_file_name(location.file) << '(' << location.line << ") : ";
  if (location.function != nullptr && location.function[0] != '\0') *stream_ << location.function << " : ";
  return *this;
}

}  // namespace corva
