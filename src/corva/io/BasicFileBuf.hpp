#pragma once

#include "corva/io/StreamBufEx.hpp"

#include <cwchar>
#include <locale>
#include <string>
#include <vector>

namespace corva {
class AbstractFile;
}

namespace corva::io {

// A buffered stream buffer over a file that it does not own. It is idle, in
// input mode or in output mode, or in error mode after a failed write or
// conversion; the first read enters input mode and the first write output
// mode, and a seek (or closing) returns it to idle. Asking for the position
// while writing is no seek: the buffer stays in output mode, and so does a
// seek to a position whose output is still in the buffer, of a file that can
// tell its position. Characters pass through the code conversion facet of the
// imbued locale.
class BasicFileBuf : public StreamBufEx {
 public:
  BasicFileBuf();
  ~BasicFileBuf() override;
  BasicFileBuf(const BasicFileBuf&) = delete;
  BasicFileBuf& operator=(const BasicFileBuf&) = delete;

  // Sets the file that the buffer reads and writes, and the name it reports.
  void attach(AbstractFile* file, const char* name = nullptr);
  AbstractFile* file() const { return file_; }
  // The buffer has a file and the file is open.
  bool is_open() const;

  // The file's last error; null without a file.
  const ErrorInfo* error_info() const override;
  const char* name() const override { return name_.c_str(); }

  // 4096 rounded up to a whole number of pages: the size of a buffer made
  // without a caller's size.
  static std::size_t buffer_size();

 protected:
  using codecvt_type = std::codecvt<char, char, std::mbstate_t>;

  int_type underflow() override;
  int_type overflow(int_type c = traits_type::eof()) override;
  int_type pbackfail(int_type c = traits_type::eof()) override;
  std::streamsize showmanyc() override;
  pos_type seekoff(off_type offset, std::ios_base::seekdir way,
                   std::ios_base::openmode which = std::ios_base::in | std::ios_base::out) override;
  pos_type seekpos(pos_type position, std::ios_base::openmode which = std::ios_base::in | std::ios_base::out) override;
  // Honoured only while no buffer exists and nothing has been read or
  // written: (p, n > 0) makes p the buffer (not freed here); (0, 0) makes the
  // buffer one character, so that every character goes to the file at once.
  std::streambuf* setbuf(char_type* buffer, std::streamsize size) override;
  int sync() override;
  // Ignored once the buffer is in input, output or error mode.
  void imbue(const std::locale& locale) override;

  void set_name(const char* name) { name_ = name != nullptr ? name : ""; }
  // Writes out pending output; false when that failed.
  bool flush_output();
  // Leaves every mode and empties the get and put areas.
  void reset();

 private:
  static constexpr int putback_size = 8;

  void take_facet(const std::locale& locale);
  void allocate_buffers();
  bool enter_input();
  bool enter_output();
  int_type fill_get_area();
  int_type fill_converted();
  bool write_put_area();
  // Moves the put pointer to the position when its output is still buffered.
  bool seek_in_put_area(off_type position);
  // The end of the buffered output, which a seek back leaves past the pointer.
  char* put_area_end() const { return put_end_ != nullptr && put_end_ > pptr() ? put_end_ : pptr(); }
  bool write_converted(const char* first, const char* last);
  // Leaving output writes out what is pending; false (and error mode) when that fails.
  bool leave_output();
  void leave_input();
  void enter_putback();
  void leave_putback();
  // The bytes of the file that the unread characters and bytes still stand for.
  int buffered_external_length() const;
  // The bytes that the pending output will take in the file, or -1 when that
  // cannot be told before writing it out: appended output lands at the end
  // wherever the position is, and a facet of varying width must convert it first.
  int pending_external_length() const;
  pos_type seek_file(int offset, int whence);
  pos_type position_of(int offset) const;

  AbstractFile* file_ = nullptr;
  std::string name_;

  char* buffer_ = nullptr;
  std::size_t buffer_size_ = 0;
  char* put_end_ = nullptr;  // the buffered output's end after a seek back, else null
  bool owns_buffer_ = false;
  std::vector<char> external_;
  std::size_t external_begin_ = 0;  // unconverted bytes read from the file
  std::size_t external_end_ = 0;

  bool input_ = false;
  bool output_ = false;
  bool error_ = false;
  bool putback_ = false;
  char putback_area_[putback_size] = {};
  char* saved_eback_ = nullptr;
  char* saved_gptr_ = nullptr;
  char* saved_egptr_ = nullptr;

  const codecvt_type* facet_ = nullptr;
  std::mbstate_t state_{};
  int width_ = 1;
  int max_length_ = 1;
  bool constant_width_ = true;
  bool no_conversion_ = true;
};

}  // namespace corva::io
