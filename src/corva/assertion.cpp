/*
 * Shows a failed assertion in a dialog and turns the dialog's answer into an assertion answer. A
 * mutex held through the whole call admits one thread at a time and guards the nesting counter.
 * When the thread with the open dialog fails another assertion, the counter reveals it and the
 * failure goes to the log channel.
 */
#include "corva/assertion.hpp"

#include "corva/ErrorReport.hpp"
#include "corva/Exception.hpp"
#include "corva/LogChannel.hpp"
#include "corva/Mutex.hpp"

#include <string>

namespace corva {

namespace {

// Abort, Retry and Ignore, Retry being the default.
constexpr int dialog_flags = 7;

// Made on first use: a static object's constructor may assert.
LogChannel& assertion_channel() {
  static LogChannel channel("assertion", log_channel_error, 0);
  return channel;
}

Mutex& assertion_mutex() {
  // Never deleted, so an assertion can still lock it while static objects are being destroyed.
  static auto* mutex = new Mutex;
  return *mutex;
}

// -1 while no dialog is open.
int nesting = -1;

std::string dialog_details(const SourceLocation& location) {
  std::string details;
  if (location.file != nullptr && location.file[0] != '\0') details.append("File:     ").append(source_file_name(location.file)).append("\n");
  if (location.line != 0) details.append("Line:     ").append(std::to_string(location.line)).append("\n");
  if (location.function != nullptr) details.append("Function: ").append(location.function).append("\n");
  details +=
      "\nPress 'Abort'  to stop program execution\n"
      "Press 'Retry'  to debug program\n"
      "Press 'Ignore' to continue program execution\n";
  return details;
}

// An answer that is neither Ignore nor Retry counts as abort.
int answer_of(int report_answer) {
  if (report_answer == report_ignore) return assertion_continue;
  if (report_answer == report_retry) return assertion_debug;
  return assertion_abort;
}

}  // namespace

int show_assertion_message(const SourceLocation& location, const char* message) {
  Mutex::Lock lock(assertion_mutex());
  // The first failure takes nesting from -1 to 0 and opens the dialog; one inside it reaches 1, is
  // set back to 0 and logged.
  if (++nesting > 0) {
    --nesting;
    assertion_channel() << "Nested failed assertion: \n    " << location << message << std::endl;
    return assertion_continue;
  }
  try {
    const int answer = report_error(message, "Assertion failed!", dialog_flags, nullptr, dialog_details(location).c_str());
    --nesting;
    return answer_of(answer);
  } catch (...) {
    --nesting;
    assertion_channel() << "\n    " << location << std::endl
                        << "    Unexpected exception within corva::show_assertion_message()" << std::endl;
    return assertion_abort;
  }
}

}  // namespace corva
