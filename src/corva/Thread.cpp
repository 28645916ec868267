/*
 * Keeps one platform thread handle and its id, and clears both together once the handle is gone.
 * create() first waits for and closes a handle still held, then starts the new thread. join()
 * waits as well, while close() and the destructor only give the handle up.
 */
#include "corva/Thread.hpp"

#include "corva/Exception.hpp"

namespace corva {

namespace {

const char thread_source[] = "..\\src\\corva\\Thread";

// Waits without limit and closes; false when either step fails.
bool wait_and_close(platform::ThreadHandle handle) {
  // The handle is closed only after a successful wait, so a failed wait leaves it open.
  return platform::wait_for_thread(handle, platform::INFINITE) == platform::WaitResult::signaled &&
         platform::close_thread_handle(handle);
}

}  // namespace

Thread::~Thread() { close(); }

platform::ThreadHandle Thread::create(void* /*security_attributes: no meaning on this platform*/,
                                      unsigned stack_size, Routine routine, void* argument, int flags) {
  if (handle_ != nullptr) {
    // This blocks until the previous routine returns; on failure the raise leaves handle_ and id_
    // as they were.
    if (!wait_and_close(handle_)) raise_system_exception({thread_source, 65, "corva::Thread::create"});
    handle_ = nullptr;
    id_ = 0;
  }
  handle_ = platform::begin_thread(stack_size, routine, argument, flags & platform::CREATE_SUSPENDED, &id_);
  if (handle_ == nullptr) raise_system_exception({thread_source, 83, "corva::Thread::create"});
  return handle_;
}

bool Thread::set_priority(int priority) {
  const bool done = platform::set_thread_priority(handle_, priority);
  if (!done) raise_system_exception({thread_source, 118, "corva::Thread::set_priority"});
  return done;
}

bool Thread::join() {
  if (!wait_and_close(handle_)) return false;
  handle_ = nullptr;
  id_ = 0;
  return true;
}

void Thread::close() {
  if (handle_ != nullptr) platform::close_thread_handle(handle_);
  handle_ = nullptr;
  id_ = 0;
}

}  // namespace corva
