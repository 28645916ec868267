#pragma once

#include <mutex>

namespace platform {

// A critical section: a lock that the owning thread may enter again.
class CriticalSection {
 public:
  void enter() { mutex_.lock(); }
  bool try_enter() { return mutex_.try_lock(); }
  void leave() { mutex_.unlock(); }

 private:
  std::recursive_mutex mutex_;
};

}  // namespace platform
