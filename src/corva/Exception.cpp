/*
 * Builds the texts of failures and passes raises through one hook before they are thrown. Error
 * infos write into a caller's buffer, each appending after its cause, while exceptions keep their
 * text in their own fixed buffer. An empty buffer means not yet described, so what() fills it
 * through the virtual describe(). The raise functions go through the raise template, which calls
 * on_throw() and then throws; throw_exception() bypasses both.
 */
#include "corva/Exception.hpp"

#include "corva/ErrorReport.hpp"
#include "corva/LogChannel.hpp"
#include "corva/assertion.hpp"
#include "platform/debugger.hpp"
#include "platform/demangle.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string_view>

namespace corva {

bool assert_on_raise = false;

namespace {

// Copies text into buffer, cut so that it and the terminating zero fit.
std::size_t copy_cut(const char* text, char* buffer, std::size_t size) {
  // Size must be at least 1, since size - 1 would wrap around at 0. With size 4, "abcdef" becomes
  // "abc" and 3 is returned.
  const std::size_t length = std::min(std::strlen(text), size - 1);
  std::memcpy(buffer, text, length);
  buffer[length] = '\0';
  return length;
}

// The system's message for code, cut to the buffer, without trailing line ends.
std::size_t system_message(std::uint32_t code, char* buffer, std::size_t size) {
  char text[512];
  // The GNU form returns the message, which need not be the buffer it was given.
  const char* message = strerror_r(static_cast<int>(code), text, sizeof text);
  std::size_t length = copy_cut(message, buffer, size);
  while (length > 0 && (buffer[length - 1] == '\r' || buffer[length - 1] == '\n')) buffer[--length] = '\0';
  return length;
}

// Made on first use: a static object's constructor may raise.
LogChannel& exception_channel() {
  static LogChannel channel("exception", log_channel_error, 0);
  return channel;
}

}  // namespace

const char* source_file_name(const char* file) {
  if (file == nullptr) return nullptr;
  const std::string_view path(file);
  const std::size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return file;
  // "src/" counts only as a whole folder name, and its last occurrence is the one tested. In
  // "/build/src/corva/File.cpp" it is at 7, so the result starts at 11: "corva/File.cpp".
  // "/x/mysrc/a.cpp" fails the test and gives "a.cpp".
  const std::size_t sources = path.rfind("src/");
  if (sources != std::string_view::npos && (sources == 0 || path[sources - 1] == '/')) return file + sources + 4;
  return file + slash + 1;
}

std::uint32_t last_system_error() { return static_cast<std::uint32_t>(errno); }

std::string readable_type_name(const std::type_info& type) { return platform::demangle(type.name()); }

std::size_t ErrorInfo::describe(char* buffer, std::size_t size) const {
  if (buffer == nullptr || size == 0) return 0;
  buffer[0] = '\0';
  std::size_t length = cause_ ? cause_->describe(buffer, size) : 0;
  if (name_ != nullptr && name_[0] != '\0' && length + 1 < size) {
    const int added = std::snprintf(buffer + length, size - length, " ('%s')", name_);
    // snprintf returns the length it wanted, not what fitted, hence the limit. With size 10,
    // length 4 and the name "disk", it wants 9 but 5 fit, so the length becomes 9.
    if (added > 0) length += std::min(static_cast<std::size_t>(added), size - length - 1);
  }
  return length;
}

std::size_t TextualErrorInfo::describe(char* buffer, std::size_t size) const {
  if (buffer == nullptr || size == 0) return 0;
  const std::size_t length = copy_cut(text_ ? text_ : "", buffer, size);
  // The cut text leaves at least one byte, so the base can always write its terminating zero where
  // this text ends.
  return length + ErrorInfo::describe(buffer + length, size - length);
}

SystemErrorInfo::SystemErrorInfo(std::uint32_t code) : code_(0) { set_code(code); }

// Code 0 is resolved here, once; later changes of the last error do not alter the stored code.
void SystemErrorInfo::set_code(std::uint32_t code) { code_ = code != 0 ? code : last_system_error(); }

std::size_t SystemErrorInfo::describe(char* buffer, std::size_t size) const {
  if (buffer == nullptr || size == 0) return 0;
  const std::size_t length = system_message(code_, buffer, size);
  return length + ErrorInfo::describe(buffer + length, size - length);
}

Exception::Exception() { message_[0] = '\0'; }

Exception::Exception(const char* message) {
  message_[0] = '\0';
  if (message != nullptr) copy_cut(message, message_, message_capacity);
}

// The text is taken at once, so info and its causes need not outlive the constructor.
Exception::Exception(const ErrorInfo& info) {
  message_[0] = '\0';
  info.describe(message_, message_capacity);
}

// The description waits until here because a virtual call from the base constructor would not
// reach a derived describe(). An exception made with an empty or null message also ends up with
// its type name. Since what() is noexcept, a failing describe() is caught and leaves the text
// empty.
const char* Exception::what() const noexcept {
  if (message_[0] == '\0') {
    try {
      describe(message_);
    } catch (...) {
      message_[0] = '\0';
    }
  }
  return message_;
}

void Exception::describe(char* buffer) const {
  copy_cut(readable_type_name(typeid(*this)).c_str(), buffer, message_capacity);
}

SystemException::SystemException() : code_(last_system_error()) {}

SystemException::SystemException(std::uint32_t code) : code_(code) {}

void SystemException::describe(char* buffer) const { system_message(code_, buffer, message_capacity); }

// The dialog comes first and the record second, so the failure is logged even when the answer then
// ends the process. Without the dialog the answer stays at continue and the raise proceeds.
bool on_throw(const SourceLocation& location, const std::exception& exception) {
  int answer = assertion_continue;
  if (assert_on_raise) answer = show_assertion_message(location, exception.what());
  try {
    // typeid on the reference gives the actual class, not std::exception.
    exception_channel() << readable_type_name(typeid(exception)).c_str() << "\n    " << location << "\n    "
                        << exception.what() << std::endl;
  } catch (...) {
    // The record is lost; the raise itself goes on.
  }
  if (answer == assertion_debug) return true;
  if (answer == assertion_continue) return false;
  std::abort();
}

void break_into_debugger() { platform::debug_break(); }

// The message must not be null here or in the other raises of standard exceptions, which build a
// string from it.
void raise_logic_error(const SourceLocation& location, const char* message) {
  raise<std::logic_error>(location, message);
}

void raise_domain_error(const SourceLocation& location, const char* message) {
  raise<std::domain_error>(location, message);
}

void raise_runtime_error(const SourceLocation& location, const char* message) {
  raise<std::runtime_error>(location, message);
}

void raise_overflow_error(const SourceLocation& location, const char* message) {
  raise<std::overflow_error>(location, message);
}

// Unlike the standard types, Exception accepts a null message.
void raise_exception(const SourceLocation& location, const char* message) { raise<Exception>(location, message); }

void raise_system_exception(const SourceLocation& location) {
  // The code is taken once: the hook's own record may change the last error.
  raise<SystemException>(location, last_system_error());
}

void throw_exception(const char* message) { throw Exception(message); }

// The exception's actual type name becomes the caption of the box.
int report_exception(const std::exception& exception, int flags, void* window, const char* details) {
  return report_error(exception.what(), readable_type_name(typeid(exception)).c_str(), flags, window, details);
}

}  // namespace corva
