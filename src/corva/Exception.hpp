#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <typeinfo>

namespace corva {

// Where a failure was raised; every raise carries one.
struct SourceLocation {
  const char* file = nullptr;
  int line = 0;
  const char* function = nullptr;
};

#define CORVA_HERE (::corva::SourceLocation{__FILE__, __LINE__, __func__})

// A compiler's source path ("/build/src/corva/File.cpp") from the source folder
// on ("corva/File.cpp", else its last part), as logs show it: the build machine's
// folders are nobody's business. A location written by hand ("..\\src\\x") stays.
const char* source_file_name(const char* file);

// Describes a failure cause as text, chained to an optional inner cause.
class ErrorInfo {
 public:
  explicit ErrorInfo(const char* name = nullptr, const ErrorInfo* cause = nullptr)
      : name_(name), cause_(cause) {}
  virtual ~ErrorInfo() = default;

  // Writes the description into buffer (at most size characters including the
  // terminating zero) and returns its length. The base writes the cause's
  // description and then " ('" + name + "')".
  virtual std::size_t describe(char* buffer, std::size_t size) const;

  const char* name() const { return name_; }
  const ErrorInfo* cause() const { return cause_; }

 private:
  const char* name_;
  const ErrorInfo* cause_;
};

// A fixed text (not owned) followed by the cause and the name.
class TextualErrorInfo : public ErrorInfo {
 public:
  TextualErrorInfo(const char* text, const ErrorInfo* cause = nullptr) : ErrorInfo(nullptr, cause), text_(text) {}
  std::size_t describe(char* buffer, std::size_t size) const override;

 private:
  const char* text_;
};

// The system's message for an error code; code 0 takes the thread's last error.
class SystemErrorInfo : public ErrorInfo {
 public:
  explicit SystemErrorInfo(std::uint32_t code = 0);
  void set_code(std::uint32_t code);
  std::uint32_t code() const { return code_; }
  std::size_t describe(char* buffer, std::size_t size) const override;

 private:
  std::uint32_t code_;
};

// The base library's exception: a fixed message buffer, filled by the
// constructor or lazily by describe() on the first what().
class Exception : public std::exception {
 public:
  static constexpr std::size_t message_capacity = 2048;

  Exception();
  explicit Exception(const char* message);
  explicit Exception(const ErrorInfo& info);

  const char* what() const noexcept override;

 protected:
  // Fills an empty message buffer; the base writes the readable type name.
  virtual void describe(char* buffer) const;

 private:
  mutable char message_[message_capacity];
};

// A failed system call: keeps the thread's last error code from construction.
class SystemException : public Exception {
 public:
  SystemException();
  explicit SystemException(std::uint32_t code);
  std::uint32_t code() const { return code_; }

 protected:
  void describe(char* buffer) const override;

 private:
  std::uint32_t code_;
};

// The calling thread's last system error code.
std::uint32_t last_system_error();

// The readable name of a type, as the run-time type information gives it.
std::string readable_type_name(const std::type_info& type);

// When set, every raise first shows the assertion dialog. Nothing sets it.
extern bool assert_on_raise;

// The hook every raise passes: logs on "exception"; answers whether to break
// into the debugger. Never throws; an Abort answer ends the process.
bool on_throw(const SourceLocation& location, const std::exception& exception);

// Stops in the debugger (the hook's "debug" answer).
void break_into_debugger();

// The pattern of every raise: the hook sees a first instance made from the
// arguments, then a second instance made from the same arguments is thrown.
// raise<std::runtime_error>(CORVA_HERE, "Cannot ..."), raise<io::Failure>(...).
template <class E, class... Args>
[[noreturn]] void raise(const SourceLocation& location, const Args&... args) {
  bool debug = false;
  {
    const E first(args...);
    debug = on_throw(location, first);
  }
  if (debug) break_into_debugger();
  throw E(args...);
}

[[noreturn]] void raise_logic_error(const SourceLocation& location, const char* message);
[[noreturn]] void raise_domain_error(const SourceLocation& location, const char* message);
[[noreturn]] void raise_runtime_error(const SourceLocation& location, const char* message);
[[noreturn]] void raise_overflow_error(const SourceLocation& location, const char* message);
[[noreturn]] void raise_exception(const SourceLocation& location, const char* message);
// Raises a SystemException with the thread's last error as it stands at the call.
[[noreturn]] void raise_system_exception(const SourceLocation& location);

// Throws a corva::Exception without hook and record.
[[noreturn]] void throw_exception(const char* message);

// Shows the error box for an exception that escaped; returns the box's answer.
int report_exception(const std::exception& exception, int flags, void* window, const char* details);

}  // namespace corva
