/*
 * Binds a stream buffer to a file held as its own member and, on closing, writes out pending
 * output before the file goes.
 */
#include "corva/io/FileBuf.hpp"

namespace corva::io {

FileBuf::FileBuf() { attach(&file_); }

FileBuf::FileBuf(const char* path, int mode) : FileBuf() { open(path, mode); }

FileBuf::FileBuf(platform::FileHandle handle, int mode) : FileBuf() { file_.attach(handle, mode); }

// Closed here because file_ no longer exists when the base destructor runs.
FileBuf::~FileBuf() { close(); }

FileBuf* FileBuf::open(const char* path, int mode) {
  if (!is_open()) set_name(path);  // a refused second open keeps the first name
  return file_.open(path, mode) ? this : nullptr;
}

FileBuf* FileBuf::close() {
  // The result is kept so that the file is closed even after a failed write.
  const bool written = flush_output();
  const bool closed = file_.close();
  reset();
  return written && closed ? this : nullptr;
}

}  // namespace corva::io
