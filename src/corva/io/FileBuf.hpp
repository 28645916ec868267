#pragma once

#include "corva/File.hpp"
#include "corva/io/BasicFileBuf.hpp"

namespace corva::io {

// A file stream buffer that owns its file. Modes are the file_mode flags of
// corva/AbstractFile.hpp. Failures never throw: operations answer null, -1 or
// end-of-file, and error_info() tells the file's last system error.
class FileBuf : public BasicFileBuf {
 public:
  // A closed buffer without a name.
  FileBuf();
  // Opens the path; the path is the buffer's name whether or not that succeeded.
  FileBuf(const char* path, int mode);
  // Attaches an open handle, which closing leaves open; no name.
  FileBuf(platform::FileHandle handle, int mode);
  ~FileBuf() override;

  // The buffer, or null when the file cannot be opened.
  FileBuf* open(const char* path, int mode);
  // Writes out pending output and closes the file; the buffer, or null when
  // either step failed. The buffer leaves every mode in any case.
  FileBuf* close();

 private:
  File file_;
};

}  // namespace corva::io
