#include "corva/LogFileBuf.hpp"

#include "corva/LogLevels.hpp"
#include "corva/log_file.hpp"
#include "platform/debugger.hpp"

namespace corva {

namespace {

// Bit 2 of the mode: a file name was given to the buffer.
constexpr int mode_has_file = 4;
// The put area leaves room for one overflow character and a terminating zero.
constexpr std::size_t put_area_size = LogFileBuf::block_size - 2;

}  // namespace

LogFileBuf::LogFileBuf() : debugger_(platform::is_debugger_present()) {}

LogFileBuf::~LogFileBuf() = default;

void LogFileBuf::set_file(const char* name, int mode) {
  file_name_ = name != nullptr ? name : "";
  mode_ = file_name_.empty() ? 0 : mode;
}

void LogFileBuf::begin_record(const char* label, int severity, int verbosity) {
  const bool label_empty = label == nullptr || label[0] == '\0';
  const bool same_label = (label_empty && label_.empty()) || (label != nullptr && label_ == label);
  if (pptr() != pbase() && (severity != severity_ || !same_label)) write_out(traits_type::eof());
  if (!same_label) label_ = label != nullptr ? label : "";
  has_label_ = label != nullptr;
  severity_ = severity;
  verbosity_ = verbosity;
  prefix_.clear();
  if (has_label_) prefix_.append("[").append(label_).append("] ");
  if (severity == log_error) prefix_ += "error: ";
  else if (severity == log_warning) prefix_ += "warning: ";
  prefix_pending_ = true;
  at_line_start_ = false;
}

LogFileBuf::int_type LogFileBuf::overflow(int_type c) {
  if ((mode_ & mode_has_file) == 0) return traits_type::eof();
  if (!block_) {
    block_ = std::make_unique<char[]>(block_size);
    reset_put_area();
    if (!traits_type::eq_int_type(c, traits_type::eof())) sputc(traits_type::to_char_type(c));
    return traits_type::not_eof(c);
  }
  return write_out(c) ? traits_type::not_eof(c) : traits_type::eof();
}

int LogFileBuf::sync() { return write_out(traits_type::eof()) ? 0 : -1; }

void LogFileBuf::reset_put_area() { setp(block_.get(), block_.get() + put_area_size); }

void LogFileBuf::open_file() {
  // Keep the path actually opened, so that the error box reads the right file;
  // after a failure opening is never tried again.
  std::string opened_path;
  open_with_fallbacks(file_, file_name_.c_str(), mode_, &opened_path);
  file_name_ = opened_path;
}

void LogFileBuf::compose_output(const char* text, std::size_t length) {
  const std::size_t indent = prefix_.size();
  output_.clear();
  if (prefix_pending_) output_ += prefix_;
  else if (at_line_start_) output_.append(indent, ' ');
  prefix_pending_ = false;
  at_line_start_ = false;
  for (std::size_t i = 0; i < length; ++i) {
    output_ += text[i];
    if (text[i] == '\n' && i + 1 < length) output_.append(indent, ' ');
  }
  at_line_start_ = length > 0 && text[length - 1] == '\n';
}

bool LogFileBuf::write_out(int_type c) {
  if (!block_) return true;
  if (!traits_type::eq_int_type(c, traits_type::eof())) {
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
  }
  const std::size_t length = static_cast<std::size_t>(pptr() - pbase());
  if (length == 0) return true;
  *pptr() = '\0';
  // What the file layer logs while it opens or writes the log is dropped: it
  // would come back into this buffer.
  SuspendedLogRecords suspended;
  if (!is_open() && !file_name_.empty()) open_file();
  compose_output(pbase(), length);
  bool taken = false;
  if (debugger_) {
    if (severity_ == log_error || severity_ == log_warning) platform::output_debug_string(output_.c_str());
    taken = true;
  }
  const int size = static_cast<int>(output_.size());
  if (is_open() && file_.write(output_.data(), size) == size) taken = true;
  reset_put_area();
  return taken;
}

}  // namespace corva
