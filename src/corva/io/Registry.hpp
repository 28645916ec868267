#pragma once

#include <cstdint>

namespace corva {
class AbstractFactory;
}

namespace corva::io {

class OStream;
class IStream;

// What an object header read from a stream stands for.
struct ReadObject {
  void* address = nullptr;  // an io::Object, a raw block, or null (null reference, skipped object)
  bool raw_block = false;   // remembered by a raw-block read rather than an object read
};

// The per-stream tables of object identities and factory tags, and the format
// of object headers and tags. Each stream holds one (Registry2 for streams with
// a header, Registry1 for legacy streams).
class Registry {
 public:
  virtual ~Registry() = default;

  void reset() {
    clear_ids();
    clear_tags();
  }
  virtual void clear_ids() = 0;
  virtual void clear_tags() = 0;

  // Writes the header of a reference to `identity`; true when the tag has been
  // written and the body must follow.
  virtual bool write_object_header(OStream& stream, const void* identity, const char* factory_name,
                                   bool by_value) = 0;

  // Reads a header; true when a body follows. For a reference to an object
  // read earlier `object` is filled; `factory` is filled from the tag when the
  // caller left it null. `id` receives the id read.
  virtual bool read_object_header(IStream& stream, ReadObject& object, AbstractFactory*& factory,
                                  std::int32_t& id) = 0;

  virtual void remember(const ReadObject& object, std::int32_t id) = 0;
  virtual void forget(std::int32_t id) = 0;

  // Reads a header without recording anything: false for a null reference.
  virtual bool skip_object_header(IStream& stream) = 0;

  // A damaged record was passed over: the names it tagged first are lost
  // with it. From now on a tag id above the names read so far (whose place
  // among the writer's ids is no longer known) names no class instead of
  // failing the stream, so that a reader that knows the class goes on.
  virtual void lose_names_of_damaged_record() = 0;
};

}  // namespace corva::io
