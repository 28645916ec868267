#include "corva/crash_dump.hpp"

#include "corva/CallStack.hpp"
#include "corva/File.hpp"
#include "corva/LogFileBuf.hpp"
#include "corva/LogLevels.hpp"
#include "corva/LogStream.hpp"
#include "corva/log_file.hpp"
#include "platform/crash_handler.hpp"
#include "platform/thread.hpp"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <thread>

namespace corva {

namespace {

constexpr auto lock_wait = std::chrono::milliseconds(CallStack::timeout_ms);

std::string& crash_dump_suffix() {
  static auto* suffix = new std::string;
  return *suffix;
}

// A crash may leave a lock held by another thread: wait a while, not forever.
bool enter_within(platform::CriticalSection& section) {
  const auto deadline = std::chrono::steady_clock::now() + lock_wait;
  while (!section.try_enter()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

// The call stack goes into the log as a record without a prefix. The log
// mutex is left before the stream's lock is taken, as every record does: a
// flush holds the stream's lock and may take the log mutex.
void write_to_log(const std::string& text) {
  platform::CriticalSection& mutex = log_mutex().section();
  if (!enter_within(mutex)) return;
  LogStream* stream = default_log_stream();
  mutex.leave();
  platform::CriticalSection& section = stream->buffer()->section();
  if (!enter_within(section)) return;
  stream->buffer()->begin_record(nullptr, log_info, 0);
  *stream << text << std::flush;
  section.leave();
}

std::string crash_text(const platform::CrashInfo& crash, const std::string& call_stack) {
  char heading[160];
  std::snprintf(heading, sizeof heading, "Crash: %s (signal %d) at address 0x%016llX in thread %ld\n",
                platform::crash_signal_name(crash.signal), crash.signal,
                static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(crash.address)),
                static_cast<long>(platform::current_thread_id()));
  return heading + call_stack;
}

bool install_crash_filter() {
  static std::atomic<int> installations{0};
  if (installations++ > 0) return false;
  platform::install_crash_handler();
  return platform::add_crash_writer(crash_filter);
}

// Installed before the program's entry function runs.
[[maybe_unused]] const bool crash_filter_installed = install_crash_filter();

}  // namespace

void set_crash_dump_suffix(const std::string& suffix) { crash_dump_suffix() = suffix; }

std::string crash_dump_file_name() {
  const std::string base = executable_base_name();
  return (base.empty() ? "minidump" : base) + crash_dump_suffix() + ".dmp";
}

bool write_minidump(const platform::CrashInfo& crash) { return write_minidump_file(crash_dump_file_name().c_str(), crash); }

bool write_minidump_file(const char* file_name, const platform::CrashInfo& crash) {
  CallStack stack;
  stack.set_context(crash.frames, crash.frame_count);
  std::ostringstream call_stack;
  stack.write(call_stack);
  // The file first: it needs no lock that the crash may have left held.
  File file;
  bool written = false;
  if (open_with_fallbacks(file, file_name, file_mode::out)) {
    const std::string text = crash_text(crash, call_stack.str());
    written = file.write(text.data(), static_cast<int>(text.size())) == static_cast<int>(text.size());
    file.close();
  }
  write_to_log(call_stack.str());
  return written;
}

void crash_filter(const platform::CrashInfo& crash) { write_minidump(crash); }

}  // namespace corva
