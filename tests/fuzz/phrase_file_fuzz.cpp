// A story phrase file, read as the text render control reads it; what reads
// whole must write back to bytes that read to the same bytes again.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "corva/io/IStream.hpp"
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
  return 0;
}
