#include "platform/crash_handler.hpp"

#include "platform/call_stack.hpp"

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <exception>
#include <pthread.h>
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
void write_crash(int signal, void* address) {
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
  crash.address = address;
  crash.frames = frames;
  crash.frame_count = capture_call_stack(frames, crash_frame_capacity);
  for (auto& slot : writers) {
    if (CrashWriter writer = slot.load()) writer(crash);
  }
}

void on_crash_signal(int signal, siginfo_t* info, void*) {
  write_crash(signal, info != nullptr ? info->si_addr : nullptr);
  end_with_default_action(signal);
}

// An exception that nothing caught ends here, as it reaches the system's
// unhandled-exception handling elsewhere.
[[noreturn]] void on_terminate() {
  write_crash(SIGABRT, nullptr);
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
    CrashWriter expected = nullptr;
    if (slot.load() == writer) return true;
    if (slot.compare_exchange_strong(expected, writer) || expected == writer) return true;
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

}  // namespace platform
