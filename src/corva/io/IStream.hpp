#pragma once

#include <cstddef>
#include <cstdint>
#include <ios>
#include <string>
#include <type_traits>
#include <vector>

#include "corva/io/Stream.hpp"

namespace corva {
class AbstractFactory;
}

namespace corva::io {

class Object;
struct ReadObject;

// Binary input: the counterpart of OStream. Everything read is untrusted:
// lengths are checked against the bytes that remain, and references are
// checked against the kind of what they name. Once failed it reads nothing
// more.
class IStream : public virtual Stream {
 public:
  // A stream over `buffer` (not owned) without stream header; bad without one.
  explicit IStream(std::streambuf* buffer, Registry* registry = nullptr);

  // Reads n raw bytes; a short read sets eofbit and failbit.
  bool read_bytes(void* data, std::size_t n);
  // As read_bytes, but a read that delivers some bytes sets only eofbit.
  // Returns the number of bytes delivered.
  std::size_t read_some(void* data, std::size_t n);

  // An int32 length and that many bytes; -1 gives the empty string.
  bool read_string(std::string& text);

  // How a record of a file that may be damaged is read, so that the records
  // after it can still be read (load_object_into).
  struct RecordReading {
    // Reads the object when its tag names a class without factory: a
    // damaged name where the caller knows the class. Null: it is skipped.
    AbstractFactory* fallback = nullptr;
    // Whether a body that fails to read is passed over.
    bool pass_over_damage = false;
    // Set when it was.
    bool passed_over = false;
  };

  // One object reference: null for a null reference, a skipped object or a
  // failure; the object read earlier for a reference. `factory` (may be null)
  // replaces the factory named by the tag. `accepts` (may be null) tells
  // whether an object is of the class the caller expects; one that is not
  // fails the stream.
  //
  // With `record`, a tag naming a class without factory gives the record's
  // fallback; and when the record asks for it, a body that fails to read is
  // passed over by its recorded size: the object and whatever its body made known to the stream are
  // dropped, the failure is forgotten, the stream goes on after the body and
  // the result is null. A failure before the body (its header, tag or size),
  // or a body whose size was not recorded or reaches past the data, stays a
  // failure: nothing tells where the next record begins.
  Object* load_object_into(AbstractFactory* factory, bool (*accepts)(const Object&) = nullptr,
                           RecordReading* record = nullptr);

  // As load_object_into, for the expected class T.
  template <class T>
  T* load_object_as(AbstractFactory* factory = nullptr, RecordReading* record = nullptr) {
    if constexpr (std::is_same_v<T, Object>) {
      return load_object_into(factory, nullptr, record);  // every object is one
    } else {
      return static_cast<T*>(load_object_into(
          factory, [](const Object& object) { return dynamic_cast<const T*>(&object) != nullptr; }, record));
    }
  }

  // One raw-block reference. A factory makes the block of a 4-byte count
  // record (the count is read into a local value, never into the block);
  // without factory the block is allocated from corva::Allocator and the
  // caller frees it.
  void* load_object(AbstractFactory* factory);

  // How many objects this stream has made so far: a read that leaves it
  // unchanged gave back an object read earlier.
  std::size_t objects_created() const { return objects_created_; }

  // Skips one object body by its recorded size.
  bool skip_object();

  // The input position; -1 (and no move) when failed or without buffer.
  std::streamoff tellg();
  bool seekg(std::streamoff position);

  int header_length() const { return header_length_; }

  // Reads the stream header at the current position: a current stream takes
  // the writer's flags, a stream without header is read as a legacy stream
  // (Registry1 tags, no sizes) from the same position.
  void detect_format();

 // Fails the stream (failbit) for damaged data: logs `text` on the "corva.io"
  // error channel and describes the failure by it.
  void reject(const std::string& text);

  // Whether n more bytes can be in the data: true when the buffer cannot
  // tell where its data ends.
  bool fits_remaining(std::uint64_t n);
  // Reads n bytes into `into`, growing it a step at a time, so that a length
  // the end of the data could not check allocates little beyond the bytes
  // there are; empties it on failure.
  bool read_in_steps(std::string& into, std::size_t n);

 protected:
  IStream();

  void set_header_length(int length) { header_length_ = length; }
  // Forgets what is known of the buffer's end (a new buffer or file).
  void forget_end() { end_ = unknown_end; }

 private:
  bool readable();
  std::size_t get_bytes(void* data, std::size_t n);
  bool reads_signature();

  // The bytes between the position and the end of the data; -1 when the
  // buffer cannot tell.
  std::int64_t remaining();
  bool plausible_length(std::uint64_t n);
  bool reject_length(const char* what, std::int64_t length);

  Object* reject_reference(std::int32_t id, const char* what);
  void check_size(const AbstractFactory& factory, std::streamoff start, std::int32_t size);
  void load_body(const AbstractFactory& factory, Object& object, std::streamoff start, std::int32_t size);
  Object* load_record_body(AbstractFactory& factory, Object* object, std::int32_t id, std::streamoff start,
                           std::int32_t size, RecordReading& record);
  void remember(const ReadObject& object, std::int32_t id);
  bool pass_over_body(std::streamoff start, std::int32_t size);
  void* read_count_record(AbstractFactory& factory, std::int32_t count);
  void* read_raw_block(std::int32_t count);

  static constexpr std::streamoff unknown_end = -2;

  int header_length_ = 0;
  std::streamoff end_ = unknown_end;  // of end_buffer_
  const std::streambuf* end_buffer_ = nullptr;
  std::size_t objects_created_ = 0;
  // The ids remembered while a record that may be passed over is read.
  std::vector<std::int32_t>* record_ids_ = nullptr;
};

bool read_int32(IStream& stream, std::int32_t& value);
bool read_uint32(IStream& stream, std::uint32_t& value);
bool read_int16(IStream& stream, std::int16_t& value);
bool read_uint16(IStream& stream, std::uint16_t& value);
bool read_uint8(IStream& stream, std::uint8_t& value);
bool read_char(IStream& stream, char& value);
bool read_bool(IStream& stream, bool& value);
bool read_float(IStream& stream, float& value);

// The counterparts of OStream's operators; the value changes only when the
// read succeeds.
template <class T>
  requires std::is_arithmetic_v<T> && (sizeof(T) <= 4)
IStream& operator>>(IStream& stream, T& value) {
  if constexpr (std::is_same_v<T, bool>) {
    read_bool(stream, value);
  } else if constexpr (std::is_floating_point_v<T>) {
    read_float(stream, value);
  } else {
    const auto take = [&](auto bits, bool (*read)(IStream&, decltype(bits)&)) {
      if (read(stream, bits)) value = static_cast<T>(bits);
    };
    if constexpr (sizeof(T) == 4)
      take(std::uint32_t{}, read_uint32);
    else if constexpr (sizeof(T) == 2)
      take(std::uint16_t{}, read_uint16);
    else
      take(std::uint8_t{}, read_uint8);
  }
  return stream;
}

inline IStream& operator>>(IStream& stream, std::string& text) {
  stream.read_string(text);
  return stream;
}

}  // namespace corva::io
