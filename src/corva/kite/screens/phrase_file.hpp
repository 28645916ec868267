#pragma once

#include <string>

#include "corva/kite/screens/TextRenderControl.hpp"

namespace corva::io {
class IStream;
}

// The story phrase file beside a comic animation: little-endian int32 and
// float32 values, strings as an int32 byte count and the bytes. A version
// word (0), the phrases with a version word each, then the loops with a
// version word each.
namespace corva::kite {

// The animation path with the extension of its file name replaced by
// "_phrases.bin" (appended when the name has none).
std::string phrase_file_path(const std::string& animation_path);

// Reads a whole phrase file. A damaged one (cut short, negative counts,
// strings longer than the file) fails the stream and leaves both lists as
// they were.
bool read_phrase_file(io::IStream& in, TextRenderControl::Phrases& phrases, TextRenderControl::Loops& loops);

// The bytes of the phrase file of these phrases and loops.
std::string phrase_file_bytes(const TextRenderControl::Phrases& phrases, const TextRenderControl::Loops& loops);

}  // namespace corva::kite
