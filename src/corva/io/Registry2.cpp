/*
 * Writes and reads factory tags that lead with the id: a known name costs a single int32, while 0
 * announces a length and a new name. No name may therefore have the id 0, which written_tag_id
 * returns for a name not yet written.
 */
#include "corva/io/Registry2.hpp"

#include "corva/io/IStream.hpp"
#include "corva/io/OStream.hpp"
#include "corva/LogChannel.hpp"
#include "corva/io/io_channels.hpp"

namespace corva::io {

bool Registry2::write_factory(OStream& stream, std::string_view name) {
  if (const std::int32_t id = written_tag_id(name)) {
    stream.write_int32(id);
    return written(stream, "Failed to write factory id.");
  }
  if (name.empty())
    raise<Exception>(SourceLocation{"..\\src\\corva\\Registry2", 45, "corva::io::Registry2::write_factory"},
                     "Invalid attempt to store empty factory name.");
  stream.write_int32(0);
  // A new 3-byte name takes 4 + 4 + 3 = 11 bytes, each later use 4.
  stream.write_sized(name.data(), name.size());
  if (!written(stream, "Failed to write factory name.")) return false;
  enter_written_name(name);
  return true;
}

AbstractFactory* Registry2::read_factory(IStream& stream, bool need_factory) {
  std::int32_t id = 0;
  if (!read_int32(stream, id)) return nullptr;
  if (id != 0) return factory_read(stream, id);
  std::int32_t length = 0;
  if (!read_int32(stream, length)) {
    io_error_channel() << "Failed to read factory name length." << std::endl;
    return nullptr;
  }
  return read_factory_name(stream, length, need_factory);
}

}  // namespace corva::io
