/*
 * Enters a platform critical section when a Lock is built and leaves it when that Lock is
 * destroyed, on early returns and exceptions too. A Lock holds a reference, so its CriticalLock
 * must outlive it.
 */
#pragma once

#include "platform/CriticalSection.hpp"

namespace Kite {

// One critical section (recursive), taken in scope through CriticalLock::Lock.
class CriticalLock {
 public:
  class Lock {
   public:
    explicit Lock(CriticalLock& lock) : section_(lock.section_) { section_.enter(); }
    ~Lock() { section_.leave(); }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

   private:
    platform::CriticalSection& section_;
  };

  CriticalLock() = default;
  CriticalLock(const CriticalLock&) = delete;
  CriticalLock& operator=(const CriticalLock&) = delete;

 private:
  platform::CriticalSection section_;
};

}  // namespace Kite
