#pragma once

#include <cstddef>
#include <cstdint>

// Threads as the system's design uses them: a handle that can be waited on,
// resumed when the thread was created suspended, and closed while the thread
// runs on. Failures return false or null and leave the reason in errno.
namespace platform {

struct ThreadObject;
using ThreadHandle = ThreadObject*;
using ThreadRoutine = unsigned (*)(void* argument);

inline constexpr int CREATE_SUSPENDED = 4;

inline constexpr int THREAD_PRIORITY_IDLE = -15;
inline constexpr int THREAD_PRIORITY_LOWEST = -2;
inline constexpr int THREAD_PRIORITY_BELOW_NORMAL = -1;
inline constexpr int THREAD_PRIORITY_NORMAL = 0;
inline constexpr int THREAD_PRIORITY_ABOVE_NORMAL = 1;
inline constexpr int THREAD_PRIORITY_HIGHEST = 2;
inline constexpr int THREAD_PRIORITY_TIME_CRITICAL = 15;

inline constexpr std::uint32_t INFINITE = 0xFFFFFFFF;

enum class WaitResult { signaled, timeout, failed };

// Starts routine(argument) on a new thread with the given stack size (0: the
// default); with CREATE_SUSPENDED in flags it waits at its start until
// resume_thread. Stores the thread's id in *id when id is not null.
ThreadHandle begin_thread(std::size_t stack_size, ThreadRoutine routine, void* argument, int flags, unsigned* id);

// For tests: the next count calls of begin_thread fail with EAGAIN, as when
// the system has no room for another thread.
void fail_next_thread_starts(unsigned count);

// Lets a thread created suspended run.
bool resume_thread(ThreadHandle thread);

// Waits until the thread has ended, at most timeout_ms milliseconds (INFINITE:
// no limit).
WaitResult wait_for_thread(ThreadHandle thread, std::uint32_t timeout_ms);

// Releases the handle; a thread still running runs on by itself.
bool close_thread_handle(ThreadHandle thread);

// Takes one of the THREAD_PRIORITY values. The scheduler honours it as far as
// the process may change its threads' priority; an unknown value fails.
bool set_thread_priority(ThreadHandle thread, int priority);

// Restricts the thread to the processors of the mask (bit n: processor n).
bool set_thread_affinity(ThreadHandle thread, std::uint32_t mask);

unsigned current_thread_id();

// As SetThreadPriority on the calling thread.
bool set_current_thread_priority(int priority);
// As GetThreadPriority on the calling thread: the priority it last asked for.
int current_thread_priority();

// As Sleep: the calling thread waits so many milliseconds of real time.
void sleep_ms(std::uint32_t milliseconds);

}  // namespace platform
