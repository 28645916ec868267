#pragma once

#include "platform/thread.hpp"

namespace corva {

// A thread started through the runtime's thread start; the object can start a
// new thread once the previous one has ended. Used by the thread that owns it.
class Thread {
 public:
  using Routine = platform::ThreadRoutine;

  Thread() = default;
  // Closes the handle without waiting; the thread runs on.
  ~Thread();
  Thread(const Thread&) = delete;
  Thread& operator=(const Thread&) = delete;

  // Waits for and releases a thread the object still holds, then starts
  // routine(argument). Of the flags only CREATE_SUSPENDED counts. Raises
  // SystemException when the previous thread cannot be released or the new
  // one does not start.
  platform::ThreadHandle create(void* security_attributes, unsigned stack_size, Routine routine, void* argument,
                                int flags);

  // Takes a THREAD_PRIORITY value; raises SystemException on failure.
  bool set_priority(int priority);

  // Waits for the thread to end and releases it; false (handle kept) when the
  // wait or the release fails.
  bool join();

  // Releases the handle; the thread runs on.
  void close();

  platform::ThreadHandle handle() const { return handle_; }
  unsigned id() const { return id_; }

 private:
  platform::ThreadHandle handle_ = nullptr;
  unsigned id_ = 0;
};

}  // namespace corva
