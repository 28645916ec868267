#pragma once

#include "logic/CleanerKind.hpp"
#include "logic/Subject.hpp"

namespace corva::tidewell::logic {

// Whoever collects the level's litter: the seller, a cleaning woman or a
// cleaning robot. Where it walks and what it picks up is the interface's.
class Cleaner : public Subject {
 public:
  // Only the three kinds of cleaner can be made.
  ~Cleaner() override = 0;

  CleanerKind kind() const { return kind_; }

 protected:
  explicit Cleaner(CleanerKind kind) : kind_(kind) {}

 private:
  CleanerKind kind_;
};

}  // namespace corva::tidewell::logic
