// An image animation's "_anim.dat" frame table, read from a file as the skin
// reads one; every frame of a table that loads is then asked for, and one
// beyond the count.
#include <cstdint>
#include <string>

#include "corva/kite/gui/AnimationOptimizedData.hpp"
#include "fuzz_input.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = fuzz_support::write_input("flag_anim.dat", data, size);
  corva::kite::AnimationOptimizedData table;
  if (!table.load(path)) return 0;
  volatile std::int64_t sink = table.frame_size().x;
  for (std::size_t i = 0; i <= table.frames_count(); ++i) sink = sink + table.frame(i).rectangle.right;
  return 0;
}
