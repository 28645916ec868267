/*
 * Keeps the tables by which a stream stores an object or a factory name once and refers to it by
 * number afterwards. The writing side turns an identity into an id, writes marker, id and reserved
 * word, and adds the factory tag through the derived class when the object is new. The reading
 * side mirrors this: it looks the id up first and reads a tag unless the object is already known.
 * Tag ids are positions in the order of first appearance, so reader and writer must enter names in
 * the same order.
 */
#include "corva/io/BasicRegistry.hpp"

#include <algorithm>

#include "corva/AbstractFactory.hpp"
#include "corva/LogChannel.hpp"
#include "corva/io/IStream.hpp"
#include "corva/io/OStream.hpp"
#include "corva/io/io_channels.hpp"

namespace corva::io {

namespace {

// Object header markers. The reader also accepts the two others, which carry
// no reserved word.
constexpr std::int32_t marker_without_reserved = static_cast<std::int32_t>(0xFFFFFF00);
constexpr std::int32_t marker = static_cast<std::int32_t>(0xFFFFFF01);
constexpr std::int32_t marker_without_reserved_too = static_cast<std::int32_t>(0xFFFFFF02);

std::string invalid_id_text(std::int32_t id, std::size_t count, const char* moment) {
  return "Invalid factory id (" + std::to_string(id) + ") while loading object. There are " +
         std::to_string(count) + " factories loaded at " + moment + " time.";
}

std::string invalid_length_text(std::int32_t length) {
  return "Invalid factory name length (" + std::to_string(length) + ").";
}

}  // namespace

InvalidFactoryNameLengthError::InvalidFactoryNameLengthError(std::int32_t length)
    : OwnedTextErrorInfo(invalid_length_text(length)) {}

InvalidFactoryIdError::InvalidFactoryIdError(std::int32_t id, std::size_t count)
    : OwnedTextErrorInfo(invalid_id_text(id, count, "this")) {}

void BasicRegistry::clear_ids() {
  objects_read_.clear();
  objects_written_.clear();
  identity_numbers_.clear();
}

void BasicRegistry::clear_tags() {
  factories_read_.clear();
  names_before_loss_ = static_cast<std::size_t>(-1);
  names_written_.clear();
}

void BasicRegistry::lose_names_of_damaged_record() {
  // The earliest loss counts, since the unread rest of a passed-over record may have held new
  // names. With 3 names read at the first loss, tag ids 1 to 3 stay usable and 4 upwards are
  // refused, however many names follow.
  names_before_loss_ = std::min(names_before_loss_, factories_read_.size());
}

std::int32_t BasicRegistry::identity_number(const void* identity) {
  // The size is taken before the insertion: the first identity gets 0 + 2 = 2, the next 3. An
  // identity already present keeps its number.
  const auto [entry, added] =
      identity_numbers_.try_emplace(identity, static_cast<std::int32_t>(identity_numbers_.size()) + 2);
  return entry->second;
}

bool BasicRegistry::write_object_header(OStream& stream, const void* identity, const char* factory_name,
                                        bool by_value) {
  const std::int32_t id = by_value ? by_value_id : identity ? identity_number(identity) : null_id;
  stream.write_int32(marker);
  stream.write_int32(id);
  if (stream.failed()) return false;
  stream.write_int32(0);
  if (stream.failed()) return false;
  // False here means that the header is complete and no body follows; it is the same answer as for
  // a failed write, so the caller has to look at the stream's state to tell them apart.
  if (!by_value && (id == null_id || objects_written_.count(id))) return false;
  if (!write_factory(stream, factory_name ? factory_name : "")) return false;
  // Entered after the tag is written, so that an object whose tag failed does not count as stored.
  if (!by_value) objects_written_.insert(id);
  return true;
}

bool BasicRegistry::read_header_start(IStream& stream, std::int32_t& id) {
  id = null_id;
  std::int32_t first = 0;
  read_int32(stream, first);
  if (first != marker && first != marker_without_reserved && first != marker_without_reserved_too) {
    // An older form without marker: the word read is already the id.
    const std::streamoff position = stream.tellg();
    // Stepping back four bytes lets the read below take the same word as the id. After a failed
    // first read the position is -1, nothing moves and that read fails too.
    if (position >= 4) stream.seekg(position - 4);
    first = marker_without_reserved;
  }
  std::int32_t read_id = 0;
  if (!read_int32(stream, read_id)) return false;
  if (first == marker) {
    std::int32_t reserved = 0;
    if (!read_int32(stream, reserved)) return false;
  }
  id = read_id;
  return id != null_id;
}

// False means there is no body to read: a null reference, a failure, or a known object, which is
// then put in `object`. True can still come with a null factory or a failed stream. A factory
// given by the caller wins, but the tag is read all the same, to consume its bytes and enter its
// name.
bool BasicRegistry::read_object_header(IStream& stream, ReadObject& object, AbstractFactory*& factory,
                                       std::int32_t& id) {
  if (!read_header_start(stream, id)) return false;
  if (id != by_value_id) {
    const auto found = objects_read_.find(id);
    if (found != objects_read_.end()) {
      object = found->second;
      return false;
    }
  }
  const bool need_factory = factory == nullptr;
  AbstractFactory* named = read_factory(stream, need_factory);
  if (need_factory) factory = named;
  return true;
}

bool BasicRegistry::skip_object_header(IStream& stream) {
  std::int32_t id = null_id;
  if (!read_header_start(stream, id)) return false;
  // A known id has no tag behind it; reading one would consume the data that follows.
  if (id != by_value_id && objects_read_.count(id)) return true;
  read_factory(stream, false);
  return true;
}

void BasicRegistry::remember(const ReadObject& object, std::int32_t id) {
  // Objects stored by value share one id, so entering one would make the next look like a
  // reference to it.
  if (id != by_value_id) objects_read_[id] = object;
}

void BasicRegistry::forget(std::int32_t id) {
  if (id != by_value_id) objects_read_.erase(id);
}

std::int32_t BasicRegistry::written_tag_id(std::string_view name) const {
  const auto found = names_written_.find(name);
  return found == names_written_.end() ? 0 : found->second;
}

void BasicRegistry::enter_written_name(std::string_view name) {
  names_written_.emplace(std::string(name), static_cast<std::int32_t>(names_written_.size()) + 1);
}

AbstractFactory* BasicRegistry::read_factory_name(IStream& stream, std::int32_t length, bool need_factory) {
  if (length < 1 || length > longest_factory_name) {
    io_error_channel() << invalid_length_text(length) << std::endl;
    const InvalidFactoryNameLengthError info(length);
    stream.setstate(Stream::failbit, &info);
    return nullptr;
  }
  std::string name(static_cast<std::size_t>(length), '\0');
  if (!stream.read_bytes(name.data(), name.size())) {
    io_error_channel() << "Reading factory name failed." << std::endl;
    return nullptr;
  }
  // Entered found or not, so that later tag ids still match the writer's.
  AbstractFactory* factory = find_factory(name);
  factories_read_.push_back(factory);
  if (!factory && need_factory) io_warning_channel() << "`" << name << "' factory not found." << std::endl;
  return factory;
}

AbstractFactory* BasicRegistry::factory_read(IStream& stream, std::int32_t id) {
  const std::size_t count = factories_read_.size();
  // Tested before the range, and without failing the stream, so that the object can still be
  // skipped. With 2 names before the loss and 5 entered, id 2 gives index 1, while id 3 gives null
  // although it is in range.
  if (id >= 1 && static_cast<std::size_t>(id) > names_before_loss_) {
    io_warning_channel() << "Factory id (" << id << ") may name a class of a damaged record." << std::endl;
    return nullptr;
  }
  if (id >= 1 && static_cast<std::size_t>(id) <= count) return factories_read_[static_cast<std::size_t>(id) - 1];
  io_error_channel() << invalid_id_text(id, count, "the") << std::endl;
  const InvalidFactoryIdError info(id, count);
  stream.setstate(Stream::failbit, &info);
  return nullptr;
}

bool BasicRegistry::written(const OStream& stream, const char* failure) {
  if (!stream.failed()) return true;
  io_error_channel() << failure << std::endl;
  return false;
}

}  // namespace corva::io
