/*
 * Buffers reads and writes of an attached file behind the standard streambuf interface, converting
 * characters with the locale's codecvt facet where it asks for that. One character buffer serves
 * as get area or put area, so the object is in input, output or error mode, or in none.
 * underflow() and overflow() enter a mode when first needed, and a seek that moves the file leaves
 * it, which is how a stream turns from reading to writing. The file runs ahead of the reader and
 * behind the writer by the buffered amount, which the seek methods correct for.
 */
#include "corva/io/BasicFileBuf.hpp"

#include "corva/AbstractFile.hpp"
#include "corva/Exception.hpp"

#include <algorithm>
#include <cstring>

namespace corva::io {
namespace {

constexpr int from_start = 0;
constexpr int from_current = 1;
constexpr int from_end = 2;

bool is_eof(std::streambuf::int_type c) { return std::streambuf::traits_type::eq_int_type(c, std::streambuf::traits_type::eof()); }

}  // namespace

BasicFileBuf::BasicFileBuf() { take_facet(getloc()); }

BasicFileBuf::~BasicFileBuf() {
  if (owns_buffer_) delete[] buffer_;
}

void BasicFileBuf::attach(AbstractFile* file, const char* name) {
  file_ = file;
  set_name(name);
}

bool BasicFileBuf::is_open() const { return file_ != nullptr && file_->mode() != 0; }

const ErrorInfo* BasicFileBuf::error_info() const { return file_ != nullptr ? &file_->error_info() : nullptr; }

std::size_t BasicFileBuf::buffer_size() {
  const std::size_t page = static_cast<std::size_t>(AbstractFile::page_size());
  // Rounds 4096 up to whole pages: a page of 4096 gives 8191 / 4096 * 4096 = 4096, a page of 16384
  // gives 16384.
  return (4096 + page - 1) / page * page;
}

void BasicFileBuf::take_facet(const std::locale& locale) {
  facet_ = &std::use_facet<codecvt_type>(locale);
  const int encoding = facet_->encoding();
  constant_width_ = encoding > 0;
  width_ = std::max(encoding, 1);
  max_length_ = facet_->max_length();
  no_conversion_ = facet_->always_noconv();
  external_.clear();  // sized anew for this facet when first needed
}

void BasicFileBuf::imbue(const std::locale& locale) {
  if (input_ || output_ || error_) return;
  take_facet(locale);
}

std::streambuf* BasicFileBuf::setbuf(char_type* buffer, std::streamsize size) {
  if (input_ || output_ || error_ || buffer_ != nullptr) return nullptr;
  if (buffer != nullptr && size > 0) {
    buffer_ = buffer;
    buffer_size_ = static_cast<std::size_t>(size);
    owns_buffer_ = false;
    return this;
  }
  if (buffer == nullptr && size == 0) {
    // With a single character of buffer the put area is empty, so each character written goes
    // straight through overflow() to the file.
    buffer_ = new char[1];
    buffer_size_ = 1;
    owns_buffer_ = true;
    return this;
  }
  return nullptr;
}

void BasicFileBuf::allocate_buffers() {
  if (buffer_ == nullptr) {
    buffer_size_ = buffer_size();
    buffer_ = new char[buffer_size_];
    owns_buffer_ = true;
  }
  // Room for a full character buffer at the facet's longest encoding: 4096 characters of up to 4
  // bytes need 16384 bytes.
  if (!no_conversion_ && external_.empty())
    external_.resize(std::max(buffer_size_ * static_cast<std::size_t>(std::max(max_length_, 1)),
                              static_cast<std::size_t>(width_)));
}

// Input.

bool BasicFileBuf::enter_input() {
  if (input_) return true;
  if (!is_open() || (file_->mode() & file_mode::in) == 0 || output_ || error_) return false;
  allocate_buffers();
  input_ = true;
  setg(buffer_, buffer_, buffer_);
  return true;
}

BasicFileBuf::int_type BasicFileBuf::underflow() {
  if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
  if (!enter_input()) return traits_type::eof();
  // The put-back characters are used up. The saved get area returns and may still hold unread
  // characters, so the file is read only when that is empty too.
  if (putback_) {
    leave_putback();
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
  }
  return fill_get_area();
}

BasicFileBuf::int_type BasicFileBuf::fill_get_area() {
  if (!no_conversion_) return fill_converted();
  const int read = file_->read(buffer_, static_cast<int>(buffer_size_));
  // A read of 0 or less leaves an empty get area, so end of file and a read error both answer eof,
  // and input mode stays on.
  setg(buffer_, buffer_, buffer_ + std::max(read, 0));
  return read > 0 ? traits_type::to_int_type(*gptr()) : traits_type::eof();
}

BasicFileBuf::int_type BasicFileBuf::fill_converted() {
  for (;;) {
    char* external = external_.data();
    // Bytes the facet has not taken, such as the first half of a split character, move to the
    // front, and new bytes are read in behind them.
    std::memmove(external, external + external_begin_, external_end_ - external_begin_);
    external_end_ -= external_begin_;
    external_begin_ = 0;
    const int read = file_->read(external + external_end_, static_cast<int>(external_.size() - external_end_));
    if (read <= 0) return traits_type::eof();
    external_end_ += static_cast<std::size_t>(read);

    const char* from_next = external;
    char* to_next = buffer_;
    const auto result = facet_->in(state_, external, external + external_end_, from_next, buffer_,
                                   buffer_ + buffer_size_, to_next);
    if (result == std::codecvt_base::noconv) {
      to_next = std::copy_n(external, std::min(external_end_, buffer_size_), buffer_);
      from_next = external + (to_next - buffer_);
    }
    external_begin_ = static_cast<std::size_t>(from_next - external);
    // A full external buffer that yields no character can make no progress, so it counts as an
    // error like a failed conversion. Error mode then refuses reading and writing until a
    // successful seek or reset() clears it.
    if (result == std::codecvt_base::error || (to_next == buffer_ && external_end_ == external_.size())) {
      input_ = false;
      error_ = true;
      setg(nullptr, nullptr, nullptr);
      return traits_type::eof();
    }
    if (to_next > buffer_) {
      setg(buffer_, buffer_, to_next);
      return traits_type::to_int_type(*gptr());
    }
    // The facet needs more bytes for its next character: read on.
  }
}

// Put-back.

void BasicFileBuf::enter_putback() {
  // The current get area has no room before gptr(), so its pointers are set aside and a separate
  // area takes over. That area fills from its end downwards, so the character put back last is
  // read first.
  saved_eback_ = eback();
  saved_gptr_ = gptr();
  saved_egptr_ = egptr();
  putback_ = true;
  setg(putback_area_, putback_area_ + putback_size, putback_area_ + putback_size);
}

void BasicFileBuf::leave_putback() {
  if (!putback_) return;
  putback_ = false;
  setg(saved_eback_, saved_gptr_, saved_egptr_);
}

BasicFileBuf::int_type BasicFileBuf::pbackfail(int_type c) {
  if (!input_) return traits_type::eof();
  // Stepping back is enough when the character matches or c is eof; otherwise the buffer's copy is
  // overwritten, not the file.
  if (gptr() > eback()) {
    gbump(-1);
    if (is_eof(c) || traits_type::eq_int_type(c, traits_type::to_int_type(*gptr())))
      return traits_type::to_int_type(*gptr());
    *gptr() = traits_type::to_char_type(c);
    return c;
  }
  if (is_eof(c)) return traits_type::eof();
  if (!putback_) enter_putback();
  if (gptr() == eback()) return traits_type::eof();  // the put-back area is full
  gbump(-1);
  *gptr() = traits_type::to_char_type(c);
  return c;
}

std::streamsize BasicFileBuf::showmanyc() {
  if (!is_open() || output_ || error_) return -1;
  if (putback_) return egptr() - gptr();
  if (!constant_width_) return 0;
  const int position = file_->seek(0, from_current);
  const int size = file_->size();
  return position >= 0 && position < size ? size - position : 0;
}

// Output.

bool BasicFileBuf::enter_output() {
  if (output_) return true;
  if (!is_open() || (file_->mode() & file_mode::out) == 0 || input_ || error_) return false;
  allocate_buffers();
  // Appended text starts from the initial conversion state, whatever earlier input or a seek left
  // in state_.
  if (file_->mode() & file_mode::app) state_ = std::mbstate_t{};
  output_ = true;
  // One character less than the buffer, so that overflow's character always fits.
  setp(buffer_, buffer_ + buffer_size_ - 1);
  return true;
}

BasicFileBuf::int_type BasicFileBuf::overflow(int_type c) {
  if (!enter_output()) return traits_type::eof();
  if (!is_eof(c)) {
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
  }
  if (!write_put_area()) return traits_type::eof();
  return is_eof(c) ? 0 : c;
}

bool BasicFileBuf::write_put_area() {
  // After a seek back within the put area the end lies past pptr(): with 100 characters buffered
  // and pptr() at 40, all 100 are written and the file then moves back 60.
  char* const end = put_area_end();
  const int count = static_cast<int>(end - pbase());
  bool written = no_conversion_ ? count == 0 || file_->write(pbase(), count) == count
                                : write_converted(pbase(), pptr());
  // Output written past the position goes before the file is left where the
  // position is: a seek back to a buffered position writes out later.
  const int ahead = static_cast<int>(end - pptr());
  put_end_ = nullptr;
  if (written && ahead > 0) written = file_->seek(-ahead, from_current) >= 0;
  if (!written) {
    output_ = false;
    error_ = true;
    setp(nullptr, nullptr);
    return false;
  }
  setp(buffer_, buffer_ + buffer_size_ - 1);
  return true;
}

bool BasicFileBuf::write_converted(const char* first, const char* last) {
  while (first != last) {
    char* external = external_.data();
    const char* from_next = first;
    char* to_next = external;
    const auto result =
        facet_->out(state_, first, last, from_next, external, external + external_.size(), to_next);
    if (result == std::codecvt_base::error) return false;
    if (result == std::codecvt_base::noconv) {
      const int count = static_cast<int>(last - first);
      return file_->write(first, count) == count;
    }
    const int count = static_cast<int>(to_next - external);
    // Without this check a facet that takes and yields nothing would keep the loop running
    // forever.
    if (from_next == first && count == 0) return false;  // no progress
    if (file_->write(external, count) != count) return false;
    first = from_next;
  }
  return true;
}

int BasicFileBuf::sync() {
  if (output_) return is_eof(overflow(traits_type::eof())) ? -1 : 0;
  return 0;
}

bool BasicFileBuf::flush_output() { return !output_ || !is_eof(overflow(traits_type::eof())); }

// Seeking.

bool BasicFileBuf::leave_output() {
  if (!output_) return true;
  const bool written = write_put_area();  // enters error mode on failure
  output_ = false;
  setp(nullptr, nullptr);
  return written;
}

// The object streams come back for every object they save to fill in its
// size; while those bytes are still buffered, the seek there writes nothing
// out. Only a file that knows its position takes this way, so that a file
// that cannot seek fails the seek as before.
bool BasicFileBuf::seek_in_put_area(off_type position) {
  // Buffer offsets can match file offsets only without conversion, and appended output lands at
  // the end wherever the position is.
  if (!output_ || !no_conversion_ || (file_->mode() & file_mode::app)) return false;
  const int base = file_->seek(0, from_current);  // where the buffered output begins
  if (base < 0) return false;
  char* const end = put_area_end();
  // With output beginning at 1000 and 50 characters buffered, positions 1000 to 1050 qualify.
  // Position 1010 puts pptr() 10 into the area, and put_end_ remembers where the 50 end.
  if (position < base || position > base + (end - pbase())) return false;
  put_end_ = end;
  setp(pbase(), epptr());
  pbump(static_cast<int>(position - base));
  return true;
}

// The read-ahead is dropped while the file still stands past it, so the caller must follow with an
// absolute seek.
void BasicFileBuf::leave_input() {
  input_ = false;
  setg(nullptr, nullptr, nullptr);
  external_begin_ = external_end_ = 0;
}

// Pending output is discarded, not written; the buffers and state_ are kept.
void BasicFileBuf::reset() {
  put_end_ = nullptr;
  putback_ = false;
  input_ = output_ = error_ = false;
  setg(nullptr, nullptr, nullptr);
  setp(nullptr, nullptr);
  external_begin_ = external_end_ = 0;
}

// The file bytes between the reader and the file's own position: 10 unread characters of width 2
// and 3 unconverted bytes make 23.
int BasicFileBuf::buffered_external_length() const {
  const int unconverted = static_cast<int>(external_end_ - external_begin_);
  if (no_conversion_) return file_->external_length(gptr(), egptr()) + unconverted;
  return static_cast<int>(egptr() - gptr()) * width_ + unconverted;
}

int BasicFileBuf::pending_external_length() const {
  // -1 means unknown: appended output does not follow the current position, and a varying width
  // gives no byte count. Otherwise 20 characters of width 2 make 40.
  if ((file_->mode() & file_mode::app) || !constant_width_) return -1;
  const int characters = static_cast<int>(pptr() - pbase());
  return no_conversion_ ? characters : characters * width_;
}

BasicFileBuf::pos_type BasicFileBuf::position_of(int offset) const {
  pos_type position(static_cast<off_type>(offset));
  // The conversion state travels with the position, so that seekpos() can restore it along with
  // the offset.
  position.state(state_);
  return position;
}

BasicFileBuf::pos_type BasicFileBuf::seek_file(int offset, int whence) {
  const int position = file_->seek(offset, whence);
  if (position < 0) return pos_type(off_type(-1));
  error_ = false;
  return position_of(position);
}

BasicFileBuf::pos_type BasicFileBuf::seekoff(off_type offset, std::ios_base::seekdir way, std::ios_base::openmode) {
  const pos_type failed(off_type(-1));
  if (!is_open()) return failed;
  // A character offset turns into bytes only with a fixed width and a binary file; an offset of 0
  // needs no such conversion.
  if (offset != 0 && !(constant_width_ && file_->is_binary())) return failed;
  if (offset == 0 && way == std::ios_base::cur && output_) {
    // Answered from the buffer, which stays in output mode: the object streams
    // ask twice for every object they save, and writing out each time was slow.
    // What cannot be answered so takes the way of every other seek.
    const int pending = pending_external_length();
    const int file_position = pending >= 0 ? file_->seek(0, from_current) : -1;
    if (file_position >= 0) return position_of(file_position + pending);
  }
  // Output is written before the file moves, or it would land at the new position. The put-back
  // area goes next, because the sums below need the real get area.
  if (!leave_output()) return failed;
  leave_putback();
  const int distance = static_cast<int>(offset) * width_;

  if (way != std::ios_base::cur) {
    leave_input();
    return seek_file(distance, way == std::ios_base::beg ? from_start : from_end);
  }
  if (!input_) return seek_file(distance, from_current);

  const int file_position = file_->seek(0, from_current);
  if (file_position < 0) return failed;
  if (!constant_width_) {
    // Only a zero offset comes here; the unread characters of a facet of
    // varying width cannot be measured back, so the position is known only
    // when every read character has been taken.
    if (gptr() != egptr()) return failed;
    return position_of(file_position - buffered_external_length());
  }
  // The file is ahead of the reader by what is buffered: at 4096 with 96 bytes unread, the reader
  // stands at 4000. A target inside the get area then only moves gptr().
  const int logical = file_position - buffered_external_length();
  if (offset >= eback() - gptr() && offset <= egptr() - gptr()) {
    gbump(static_cast<int>(offset));
    return position_of(logical + distance);
  }
  // A target before the start fails here, before the buffered text is dropped.
  if (logical + distance < 0) return failed;
  leave_input();
  return seek_file(logical + distance, from_start);
}

BasicFileBuf::pos_type BasicFileBuf::seekpos(pos_type position, std::ios_base::openmode) {
  if (is_open() && seek_in_put_area(static_cast<off_type>(position))) {
    state_ = position.state();
    return position_of(static_cast<int>(static_cast<off_type>(position)));
  }
  if (!is_open() || !leave_output()) return pos_type(off_type(-1));
  leave_putback();
  leave_input();
  const pos_type result = seek_file(static_cast<int>(static_cast<off_type>(position)), from_start);
  // A failed seek keeps the old conversion state.
  if (static_cast<off_type>(result) >= 0) state_ = position.state();
  return result;
}

}  // namespace corva::io
