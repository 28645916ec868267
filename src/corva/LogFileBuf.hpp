#pragma once

#include "corva/File.hpp"
#include "platform/CriticalSection.hpp"

#include <memory>
#include <streambuf>
#include <string>

namespace corva {

// The stream buffer of a log: composes each record's text with its prefix
// ("[" + channel + "] " and "error: " or "warning: "), indents continuation
// lines under the prefix, mirrors errors and warnings to an attached debugger
// and writes the result to its file, which it opens at the first write-out.
// Everything runs under the buffer's critical section, held by the record.
class LogFileBuf : public std::streambuf {
 public:
  static constexpr std::size_t block_size = 4096;

  LogFileBuf();
  ~LogFileBuf() override;
  LogFileBuf(const LogFileBuf&) = delete;
  LogFileBuf& operator=(const LogFileBuf&) = delete;

  // Stores the file name (null or empty clears it) and the open mode; the mode
  // is 0 without a name.
  void set_file(const char* name, int mode);
  // A record begins: writes out what an earlier record of another label or
  // severity left and prepares the new prefix.
  void begin_record(const char* label, int severity, int verbosity);

  platform::CriticalSection& section() { return section_; }
  // The file's full path once opened; the stored name before; empty after a
  // failed open or without a name.
  const std::string& file_name() const { return file_name_; }
  bool is_open() const { return file_.mode() != 0; }

 protected:
  int_type overflow(int_type c) override;
  int sync() override;

 private:
  // Writes the put area out (with c appended when it is a character).
  bool write_out(int_type c);
  void open_file();
  void compose_output(const char* text, std::size_t length);
  void reset_put_area();

  platform::CriticalSection section_;
  bool debugger_;
  File file_;
  int mode_ = 0;
  std::string file_name_;
  std::unique_ptr<char[]> block_;
  std::string label_;
  bool has_label_ = false;
  int severity_ = 2;
  int verbosity_ = 0;
  std::string prefix_;
  bool prefix_pending_ = true;
  bool at_line_start_ = false;
  std::string output_;
};

}  // namespace corva
