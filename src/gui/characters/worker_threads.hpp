#pragma once

#include <functional>
#include <string>

#include "corva/Thread.hpp"

namespace corva {
class LogChannel;
}

// What the background job managers share: the switch between worker threads
// and inline jobs, the start of a worker, and a job that may fail.
namespace corva::tidewell::gui {

// Whether jobs run on worker threads ("debug/@threads_enabled"); when not,
// they run inside the start call, which keeps a session deterministic.
bool threads_enabled();

// Starts routine(argument) on the thread object with a 1 MB stack, below the
// game thread's priority. Raises SystemException when no thread starts; a
// priority that cannot be set is only logged, since the job runs correctly
// without it.
void start_worker(Thread& thread, Thread::Routine routine, void* argument);

// Waits until every worker started by start_worker has returned, at most
// timeout_ms; answers whether none runs. A manager's worker returns only once
// it has published every job handed to it, so after this the next update
// takes the same results as with threads off: the screen tests run with
// threads on through it and stay deterministic.
bool wait_for_workers(int timeout_ms);

// Runs the job. What it raises is written to the channel after the label and
// goes no further: a worker's exception would end the process, and an inline
// one would leave its manager waiting for a job that never finishes.
// Answers whether the job ran to its end.
bool run_guarded(const std::function<void()>& job, LogChannel& channel, const std::string& label);

}  // namespace corva::tidewell::gui
