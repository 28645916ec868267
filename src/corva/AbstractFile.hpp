#pragma once

namespace corva {

class SystemErrorInfo;

// Open-mode flags of files and file buffers. These are the values that every
// caller passes (they differ from std::ios_base's on this platform).
namespace file_mode {
inline constexpr int in = 1;
inline constexpr int out = 2;
inline constexpr int ate = 4;
inline constexpr int app = 8;
inline constexpr int trunc = 16;
inline constexpr int binary = 32;
}  // namespace file_mode

// A file of the base library: everything that reads or writes the disk goes
// through one. Failures are logged on the "corva.io" channels and answered as
// results; nothing throws.
class AbstractFile {
 public:
  AbstractFile();
  virtual ~AbstractFile() = default;
  AbstractFile(const AbstractFile&) = delete;
  AbstractFile& operator=(const AbstractFile&) = delete;

  virtual bool do_open(const char* name, int mode) = 0;
  virtual bool do_close() = 0;
  virtual int size() = 0;
  virtual bool flush() = 0;
  // The number of bytes delivered.
  virtual int read(void* buffer, int count) = 0;
  // The number of bytes written.
  virtual int write(const void* buffer, int count) = 0;
  // whence 0: from the start, 1: from the current position, 2: from the end.
  // The new position, or -1.
  virtual int seek(int offset, int whence) = 0;
  virtual const SystemErrorInfo& error_info() const = 0;

  // The open mode; 0 while the file is closed.
  int mode() const { return mode_; }
  bool is_binary() const { return (mode_ & file_mode::binary) != 0; }

  // The bytes that the characters from first to last take in the file: in
  // text mode every line feed stands for a carriage return and a line feed.
  int external_length(const char* first, const char* last) const;

  // The system's page size (4096 when it reports none); it sizes the file buffers.
  static int page_size();

 protected:
  int mode_ = 0;
};

}  // namespace corva
