#pragma once

#include "corva/Exception.hpp"

namespace corva::io {

// The exception of the object streams, thrown when a state bit meets the
// stream's exception mask.
class Failure : public Exception {
 public:
  explicit Failure(const ErrorInfo& info) : Exception(info) {}
  // An empty message becomes "i/o error".
  explicit Failure(const char* message) : Exception(message && *message ? message : "i/o error") {}
};

}  // namespace corva::io
