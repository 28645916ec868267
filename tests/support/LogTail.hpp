#pragma once

#include <cstddef>
#include <string>

namespace test_support {

// The records written to the process's log file from construction on.
class LogTail {
 public:
  LogTail();
  std::string text() const;

 private:
  std::size_t start_;
};

}  // namespace test_support
