#pragma once

namespace corva {

// Answers of the error box.
enum ErrorReportAnswer : int { report_ok = 0, report_abort = 1, report_retry = 2, report_ignore = 4 };

// Shows the error box: the message, the last lines of the log file and the
// details. Flags choose the buttons: 3 Retry and Cancel, 7 Abort, Retry and
// Ignore (Retry the default), anything else OK. Returns report_abort for Cancel
// or Abort, report_retry, report_ignore, or report_ok; report_abort also when
// the box itself failed.
int report_error(const char* message, const char* caption, int flags, void* window, const char* details);

}  // namespace corva
