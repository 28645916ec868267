#include "platform/crash_handler.hpp"

#include "platform/call_stack.hpp"

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <exception>
#include <pthread.h>
#include <ucontext.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr int crash_signals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE};
constexpr int writer_capacity = 8;

std::atomic<CrashWriter> writers[writer_capacity];
std::atomic<bool> installed{false};
// Set by the first crash; its thread writes it, another crash meanwhile waits.
std::atomic<bool> crashing{false};
std::atomic<pthread_t> crashing_thread{};

void end_with_default_action(int signal) {
  ::signal(signal, SIG_DFL);
  // The handler runs with its signal blocked; let the raised one through.
  sigset_t unblocked;
  sigemptyset(&unblocked);
  sigaddset(&unblocked, signal);
  ::pthread_sigmask(SIG_UNBLOCK, &unblocked, nullptr);
  ::raise(signal);
  std::_Exit(128 + signal);
}

// Runs every writer for the first crash of the process.
void write_crash(int signal, const siginfo_t* info, const void* context) {
  if (crashing.exchange(true)) {
    // A crash inside a writer ends the process at once; a crash of another
    // thread waits until the first one has been written.
    if (pthread_equal(crashing_thread.load(), pthread_self())) end_with_default_action(signal);
    for (;;) ::pause();
  }
  crashing_thread.store(pthread_self());
  void* frames[crash_frame_capacity];
  CrashInfo crash;
  crash.signal = signal;
  crash.code = info != nullptr ? info->si_code : 0;
  crash.address = info != nullptr ? info->si_addr : nullptr;
  crash.context = context;
  crash.frames = frames;
  crash.frame_count = capture_call_stack(frames, crash_frame_capacity);
  for (auto& slot : writers) {
    if (CrashWriter writer = slot.load()) writer(crash);
  }
}

void on_crash_signal(int signal, siginfo_t* info, void* context) {
  write_crash(signal, info, context);
  end_with_default_action(signal);
}

// An exception that nothing caught ends here, as it reaches the system's
// unhandled-exception handling elsewhere.
[[noreturn]] void on_terminate() {
  write_crash(SIGABRT, nullptr, nullptr);
  std::abort();
}

}  // namespace

void set_up_crash_stack() {
  stack_t current{};
  if (::sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE) == 0) return;
  // The stack stays for the life of the thread that uses it.
  static thread_local char* memory = nullptr;
  if (memory == nullptr) memory = new char[1 << 16];
  stack_t stack{};
  stack.ss_sp = memory;
  stack.ss_size = 1 << 16;
  ::sigaltstack(&stack, nullptr);
}

bool install_crash_handler() {
  if (installed.exchange(true)) return false;
  // The unwinder is loaded on first use; do that now, not in a crash.
  void* warm_up[1];
  capture_call_stack(warm_up, 1);
  set_up_crash_stack();
  struct sigaction action{};
  action.sa_sigaction = on_crash_signal;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  for (int signal : crash_signals) ::sigaction(signal, &action, nullptr);
  std::set_terminate(on_terminate);
  return true;
}

bool add_crash_writer(CrashWriter writer) {
  if (writer == nullptr) return false;
  for (auto& slot : writers) {
    if (slot.load() == writer) return true;
  }
  // A removed writer leaves a free slot between others.
  for (auto& slot : writers) {
    CrashWriter expected = nullptr;
    if (slot.compare_exchange_strong(expected, writer) || expected == writer) return true;
  }
  return false;
}

bool remove_crash_writer(CrashWriter writer) {
  for (auto& slot : writers) {
    CrashWriter expected = writer;
    if (writer != nullptr && slot.compare_exchange_strong(expected, nullptr)) return true;
  }
  return false;
}

const char* crash_signal_name(int signal) {
  switch (signal) {
    case SIGSEGV: return "SIGSEGV";
    case SIGBUS: return "SIGBUS";
    case SIGILL: return "SIGILL";
    case SIGFPE: return "SIGFPE";
    case SIGABRT: return "SIGABRT";
    default: return "unknown signal";
  }
}

std::uint32_t crash_exception_code(const CrashInfo& crash) {
  switch (crash.signal) {
    case SIGSEGV: return 0xC0000005;  // Access Violation
    case SIGBUS: return crash.code == BUS_ADRALN ? 0x80000002 : 0xC0000006;  // Data Type Misalignment, In Page Error
    case SIGILL:
      return crash.code == ILL_PRVOPC || crash.code == ILL_PRVREG ? 0xC0000096 : 0xC000001D;  // Privileged, Illegal Instruction
    case SIGFPE:
      switch (crash.code) {
        case FPE_INTDIV: return 0xC0000094;
        case FPE_INTOVF: return 0xC0000095;
        case FPE_FLTDIV: return 0xC000008E;
        case FPE_FLTOVF: return 0xC0000091;
        case FPE_FLTUND: return 0xC0000093;
        case FPE_FLTRES: return 0xC000008F;
        case FPE_FLTSUB: return 0xC000008C;
        default: return 0xC0000090;  // Float Invalid Operation
      }
    case SIGABRT: return 0xE06D7363;
    default: return 0xFFFFFFFF;  // no exception of the original platform
  }
}

CrashRegisters crash_registers(const CrashInfo& crash) {
  CrashRegisters registers;
  if (crash.context == nullptr) return registers;
  const greg_t* general = static_cast<const ucontext_t*>(crash.context)->uc_mcontext.gregs;
  const auto value = [general](int index) { return static_cast<std::uint64_t>(general[index]); };
  registers.known = true;
  registers.rax = value(REG_RAX);
  registers.rbx = value(REG_RBX);
  registers.rcx = value(REG_RCX);
  registers.rdx = value(REG_RDX);
  registers.rsi = value(REG_RSI);
  registers.rdi = value(REG_RDI);
  registers.rip = value(REG_RIP);
  registers.rsp = value(REG_RSP);
  registers.rbp = value(REG_RBP);
  registers.flags = value(REG_EFL);
  // One word holds cs, gs, fs and ss, 16 bits each from the lowest.
  const std::uint64_t segments = value(REG_CSGSFS);
  registers.cs = static_cast<std::uint16_t>(segments);
  registers.gs = static_cast<std::uint16_t>(segments >> 16);
  registers.fs = static_cast<std::uint16_t>(segments >> 32);
  registers.ss = static_cast<std::uint16_t>(segments >> 48);
  return registers;
}

}  // namespace platform
