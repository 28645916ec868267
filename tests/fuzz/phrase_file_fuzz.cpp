// A story phrase file, read as the text render control reads it; what reads
// whole must write back to bytes that read to the same bytes again, and each
// phrase's text is placed in the rectangle of its position and size.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "corva/io/IStream.hpp"
#include "corva/math/Rectangle2.hpp"
#include "corva/kite/screens/phrase_file.hpp"

namespace {

bool read(const std::string& bytes, corva::kite::TextRenderControl::Phrases& phrases,
          corva::kite::TextRenderControl::Loops& loops) {
  std::stringbuf buffer(bytes, std::ios_base::in | std::ios_base::binary);
  corva::io::IStream stream(&buffer);
  return corva::kite::read_phrase_file(stream, phrases, loops);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  corva::kite::TextRenderControl::Phrases phrases;
  corva::kite::TextRenderControl::Loops loops;
  if (!read(std::string(reinterpret_cast<const char*>(data), size), phrases, loops)) return 0;
  const std::string written = corva::kite::phrase_file_bytes(phrases, loops);
  if (!read(written, phrases, loops) || corva::kite::phrase_file_bytes(phrases, loops) != written) std::abort();
  volatile std::int64_t sink = 0;
  for (const auto& phrase : phrases) {
    const corva::math::Rectangle2<int> box(phrase->position, phrase->dimensions);
    sink = sink + box.dimensions().width + box.dimensions().height;
  }
  return 0;
}
