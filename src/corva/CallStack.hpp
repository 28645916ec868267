#pragma once

#include <memory>
#include <ostream>

namespace corva {

// Writes a thread's call stack: the frames of a crash when a context was set,
// else those of the calling thread. Symbols are looked up on a worker thread,
// which is given 5000 ms; a lookup that hangs (on a lock the crash left held)
// leaves a timeout line instead.
class CallStack {
 public:
  static constexpr int max_frames = 512;
  static constexpr int timeout_ms = 5000;

  CallStack();
  ~CallStack();
  CallStack(const CallStack&) = delete;
  CallStack& operator=(const CallStack&) = delete;

  // The frames to write (return addresses, innermost first), as a crash gave them.
  void set_context(void* const* frames, int count);

  // "\nCallStack:\n\n", a line per frame ("name();", or "0x" and the address
  // in upper-case hexadecimal when no symbol is known) and "\n".
  std::ostream& write(std::ostream& out);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva
