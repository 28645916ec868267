#pragma once

#include <memory>

#include "logic/Cleaner.hpp"

namespace corva::tidewell::logic {

// The player's seller, who fetches items from buildings and hands them to
// customers; on levels without other staff it cleans as well.
class Seller : public Cleaner {
 public:
  Seller();
  ~Seller() override;

  // Set by the interface while a timed seller action of its own runs; the
  // logic neither sets nor reads it.
  bool is_held() const;
  void set_held(bool held);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::tidewell::logic
