#pragma once

#include <cstdint>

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
  int code = 0;  // what the signal says of its cause (si_code)
  void* address = nullptr;  // the faulting address, when the signal has one
  void* const* frames = nullptr;  // return addresses, innermost first
  int frame_count = 0;
  const void* context = nullptr;  // the crashed thread's registers, when the signal carried them
};

// The crashed thread's general registers (x86-64); known is false when the
// crash carried none (an uncaught exception).
struct CrashRegisters {
  bool known = false;
  std::uint64_t rax = 0, rbx = 0, rcx = 0, rdx = 0, rsi = 0, rdi = 0;
  std::uint64_t rip = 0, rsp = 0, rbp = 0;
  std::uint64_t flags = 0;
  std::uint16_t cs = 0, ss = 0, fs = 0, gs = 0;
};

using CrashWriter = void (*)(const CrashInfo& crash);

// Installs the handler once per process; later calls do nothing. Returns
// whether this call installed it.
bool install_crash_handler();

// Adds a writer (at most 8; a writer given twice is kept once). Returns false
// when it could not be added.
bool add_crash_writer(CrashWriter writer);

// Takes a writer out again; false when it was not there.
bool remove_crash_writer(CrashWriter writer);

// Gives the calling thread its own alternate signal stack, so that a stack
// overflow on it still reaches the handler. The installing thread gets one.
void set_up_crash_stack();

// The readable name of a crash signal ("SIGSEGV", ...).
const char* crash_signal_name(int signal);

// The exception code that the original platform gives such a crash
// (0xC0000005 for an access violation, 0xC0000094 for an integer division by
// zero, ...); an uncaught exception is 0xE06D7363, as a C++ exception there.
std::uint32_t crash_exception_code(const CrashInfo& crash);

CrashRegisters crash_registers(const CrashInfo& crash);

}  // namespace platform
