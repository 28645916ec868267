// The HTTP client's response decoder, fed in pieces as a connection delivers
// them: the first byte of the input sets the piece size.
#include <cstddef>
#include <cstdint>

#include "engine/HTTPResponseReader.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t piece = data[0] % 64 + 1;
  const char* bytes = reinterpret_cast<const char*>(data + 1);
  std::size_t left = size - 1;
  // A small limit, so that the bound is reached as well.
  Kite::HTTPResponseReader response(4096);
  while (left > 0 && response.GetState() == Kite::HTTPResponseReader::Reading) {
    const std::size_t count = left < piece ? left : piece;
    response.Receive(bytes, count);
    bytes += count;
    left -= count;
  }
  if (response.GetContent().size() > 4096) __builtin_trap();
  return 0;
}
