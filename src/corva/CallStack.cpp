/*
 * Turns return addresses into a printed call stack without letting a stuck symbol lookup block the
 * caller for good. The writer gathers the frames, hands them to a detached worker and waits on a
 * condition variable; both hold the shared Lookup, so it lives until the later of them lets go.
 */
#include "corva/CallStack.hpp"

#include "platform/call_stack.hpp"

#include <chrono>
#include <cstdint>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace corva {

namespace {

// The lookup's result, shared with a worker that may outlive the wait.
struct Lookup {
  std::mutex mutex;
  std::condition_variable done_signal;
  bool done = false;
  // Filled before the worker starts and not changed afterwards, so it is read without the mutex.
  std::vector<void*> frames;
  std::string text;
};

std::string frame_line(void* address) {
  if (const std::string name = platform::symbol_name(address); !name.empty()) return name + "();\n";
  char text[32];
  // At least eight digits: address 0x1a2b gives "0x00001A2B".
  std::snprintf(text, sizeof text, "0x%08llX", static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(address)));
  return std::string(text) + "();\n";
}

void look_up(const std::shared_ptr<Lookup>& lookup) {
  // Built outside the lock: a timed-out wait must take the mutex again before it returns, and
  // would hang if a stuck lookup held it.
  std::string text;
  for (void* address : lookup->frames) {
    if (address != nullptr) text += frame_line(address);
  }
  std::lock_guard<std::mutex> lock(lookup->mutex);
  lookup->text = std::move(text);
  lookup->done = true;
  lookup->done_signal.notify_all();
}

}  // namespace

struct CallStack::Impl {
  std::vector<void*> context;
  bool has_context = false;
};

CallStack::CallStack() : impl_(std::make_unique<Impl>()) {}

CallStack::~CallStack() = default;

void CallStack::set_context(void* const* frames, int count) {
  // A count of zero or less leaves an empty context that still counts as set, so write() then
  // lists no frames.
  impl_->context.assign(frames, frames + (count > 0 ? count : 0));
  impl_->has_context = true;
}

std::ostream& CallStack::write(std::ostream& out) {
  auto lookup = std::make_shared<Lookup>();
  if (impl_->has_context) {
    lookup->frames = impl_->context;
  } else {
    lookup->frames.resize(max_frames);
    // The first resize makes room for the capture, this one cuts to the number captured.
    lookup->frames.resize(static_cast<std::size_t>(platform::capture_call_stack(lookup->frames.data(), max_frames)));
  }
  if (lookup->frames.size() > static_cast<std::size_t>(max_frames)) lookup->frames.resize(max_frames);
  std::thread(look_up, lookup).detach();
  std::unique_lock<std::mutex> lock(lookup->mutex);
  if (!lookup->done_signal.wait_for(lock, std::chrono::milliseconds(timeout_ms), [&] { return lookup->done; })) {
    // The worker cannot be stopped safely; it is left to finish on its own.
    out << "\n" << "CallStack - log timeout error ( " << timeout_ms << " ms )" << std::endl;
    return out;
  }
  out << "\n" << "CallStack:" << std::endl << std::endl << lookup->text << "\n" << std::flush;
  return out;
}

}  // namespace corva
