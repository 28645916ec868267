/*
 * Reads numbers, strings, objects and raw blocks from a stream buffer, low byte first. The basic
 * reads go through read_bytes(), which refuses a failed stream and turns missing data into eofbit
 * and failbit. Loading an object asks the registry for a header, which yields an earlier object or
 * a factory; the new object is remembered under its id and then loads its own body from this
 * stream, so these calls nest. Long lengths are checked against the data left where that can be
 * told. detect_format() chooses registry and flags, so it comes before the objects.
 */
#include "corva/io/IStream.hpp"

#include <algorithm>
#include <cstring>
#include <exception>
#include <utility>
#include <streambuf>

#include "corva/AbstractFactory.hpp"
#include "corva/Allocator.hpp"
#include "corva/LogChannel.hpp"
#include "corva/io/Failure.hpp"
#include "corva/io/Object.hpp"
#include "corva/io/OwnedTextErrorInfo.hpp"
#include "corva/io/Registry1.hpp"
#include "corva/io/io_channels.hpp"

namespace corva::io {

namespace {

// Lengths whose end cannot be known in advance are read in steps of this
// size, so that a damaged length never allocates more than the data holds.
constexpr std::size_t read_step = 64 * 1024;

// The size of the count record of a counted reference's control block.
constexpr std::int32_t count_record_size = 4;

// Starts at the highest byte, so the result does not depend on the machine's byte order: 01 02 00
// 00 gives 0x0201, or 513.
std::uint32_t little_endian(const unsigned char* bytes, int size) {
  std::uint32_t value = 0;
  for (int index = size - 1; index >= 0; --index) value = (value << 8) | bytes[index];
  return value;
}

// T may have at most four bytes, the width of the value put together. The cast brings back the
// sign: FF FF becomes 65535 and, as an int16, -1. A failed read leaves `value` as it was.
template <class T>
bool read_little_endian(IStream& stream, T& value) {
  unsigned char bytes[sizeof(T)];
  if (!stream.read_bytes(bytes, sizeof bytes)) return false;
  value = static_cast<T>(little_endian(bytes, sizeof bytes));
  return true;
}

}  // namespace

IStream::IStream() = default;

IStream::IStream(std::streambuf* buffer, Registry* registry) { init(buffer, registry); }

bool IStream::readable() {
  if (!rdbuf()) {
    setstate(badbit | failbit);
    return false;
  }
  if (failed()) {
    setstate(failbit);
    return false;
  }
  return true;
}

// The caller must have checked that there is a buffer. An exception from the buffer marks the
// stream and goes on unchanged; a negative count is taken as 0, since the conversion to size_t
// would make it huge.
std::size_t IStream::get_bytes(void* data, std::size_t n) {
  std::streamsize delivered = 0;
  try {
    delivered = rdbuf()->sgetn(static_cast<char*>(data), static_cast<std::streamsize>(n));
  } catch (...) {
    add_state(badbit | failbit);
    throw;
  }
  return static_cast<std::size_t>(std::max<std::streamsize>(delivered, 0));
}

// A short read fails as a whole, but the bytes that did arrive are consumed and already lie in
// `data`.
bool IStream::read_bytes(void* data, std::size_t n) {
  if (!readable()) return false;
  if (get_bytes(data, n) == n) return true;
  setstate(eofbit | failbit);
  return false;
}

std::size_t IStream::read_some(void* data, std::size_t n) {
  if (!readable()) return 0;
  const std::size_t count = get_bytes(data, n);
  // With 4 bytes left and 10 asked for, this returns 4 and sets eofbit alone; failbit joins it
  // when nothing arrived. Asking for 0 bytes sets neither.
  if (count < n) setstate(count > 0 ? eofbit : eofbit | failbit);
  return count;
}

bool read_int32(IStream& stream, std::int32_t& value) { return read_little_endian(stream, value); }
bool read_uint32(IStream& stream, std::uint32_t& value) { return read_little_endian(stream, value); }
bool read_int16(IStream& stream, std::int16_t& value) { return read_little_endian(stream, value); }
bool read_uint16(IStream& stream, std::uint16_t& value) { return read_little_endian(stream, value); }
bool read_uint8(IStream& stream, std::uint8_t& value) { return read_little_endian(stream, value); }
bool read_char(IStream& stream, char& value) { return read_little_endian(stream, value); }

bool read_bool(IStream& stream, bool& value) {
  std::uint8_t byte = 0;
  if (!read_uint8(stream, byte)) return false;
  value = byte != 0;
  return true;
}

bool read_float(IStream& stream, float& value) {
  std::uint32_t bits = 0;
  if (!read_uint32(stream, bits)) return false;
  std::memcpy(&value, &bits, sizeof value);
  return true;
}

std::streamoff IStream::tellg() {
  if (!rdbuf() || (rdstate() & failbit)) return -1;
  return rdbuf()->pubseekoff(0, std::ios_base::cur, std::ios_base::in);
}

// A failed seek is reported by the result alone; the state bits stay as they are, and the caller
// decides what it means.
bool IStream::seekg(std::streamoff position) {
  if (!rdbuf() || (rdstate() & failbit)) return false;
  return rdbuf()->pubseekpos(position, std::ios_base::in) != std::streampos(-1);
}

void IStream::reject(const std::string& text) {
  io_error_channel() << text << std::endl;
  const OwnedTextErrorInfo info(text);
  setstate(failbit, &info);
}

bool IStream::reject_length(const char* what, std::int64_t length) {
  reject(std::string("Invalid ") + what + " (" + std::to_string(length) + ").");
  return false;
}

// Finds the end by seeking there and back once per buffer and keeps it. At position 100 with the
// end at 260 the answer is 160; -1 means that it cannot be told, also when the way back failed.
std::int64_t IStream::remaining() {
  const std::streamoff position = tellg();
  if (position < 0) return -1;
  if (end_ == unknown_end || end_buffer_ != rdbuf()) {
    end_buffer_ = rdbuf();
    end_ = rdbuf()->pubseekoff(0, std::ios_base::end, std::ios_base::in);
    if (rdbuf()->pubseekpos(position, std::ios_base::in) != std::streampos(position)) end_ = -1;
  }
  return end_ < 0 ? -1 : std::max<std::int64_t>(end_ - position, 0);
}

// An unknown end lets any length pass, which is why long data is then read in steps.
bool IStream::fits_remaining(std::uint64_t n) {
  const std::int64_t left = remaining();
  return left < 0 || n <= static_cast<std::uint64_t>(left);
}

bool IStream::plausible_length(std::uint64_t n) {
  // A length up to one step needs no look at the end: reading it in steps
  // never allocates more than a step beyond the data.
  return n <= read_step || fits_remaining(n);
}

// `into` has to come in empty, as its size counts as data already read. For n = 150000 the steps
// are 65536, 65536 and 18928 bytes.
bool IStream::read_in_steps(std::string& into, std::size_t n) {
  while (into.size() < n) {
    const std::size_t at = into.size();
    into.resize(at + std::min(read_step, n - at));
    if (!read_bytes(into.data() + at, into.size() - at)) {
      into.clear();
      return false;
    }
  }
  return true;
}

bool IStream::read_string(std::string& text) {
  text.clear();
  std::int32_t length = 0;
  if (!read_int32(*this, length)) return false;
  if (length == -1) return true;
  // Length -1 stands for an empty string. Other negative lengths turn into huge ones here, -2 into
  // 4294967294, and so meet the length check.
  const auto n = static_cast<std::uint32_t>(length);
  if (!plausible_length(n)) return reject_length("string length", length);
  return read_in_steps(text, n);
}

Object* IStream::reject_reference(std::int32_t id, const char* what) {
  reject("Invalid object reference (" + std::to_string(id) + "): " + what);
  return nullptr;
}

// Takes the object from the registry when its id is known, else creates it with the factory and
// loads its body. Null can mean a null reference, a skipped object or a failure. `accepts` is
// asked about known and new objects alike, and before a new one is loaded.
Object* IStream::load_object_into(AbstractFactory* factory, bool (*accepts)(const Object&), RecordReading* record) {
  Registry& registry = object_registry();
  ReadObject found;
  std::int32_t id = 0;
  if (!registry.read_object_header(*this, found, factory, id)) {
    // Also the way out for a later reference to a skipped object, which was remembered without an
    // address.
    if (!found.address) return nullptr;
    if (found.raw_block) return reject_reference(id, "a raw block where an object was expected.");
    Object* object = static_cast<Object*>(found.address);
    if (accepts && !accepts(*object)) return reject_reference(id, "an object of another class.");
    return object;
  }
  if (failed()) return nullptr;
  if (!factory && record) factory = record->fallback;
  if (!factory) {
    // skip_object() reads the size word itself, so this has to come before the read of the size
    // below. The id is remembered empty, or a later reference to it would be taken for a new
    // object with a body.
    if (skip_object()) {
      remember(ReadObject{}, id);
      io_warning_channel() << "Object skipped." << std::endl;
      setstate(skipbit);
    }
    return nullptr;
  }
  std::int32_t size = 0;
  if ((flags() & with_sizes) && !read_int32(*this, size)) return nullptr;
  // Taken after the size word, because the recorded size counts the body alone.
  const std::streamoff start = tellg();
  Object* object = static_cast<Object*>(factory->create_obj());
  ++objects_created_;
  if (accepts && !accepts(*object)) {
    factory->destroy(object);
    return reject_reference(id, "an object of another class.");
  }
  if (record && record->pass_over_damage) return load_record_body(*factory, object, id, start, size, *record);
  // Remembered before the body is read, so that objects inside it can refer back to this one.
  remember(ReadObject{object, false}, id);
  try {
    load_body(*factory, *object, start, size);
  } catch (...) {
    // The id goes first, so that no reference can find the destroyed object.
    registry.forget(id);
    factory->destroy(object);
    throw;
  }
  return object;
}

void IStream::load_body(const AbstractFactory& factory, Object& object, std::streamoff start, std::int32_t size) {
  object.load(*this);
  if (flags() & with_sizes) check_size(factory, start, size);
}

// A body that fails to read goes with whatever it made known to the stream
// (the objects inside it), so that no later record can refer to them.
Object* IStream::load_record_body(AbstractFactory& factory, Object* object, std::int32_t id, std::streamoff start,
                                  std::int32_t size, RecordReading& record) {
  std::vector<std::int32_t> known;
  // From here remember() collects ids for this record; the enclosing record's list is put back
  // after the body.
  std::vector<std::int32_t>* const outer = std::exchange(record_ids_, &known);
  std::exception_ptr failure;
  remember(ReadObject{object, false}, id);
  try {
    load_body(factory, *object, start, size);
  } catch (...) {
    // Held back rather than passed on, so that a body that throws and one that just fails the
    // stream get the same cleanup.
    failure = std::current_exception();
  }
  record_ids_ = outer;
  if (!failure && !failed()) {
    // Handed to the enclosing record, which must drop these ids as well if it fails later.
    if (outer) outer->insert(outer->end(), known.begin(), known.end());
    return object;
  }
  // The list includes this object's own id, entered just before its body was read.
  for (const std::int32_t dropped : known) object_registry().forget(dropped);
  factory.destroy(object);
  if (pass_over_body(start, size)) {
    record.passed_over = true;
    return nullptr;
  }
  if (failure) std::rethrow_exception(failure);
  return nullptr;
}

void IStream::remember(const ReadObject& object, std::int32_t id) {
  object_registry().remember(object, id);
  if (record_ids_) record_ids_->push_back(id);
}

// Goes on after a body that failed to read, when its recorded size says
// where it ends inside the data; else the stream stays as it failed.
bool IStream::pass_over_body(std::streamoff start, std::int32_t size) {
  // Without a recorded size and a known start there is no telling where the next record begins.
  if (!(flags() & with_sizes) || start < 0 || size < 0) return false;
  const int state = rdstate();
  // Cleared first, since tellg() and seekg() refuse to work while failbit is set.
  put_state(goodbit);
  // Goes back to the start before measuring, because the failed body may have read any distance.
  // With start 100 and size 40, 40 bytes must be left from 100, and reading goes on at 140.
  if (seekg(start) && fits_remaining(static_cast<std::uint32_t>(size)) && seekg(start + size)) {
    io_warning_channel() << "A damaged object of " << size << " bytes passed over." << std::endl;
    object_registry().lose_names_of_damaged_record();
    return true;
  }
  put_state(state);
  return false;
}

// A body of 40 bytes from 100 must end at exactly 140; ending at 150 is logged as more and at 130
// as less, and both fail the stream.
void IStream::check_size(const AbstractFactory& factory, std::streamoff start, std::int32_t size) {
  const std::streamoff expected_end = start + size;
  const std::streamoff end = tellg();
  if (end == expected_end) return;
  error_channel << "Object: " << factory.name() << " - "
                << (expected_end < end ? "loaded more than must" : "loaded less than must") << std::endl;
  setstate(badbit | failbit);
}

// Moves past a body that has no factory. This works only with sizes in the stream, a size other
// than -1 and a buffer that can seek; otherwise failbit is set.
bool IStream::skip_object() {
  std::int32_t size = 0;
  if (!read_int32(*this, size)) return false;
  const char* failure = nullptr;
  if (!(flags() & with_sizes))
    failure = "Failed to skip object.";
  else if (size == -1)
    failure = "Data length is not available for skipping.";
  else if (size < 0 || !fits_remaining(static_cast<std::uint32_t>(size)))
    return reject_length("object size", size);
  else if (rdbuf()->pubseekoff(size, std::ios_base::cur, std::ios_base::in) == std::streampos(-1))
    failure = "Seek failed while skipping data.";
  if (!failure) return true;
  io_error_channel() << failure << std::endl;
  setstate(failbit);
  return false;
}

// The counterpart of load_object_into() for blocks that are not objects. Both share one id table,
// and the raw_block mark keeps a reference of one kind from being answered with the other.
void* IStream::load_object(AbstractFactory* factory) {
  Registry& registry = object_registry();
  ReadObject found;
  std::int32_t id = 0;
  if (!registry.read_object_header(*this, found, factory, id)) {
    if (found.address && !found.raw_block) return reject_reference(id, "an object where a raw block was expected.");
    return found.address;
  }
  std::int32_t count = 0;
  if (failed() || !read_int32(*this, count)) return nullptr;
  void* block = factory ? read_count_record(*factory, count) : read_raw_block(count);
  if (block) remember(ReadObject{block, true}, id);
  return block;
}

void* IStream::read_count_record(AbstractFactory& factory, std::int32_t count) {
  // The record is an int32 count that the writer always stores as 0; it is
  // read here and dropped, never copied into the block.
  std::int32_t ignored = 0;
  if (count != count_record_size) {
    reject_length("count record size", count);
    return nullptr;
  }
  if (!read_int32(*this, ignored)) return nullptr;
  return factory.create_obj();
}

void* IStream::read_raw_block(std::int32_t count) {
  if (count < 0 || !plausible_length(static_cast<std::uint32_t>(count))) {
    reject_length("raw block size", count);
    return nullptr;
  }
  std::string bytes;
  if (!read_in_steps(bytes, static_cast<std::size_t>(count))) return nullptr;
  // Allocated once the bytes have arrived, so a cut-off block leaves nothing to free.
  void* block = Allocator::allocate(bytes.size());
  std::memcpy(block, bytes.data(), bytes.size());
  return block;
}

void IStream::detect_format() {
  forget_end();
  set_header_length(0);
  // The position before the signature, needed both for the header length and for going back in a
  // legacy stream.
  const std::streamoff start = tellg();
  if (start == -1) flags(flags() & ~with_sizes);
  set_registry(nullptr);
  if (reads_signature()) {
    std::int32_t writer_flags = 0;
    if (read_int32(*this, writer_flags)) {
      // This stream's own with_sizes is dropped before the writer's flags, less their lowest bit,
      // are merged in; its other flags stay set.
      flags((flags() & ~with_sizes) | (writer_flags & ~1));
      const std::streamoff end = tellg();
      if (start >= 0 && end >= 0) set_header_length(static_cast<int>(end - start));
    }
    return;
  }
  // A legacy stream: Registry1 tags, no object sizes, read from the start.
  put_state(rdbuf() ? goodbit : badbit);
  adopt_registry(std::make_unique<Registry1>());
  flags(flags() & ~with_sizes);
  if (start < 0 || !seekg(start)) {
    const TextualErrorInfo info("Failed to open legacy stream.");
    setstate(failbit, &info);
  }
}

bool IStream::reads_signature() {
  char bytes[signature_length];
  // A short stream is no failure here: it is a legacy stream, perhaps empty.
  const int state = rdstate();
  const int mask = exceptions();
  // The mask is lifted so that a short stream does not throw. The old state returns before the
  // mask does, so the bits of the trial read are gone by then.
  put_exceptions(0);
  const bool start_matches = read_bytes(bytes, 4) && std::memcmp(bytes, signature, 4) == 0;
  put_state(state | (rdbuf() ? goodbit : badbit));
  exceptions(mask);
  return start_matches && read_some(bytes + 4, signature_length - 4) == signature_length - 4 &&
         std::memcmp(bytes, signature, signature_length) == 0;
}

}  // namespace corva::io
