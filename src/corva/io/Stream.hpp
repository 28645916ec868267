#pragma once

#include <iosfwd>
#include <memory>
#include <string>

#include "corva/Exception.hpp"

namespace corva::io {

class Registry;
class StreamBufEx;

namespace stream {
class BoostRegistry;
}

// The common state of the binary object streams: the buffer that carries the
// bytes, the state bits with their exception mask, the stream flags and the
// per-stream registries of object identities, factory tags and shared
// references.
class Stream {
 public:
  // State bits. A stream is usable while it has no bit other than skipbit.
  static constexpr int goodbit = 0;
  static constexpr int badbit = 1;   // no buffer or an unrecoverable failure
  static constexpr int eofbit = 2;
  static constexpr int failbit = 4;
  static constexpr int skipbit = 8;  // an object was skipped or its size could not be recorded

  // Stream flags.
  static constexpr int with_sizes = 2;  // object bodies are preceded by their length
  static constexpr int no_header = 4;   // no stream header is written or read

  // The first bytes of a stream with header, followed by the int32 flags.
  static constexpr char signature[] = "corva::io::Stream";
  static constexpr std::size_t signature_length = sizeof signature - 1;

  class Error;

  // Every stream of the system describes itself by the empty string.
  virtual std::string description() const;
  virtual ~Stream();

  Stream(const Stream&) = delete;
  Stream& operator=(const Stream&) = delete;

  int rdstate() const { return state_; }
  bool good() const { return state_ == goodbit; }
  // Failed: a bit other than skipbit; reads and writes do nothing any more.
  bool failed() const { return (state_ & ~skipbit) != 0; }

  // Adds the bits (badbit too without buffer); throws corva::io::Failure when
  // the state and the exception mask share a bit.
  void setstate(int bits, const ErrorInfo* info = nullptr);

  int exceptions() const { return exceptions_; }
  // Sets the mask; throws at once when the state already has a bit of it.
  void exceptions(int mask);

  int flags() const { return flags_; }
  void flags(int value) { flags_ = value; }

  const std::string& name() const { return name_; }
  void set_name(std::string name) { name_ = std::move(name); }

  std::streambuf* rdbuf() const { return buffer_; }
  // Sets the buffer (not owned); returns the previous one.
  std::streambuf* rdbuf(std::streambuf* buffer);
  StreamBufEx* named_buffer() const { return named_buffer_; }

  // Takes the buffer and the registry (neither owned) and starts afresh: bad
  // without buffer, else good; no exceptions; flags with_sizes.
  void init(std::streambuf* buffer, Registry* registry);

  Registry* registry() const { return registry_; }
  void set_registry(Registry* registry);

  // Frees the shared-pointer registry and empties the registry's tables.
  void reset();

  stream::BoostRegistry& boost_registry();

  // Throws corva::io::Failure for `info` ("i/o error" when none), named after
  // the stream.
  [[noreturn]] void throw_failure_(const ErrorInfo* info) const;

 protected:
  Stream();

  // The registry for an object read or write; a stream without one gets an
  // owned Registry2.
  Registry& object_registry();
  // Opening step: bad without buffer, else good (throwing when the mask in
  // force has the bit, with `info` or "i/o error"); then the new mask.
  void restart(int mask, const ErrorInfo* info = nullptr);
  // A file that did not open: failbit, described by the file's error and
  // named after `name`.
  void fail_open(const char* name, const ErrorInfo* cause);

  // Takes an owned registry (deleted with the stream or the next one).
  void adopt_registry(std::unique_ptr<Registry> registry);

  // Change the state or the mask without throwing: opening starts afresh, and
  // an exception escaping from a buffer or an object marks the stream bad
  // before it goes on.
  void add_state(int bits) { state_ |= bits; }
  void put_state(int state) { state_ = state; }
  void put_exceptions(int mask) { exceptions_ = mask; }

 private:
  const char* failure_name() const;
  void release_registry();

  std::string name_;
  std::streambuf* buffer_ = nullptr;
  StreamBufEx* named_buffer_ = nullptr;
  Registry* registry_ = nullptr;
  std::unique_ptr<Registry> owned_registry_;
  int state_ = badbit;
  int exceptions_ = 0;
  int flags_ = with_sizes;
  std::unique_ptr<stream::BoostRegistry> boost_registry_;
};

}  // namespace corva::io
