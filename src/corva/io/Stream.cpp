/*
 * Keeps the buffer, state bits, exception mask and registries that reading and writing streams
 * share. A failure reported to setstate is thrown when the mask has one of the state's bits, and
 * throw_failure_ names it after the stream if it has no name. init or restart makes the stream
 * usable; a registry is made at the first object when none was given.
 */
#include "corva/io/Stream.hpp"

#include <streambuf>
#include <typeinfo>

#include "corva/io/Failure.hpp"
#include "corva/io/Registry2.hpp"
#include "corva/io/StreamBufEx.hpp"
#include "corva/io/stream/BoostRegistry.hpp"
#include "corva/type_name.hpp"

namespace corva::io {

Stream::Stream() = default;

Stream::~Stream() = default;

std::string Stream::description() const { return {}; }

void Stream::setstate(int bits, const ErrorInfo* info) {
  if (!buffer_) bits |= badbit;
  state_ |= bits;
  if (state_ & exceptions_) throw_failure_(info);
}

void Stream::exceptions(int mask) {
  exceptions_ = mask;
  if (state_ & exceptions_) throw_failure_(nullptr);
}

// Leaves the state alone: a stream that was bad for want of a buffer stays bad until its state is
// restarted.
std::streambuf* Stream::rdbuf(std::streambuf* buffer) {
  std::streambuf* previous = buffer_;
  buffer_ = buffer;
  named_buffer_ = dynamic_cast<StreamBufEx*>(buffer);
  return previous;
}

void Stream::init(std::streambuf* buffer, Registry* registry) {
  boost_registry_.reset();
  owned_registry_.reset();
  registry_ = registry;
  rdbuf(buffer);
  state_ = buffer ? goodbit : badbit;
  exceptions_ = 0;
  flags_ = with_sizes;
}

void Stream::restart(int mask, const ErrorInfo* info) {
  state_ = buffer_ ? goodbit : badbit;
  // The mask of the previous use is still in force here; exceptions(mask) then tests the new one.
  if (state_ & exceptions_) throw_failure_(info);
  exceptions(mask);
}

void Stream::fail_open(const char* name, const ErrorInfo* cause) {
  const ErrorInfo info(name, cause);
  setstate(failbit, &info);
}

void Stream::set_registry(Registry* registry) {
  if (registry == registry_) return;
  boost_registry_.reset();
  owned_registry_.reset();
  registry_ = registry;
}

void Stream::adopt_registry(std::unique_ptr<Registry> registry) {
  // set_registry frees the registry owned so far, so it must run before the new one is stored; in
  // the other order it would delete the new one.
  set_registry(registry.get());
  owned_registry_ = std::move(registry);
}

Registry& Stream::object_registry() {
  if (!registry_) adopt_registry(std::make_unique<Registry2>());
  return *registry_;
}

void Stream::reset() {
  boost_registry_.reset();
  if (registry_) registry_->reset();
}

stream::BoostRegistry& Stream::boost_registry() {
  if (!boost_registry_) boost_registry_ = std::make_unique<stream::BoostRegistry>();
  return *boost_registry_;
}

const char* Stream::failure_name() const {
  if (named_buffer_ && named_buffer_->name() && *named_buffer_->name()) return named_buffer_->name();
  if (buffer_)
    if (const char* buffer_type = type_name_of(typeid(*buffer_))) return buffer_type;
  return name_.c_str();
}

void Stream::throw_failure_(const ErrorInfo* info) const {
  const TextualErrorInfo io_error("i/o error");
  const ErrorInfo& cause = info ? *info : io_error;
  const bool has_name = cause.name() && *cause.name();
  // A cause with its own name keeps it; otherwise this wrapper supplies the stream's.
  const ErrorInfo named(has_name ? nullptr : failure_name(), &cause);
  raise<Failure>(SourceLocation{"..\\src\\corva\\stream", 75, "corva::io::Stream::throw_failure_"}, named);
}

}  // namespace corva::io
