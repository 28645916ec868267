#pragma once

#include <string>

#include "corva/Exception.hpp"

namespace corva {

// A missing factory, a factory that gave no memory, or a factory operation that
// a kind of factory does not offer. The message is made on the first what().
class FactoryExc : public Exception {
 public:
  explicit FactoryExc(std::string name, int code = 0) : name_(std::move(name)), code_(code) {}

  const std::string& name() const { return name_; }
  int code() const { return code_; }

 protected:
  void describe(char* buffer) const override;

 private:
  std::string name_;
  int code_;
};

}  // namespace corva
