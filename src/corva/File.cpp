/*
 * Reads, writes and positions a disk file through the platform layer, with line-end translation on
 * text-mode reads. A nonzero mode_ marks the file as open: open() and attach() set it, and close()
 * clears it after do_close() has let go of the handle. Reads, writes and moves keep position_ in
 * step with the handle, or at -1 when it is unknown, so that seek() can answer position queries
 * from memory. System failures store errno in error_info_, and the failures of opening, reading,
 * writing and flushing are also logged.
 */
#include "corva/File.hpp"

#include "corva/Exception.hpp"
#include "corva/LogChannel.hpp"
#include "corva/io/io_channels.hpp"
#include "corva/paths.hpp"
#include "platform/file_system.hpp"

#include <cerrno>
#include <ostream>

namespace corva {
namespace {

using namespace file_mode;

// How each accepted open mode (without ate and binary) reaches the system.
struct OpenRule {
  int mode;
  std::uint32_t access;
  std::uint32_t share;
  std::uint32_t creation;
  bool truncate;
};

constexpr std::uint32_t read_write = platform::generic_read | platform::generic_write;

// A mode must match a row exactly, so app or trunc without out finds none. The in + out + trunc
// row opens like in + out and leaves the emptying to its truncate flag.
constexpr OpenRule open_rules[] = {
    {in, platform::generic_read, platform::file_share_read | platform::file_share_write, platform::open_existing, false},
    {out, platform::generic_write, platform::file_share_read, platform::open_always, false},
    {out | app, platform::generic_write, platform::file_share_read, platform::open_always, false},
    {out | trunc, platform::generic_write, platform::file_share_read, platform::create_always, true},
    {in | out, read_write, platform::file_share_read, platform::open_always, false},
    {in | out | trunc, read_write, platform::file_share_read, platform::open_always, true},
};

const OpenRule* find_open_rule(int mode) {
  // The two flags are handled elsewhere, so in | ate | binary finds the row of in.
  const int kind = mode & ~(ate | binary);
  for (const OpenRule& rule : open_rules)
    if (rule.mode == kind) return &rule;
  return nullptr;
}

constexpr char ctrl_z = 26;

}  // namespace

// Starts with code 0, so that error_info() has an object to refer to before the first failure.
File::File() : error_info_(std::make_unique<SystemErrorInfo>(0)) {}

// During destruction the virtual do_close() resolves to File's own version, so an override in a
// derived class is not reached from here.
File::~File() { close(); }

bool File::open(const char* name, int mode) {
  // mode_ is set after do_open(), which refuses to run while mode_ is nonzero.
  if (!do_open(name, mode)) return false;
  mode_ = mode;
  return true;
}

bool File::close() {
  if (mode_ == 0 || !do_close()) return false;
  mode_ = 0;
  return true;
}

// position_ stays unknown here, so the first position query asks the system where the caller left
// the handle.
bool File::attach(platform::FileHandle handle, int mode) {
  if (mode_ != 0 || handle == platform::invalid_file_handle) return false;
  handle_ = handle;
  owns_handle_ = false;
  mode_ = mode;
  return true;
}

bool File::do_open(const char* name, int mode) {
  const OpenRule* rule = find_open_rule(mode);
  if (mode_ != 0 || rule == nullptr || name == nullptr) return false;
  const std::uint32_t attributes = rule->mode == in ? 0 : platform::file_attribute_normal;
  platform::FileHandle handle = platform::create_file(name, rule->access, rule->share, rule->creation, attributes);
  bool opened = handle != platform::invalid_file_handle;
  // The cut is made at the current position, which is still the start of the file; it has to come
  // before the move to the end for ate.
  if (opened && rule->truncate) opened = platform::set_end_of_file(handle);
  // Where the file starts out; the position of a file that cannot seek (a pipe) stays unknown.
  const int start = (mode & ate) ? platform::file_end : platform::file_current;
  std::int64_t position = -1;
  if (opened) position = platform::set_file_pointer(handle, 0, start);
  // A failed move matters just for ate. Without it, a position of -1 is accepted and the file
  // counts as opened.
  if (opened && (mode & ate)) opened = position >= 0;
  if (!opened) {
    // errno is saved before the handle is closed and the failure is logged, since both may change
    // it. The handle can be valid here, when truncating or moving failed after the opening.
    error_info_->set_code(static_cast<std::uint32_t>(errno));
    if (handle != platform::invalid_file_handle) platform::close_handle(handle);
    char reason[512];
    error_info_->describe(reason, sizeof reason);
    if (mode & in)
      io::io_warning_channel().record(1) << "'" << name << "' open failed: " << reason << std::endl;
    else
      io::io_error_channel() << "'" << name << "' open failed: " << reason << std::endl;
    return false;
  }
  handle_ = handle;
  owns_handle_ = true;
  position_ = position;
  io::io_info_channel().record(5) << "'" << name << "' file opened." << std::endl;
  return true;
}

bool File::do_close() {
  if (mode_ == 0) return false;
  bool closed = true;
  // An attached handle is forgotten but left open for its owner. The fields below are reset even
  // when closing fails, so the handle is not used again.
  if (owns_handle_) {
    closed = platform::close_handle(handle_);
    if (!closed) error_info_->set_code(static_cast<std::uint32_t>(errno));
  }
  handle_ = platform::invalid_file_handle;
  owns_handle_ = false;
  position_ = -1;
  return closed;
}

int File::size() {
  const std::int64_t size = platform::get_file_size(handle_);
  if (size < 0) {
    error_info_->set_code(static_cast<std::uint32_t>(errno));
    return 0;
  }
  return static_cast<int>(static_cast<std::uint32_t>(size));
}

bool File::flush() {
  if (mode_ == 0) return false;
  if (platform::flush_file_buffers(handle_)) return true;
  report_failure("flush failed: ");
  return false;
}

int File::read(void* buffer, int count) {
  if (count <= 0) return 0;
  std::uint32_t got = 0;
  if (!platform::read_file(handle_, buffer, static_cast<std::uint32_t>(count), got)) {
    // After a failed read the handle may stand anywhere, so the next position query must ask the
    // system.
    position_ = -1;
    report_failure("reading failed: ");
    return 0;
  }
  // Counts the raw bytes taken from the file, before translation makes the delivered count
  // smaller.
  advance_position(got);
  if (is_binary() || got == 0) return static_cast<int>(got);
  return translate_text_read(static_cast<char*>(buffer), static_cast<int>(got));
}

// Translates text-mode bytes in place and answers how many are delivered.
int File::translate_text_read(char* bytes, int count) {
  // delivered never runs ahead of i, so writing in place does not overwrite bytes still to be
  // examined. The four bytes a, CR, LF, b become a, LF, b, and 3 is returned.
  int delivered = 0;
  for (int i = 0; i < count; ++i) {
    const char c = bytes[i];
    if (c == ctrl_z) {
      // The data ends at the mark; the position stays on it, so that every
      // later read meets it again and delivers nothing.
      move_position(i - count, platform::file_current);
      return delivered;
    }
    // The line feed is stored by the next round; a carriage return followed by another byte is
    // kept.
    if (c == '\r' && i + 1 < count && bytes[i + 1] == '\n') continue;
    if (c == '\r' && i + 1 == count) {
      // A carriage return at the end of what was read: look at the next byte.
      char next = 0;
      std::uint32_t got = 0;
      if (platform::read_file(handle_, &next, 1, got) && got == 1) {
        advance_position(got);
        if (next == '\n') {
          // The pair reads as one line feed, also when the read asked for one byte.
          bytes[delivered++] = '\n';
          return delivered;
        }
        // The byte looked at was no line feed, so it is given back for the next read, and the
        // carriage return is stored below as ordinary data.
        move_position(-1, platform::file_current);
      }
    }
    bytes[delivered++] = c;
  }
  return delivered;
}

// Repeats until count bytes are written, going on after a partial write from bytes + done. On
// failure the result is the number written so far, so a result below count tells the caller of the
// error.
int File::write(const void* buffer, int count) {
  const char* bytes = static_cast<const char*>(buffer);
  int done = 0;
  while (done < count) {
    // Moved before every partial write, so that data which another handle has added meanwhile is
    // not overwritten.
    if (mode_ & app) move_position(0, platform::file_end);
    std::uint32_t written = 0;
    const bool succeeded =
        platform::write_file(handle_, bytes + done, static_cast<std::uint32_t>(count - done), written);
    done += static_cast<int>(written);
    advance_position(written);
    if (!succeeded) {
      position_ = -1;
      report_failure("writing failed: ");
      break;
    }
  }
  return done;
}

int File::seek(int offset, int whence) {
  if (whence == platform::file_begin && offset < 0) return -1;
  // The offset is widened before it is negated, because the lowest int has no positive
  // counterpart. For a size of 100, -100 reaches the start and -101 is refused.
  if (whence == platform::file_end && size() < -static_cast<std::int64_t>(offset)) return -1;
  if (whence < platform::file_begin || whence > platform::file_end) return -1;
  if (whence == platform::file_current && offset == 0 && position_ >= 0) return static_cast<int>(position_);
  const std::int64_t position = move_position(offset, whence);
  if (position < 0) {
    error_info_->set_code(static_cast<std::uint32_t>(errno));
    return -1;
  }
  return static_cast<int>(position);
}

std::int64_t File::move_position(std::int64_t distance, int origin) {
  position_ = platform::set_file_pointer(handle_, distance, origin);
  return position_;
}

void File::advance_position(std::uint32_t bytes) {
  // An unknown position must stay unknown: adding 10 to -1 would give 9, which looks like a real
  // position.
  if (position_ >= 0) position_ += bytes;
}

const SystemErrorInfo& File::error_info() const { return *error_info_; }

void File::report_failure(const char* what) {
  // Saved ahead of the check below, so that a nested failure is still recorded, and before logging
  // can change errno.
  error_info_->set_code(static_cast<std::uint32_t>(errno));
  // The log file is a File too: a failure met while reporting a failure is
  // recorded but not logged again, so that a broken log cannot recurse.
  thread_local bool reporting = false;
  if (reporting) return;
  // The destructor clears the flag on every way out, also when logging throws; otherwise this
  // thread would log no further failures.
  struct Reporting {
    Reporting() { reporting = true; }
    ~Reporting() { reporting = false; }
  } scope;
  char reason[512];
  error_info_->describe(reason, sizeof reason);
  io::io_error_channel() << what << reason << std::endl;
}

bool delete_file(const char* path) { return platform::delete_file(path); }

bool move_file(const char* from, const char* to) {
  // A null target skips the folder step but is still passed on to the platform call.
  if (to != nullptr) create_path_directories(to);
  return platform::move_file(from, to);
}

bool file_exists(const char* path) { return platform::file_attributes(path) != platform::invalid_file_attributes; }

}  // namespace corva
