#pragma once

// What the base library needs to know of a debugger: whether one is attached,
// where its output goes, and how to stop in it.
namespace platform {

// True while a tracer (a debugger) is attached to this process.
bool is_debugger_present();

// Debug output: written to standard error as one piece.
void output_debug_string(const char* text);

// Stops in the attached debugger; without one the trap ends the process.
void debug_break();

}  // namespace platform
