#pragma once

// The process's one crash handler: fatal signals (segmentation fault, bus
// error, illegal instruction, arithmetic fault) are caught on an alternate
// stack, and an exception that nothing catches reaches it through
// std::terminate (reported as SIGABRT). Every registered writer then gets the
// crash, in the order of registration, and the process ends as it would have:
// by the signal's default action, or by abort.
namespace platform {

inline constexpr int crash_frame_capacity = 128;

// What a writer learns of a crash.
struct CrashInfo {
  int signal = 0;
  void* address = nullptr;  // the faulting address, when the signal has one
  void* const* frames = nullptr;  // return addresses, innermost first
  int frame_count = 0;
};

using CrashWriter = void (*)(const CrashInfo& crash);

// Installs the handler once per process; later calls do nothing. Returns
// whether this call installed it.
bool install_crash_handler();

// Adds a writer (at most 8; a writer given twice is kept once). Returns false
// when it could not be added.
bool add_crash_writer(CrashWriter writer);

// Gives the calling thread its own alternate signal stack, so that a stack
// overflow on it still reaches the handler. The installing thread gets one.
void set_up_crash_stack();

// The readable name of a crash signal ("SIGSEGV", ...).
const char* crash_signal_name(int signal);

}  // namespace platform
