#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace contentgen {

// The bytes of an Ogg Vorbis file of 16-bit mono samples. The stream serial
// number is fixed and nothing depends on the clock, so the same samples give
// the same file.
std::string ogg_vorbis_file(const std::vector<std::int16_t>& pcm, int rate, float quality);

}  // namespace contentgen
