#pragma once

namespace corva {

struct SourceLocation;

// Answers of the assertion dialog.
enum AssertionAnswer : int { assertion_debug = 0, assertion_continue = 1, assertion_abort = 2 };

// Shows the assertion dialog ("Assertion failed!", Abort, Retry and Ignore)
// with the message and the location: Retry answers debug, Ignore continue,
// Abort (or a failing dialog) abort. One dialog at a time; a failure raised
// while this thread's dialog is open is only logged, and continues.
int show_assertion_message(const SourceLocation& location, const char* message);

}  // namespace corva
