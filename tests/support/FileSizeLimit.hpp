#pragma once

#include <sys/resource.h>

#include <csignal>

namespace test_support {

// Files may grow no further than `limit` bytes while it lives, so that a save
// fails half-way as on a full disk: a write past the limit fails with EFBIG
// instead of ending the process. The previous limit and signal handler come
// back when it ends, whatever the test did meanwhile.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t limit) : previous_handler_(std::signal(SIGXFSZ, SIG_IGN)) {
    ::getrlimit(RLIMIT_FSIZE, &previous_);
    rlimit lowered = previous_;
    lowered.rlim_cur = limit;
    ::setrlimit(RLIMIT_FSIZE, &lowered);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &previous_);
    std::signal(SIGXFSZ, previous_handler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit previous_{};
  void (*previous_handler_)(int);
};

}  // namespace test_support
