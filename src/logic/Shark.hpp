#pragma once

#include <memory>

#include "logic/Subject.hpp"

namespace corva::tidewell::logic {

// The shark that a shark bonus brings into the level. It counts the player's
// hits up to its maximum, after which the bonus sends it diving.
class Shark : public Subject, public std::enable_shared_from_this<Shark> {
 public:
  explicit Shark(int max_hits);
  ~Shark() override;

  // One more hit, never more than the maximum.
  void add_hit();
  int hits() const;
  int max_hits() const;

  // Set by the interface once the dive has been played.
  void set_dived();
  bool has_dived() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::tidewell::logic
