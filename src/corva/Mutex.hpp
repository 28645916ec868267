#pragma once

#include "platform/CriticalSection.hpp"

namespace corva {

// A recursive lock over one critical section, taken in scope through Mutex::Lock.
class Mutex {
 public:
  class Lock {
   public:
    explicit Lock(platform::CriticalSection& section) : section_(&section) { section_->enter(); }
    explicit Lock(Mutex& mutex) : Lock(mutex.section_) {}
    ~Lock() { section_->leave(); }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

   private:
    platform::CriticalSection* section_;
  };

  Mutex() = default;
  Mutex(const Mutex&) = delete;
  Mutex& operator=(const Mutex&) = delete;

  platform::CriticalSection& section() { return section_; }

 private:
  platform::CriticalSection section_;
};

}  // namespace corva
