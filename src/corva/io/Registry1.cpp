/*
 * Writes and reads factory tags whose first int32 tells the two forms apart: zero announces the id
 * of a known name, anything else is the length of a new one.
 */
#include "corva/io/Registry1.hpp"

#include "corva/LogChannel.hpp"
#include "corva/io/Failure.hpp"
#include "corva/io/IStream.hpp"
#include "corva/io/OStream.hpp"
#include "corva/io/io_channels.hpp"

namespace corva::io {

bool Registry1::write_factory(OStream& stream, std::string_view name) {
  if (const std::int32_t id = written_tag_id(name)) {
    stream.write_int32(0);
    stream.write_int32(id);
    return written(stream, "Failed to write factory id.");
  }
  // A zero length would be read back as the mark of a known id.
  if (name.empty())
    raise<Failure>(SourceLocation{"..\\src\\corva\\Registry1", 43, "corva::io::Registry1::write_factory"},
                   "Invalid attempt to store empty factory name.");
  stream.write_sized(name.data(), name.size());
  if (!written(stream, "Failed to write factory name.")) return false;
  // Reached only after the name was written, so a failed write enters nothing.
  enter_written_name(name);
  return true;
}

AbstractFactory* Registry1::read_factory(IStream& stream, bool need_factory) {
  std::int32_t length_or_zero = 0;
  if (!read_int32(stream, length_or_zero)) return nullptr;
  if (length_or_zero != 0) return read_factory_name(stream, length_or_zero, need_factory);
  std::int32_t id = 0;
  if (!read_int32(stream, id)) {
    io_error_channel() << "Failed to read factory id." << std::endl;
    return nullptr;
  }
  return factory_read(stream, id);
}

}  // namespace corva::io
