/*
 * Turns an animation or its sound script into the bytes of a file. The two file functions hand
 * framed a lambda, framed builds the stream that the format's stream form asks for, and the lambda
 * writes the record into it with that same format.
 */
#include <functional>
#include <sstream>

#include "animation/Animation.hpp"
#include "animation/a3d_records.hpp"
#include "animation/animation_factories.hpp"
#include "animation/animation_files.hpp"
#include "corva/io/OStringStream.hpp"
#include "corva/io/Registry1.hpp"

namespace corva::kite::a3d {

namespace {

// The bytes that write puts into a stream of the given form.
std::string framed(StreamForm form, const std::function<void(io::OStream&)>& write) {
  register_io_factories();
  if (form == StreamForm::current) {
    io::OStringStream out(0);
    write(out);
    return out.str();
  }
  // The stream is given the addresses of buffer and tags, so both are declared before it and
  // outlive it. Binary mode keeps line-end bytes unchanged.
  std::stringbuf buffer(std::ios_base::out | std::ios_base::binary);
  io::Registry1 tags;
  io::OStream out(&buffer, &tags);
  out.flags(0);
  write(out);
  return buffer.str();
}

}  // namespace

void write_animation(io::OStream& stream, const Animation& animation, const A3dFormat& format) {
  write_animation_record(stream, animation, format);
}

std::string animation_file(const Animation& animation, const A3dFormat& format) {
  return framed(format.stream, [&](io::OStream& out) { write_animation(out, animation, format); });
}

std::string sound_script_file(const Animation& animation, const SoundScriptFormat& format) {
  return framed(format.stream, [&](io::OStream& out) { write_sound_script(out, animation, format); });
}

}  // namespace corva::kite::a3d
