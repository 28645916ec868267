#pragma once

#include "corva/AbstractFile.hpp"
#include "platform/file_handle.hpp"

#include <memory>

namespace corva {

// A file on the disk, opened by name or attached to a handle. Without the
// binary flag the file is in text mode for reading: the carriage return of
// every carriage return and line feed pair is dropped and a Ctrl-Z ends the
// data. Writing never translates line ends, in text mode neither: the log and
// every other writer put down exactly the bytes they give.
class File : public AbstractFile {
 public:
  File();
  ~File() override;

  // Opens (see do_open); on success the file takes the mode.
  bool open(const char* name, int mode);
  // False when the file is closed or closing fails; the mode becomes 0 otherwise.
  bool close();
  // Takes over an open handle without owning it; refused while the file is
  // open or for the invalid handle.
  bool attach(platform::FileHandle handle, int mode);

  // Opens by the mode without ate and binary: in (1), out (2), out + app (10),
  // out + trunc (18), in + out (3) and in + out + trunc (19); other modes and an
  // open file are refused. With ate the position moves to the end. Failures
  // are logged on "corva.io": a warning at verbosity 1 for modes with in,
  // else an error.
  bool do_open(const char* name, int mode) override;
  bool do_close() override;
  // The size, 0 when it cannot be had.
  int size() override;
  bool flush() override;
  int read(void* buffer, int count) override;
  int write(const void* buffer, int count) override;
  // From the start a negative offset fails; from the end only offsets down to
  // the start (-offset at most the size) are taken. Moving past the end is
  // allowed. Asking for the position (0 from the current one) of a file opened
  // here needs no system call.
  int seek(int offset, int whence) override;
  const SystemErrorInfo& error_info() const override;

  platform::FileHandle handle() const { return handle_; }

 private:
  // Records the calling thread's last error and logs the failure on the error channel.
  void report_failure(const char* what);
  int translate_text_read(char* bytes, int count);
  // Moves the handle's position and remembers where it ended (-1 on failure).
  std::int64_t move_position(std::int64_t distance, int origin);
  void advance_position(std::uint32_t bytes);

  platform::FileHandle handle_ = platform::invalid_file_handle;
  bool owns_handle_ = false;
  // The handle's position, kept so that position queries (two per object an
  // object stream saves or loads) need no system call; -1 when unknown, then
  // the system is asked. An attached handle is the caller's, who may move it.
  std::int64_t position_ = -1;
  std::unique_ptr<SystemErrorInfo> error_info_;
};

// The three file helpers; none of them throws.
bool delete_file(const char* path);
// Creates every missing folder of to first; fails when to exists.
bool move_file(const char* from, const char* to);
// True for files and folders alike.
bool file_exists(const char* path);

}  // namespace corva
