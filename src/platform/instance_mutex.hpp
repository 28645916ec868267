#pragma once

#include <string>

#include "platform/window_messages.hpp"

// The single-instance mutex of a program and the notice a second instance
// sends the first, over one local socket per user and name: holding the
// socket is holding the mutex, and it receives the notices. Only processes of
// the same user are heard.
namespace platform {

struct InstanceMutexObject;
using InstanceMutex = InstanceMutexObject*;

// As CreateMutexW (initially owned) followed by GetLastError: the mutex, and
// whether another process held it already (then the returned mutex holds
// nothing). Null when no socket can be made.
InstanceMutex create_instance_mutex(const std::wstring& name, bool& already_exists);
void close_instance_mutex(InstanceMutex mutex);

// Sends the registered message's name and parameters to the process holding
// the mutex of that name; its message pump posts the message to its windows.
// True when the holder's pump answered that it took the notice within the
// time; false when it could not be reached or did not answer (it hangs, or
// has not begun to pump messages yet).
bool notify_instance_holder(const std::wstring& mutex_name, const std::wstring& message_name, WPARAM wparam,
                            LPARAM lparam, int answer_milliseconds);

// The next notice that reached a mutex this process holds, answered to its
// sender as taken; false when none waits.
bool receive_instance_notice(std::wstring& message_name, WPARAM& wparam, LPARAM& lparam);

}  // namespace platform
