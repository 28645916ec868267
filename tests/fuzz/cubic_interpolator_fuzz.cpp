// A cubic key curve of points read from its binary form, then evaluated
// before, across and after its keys, prepared again and written back, as a
// flight would use a curve it read.
#include <cstdint>
#include <sstream>
#include <string>

#include "corva/io/IStream.hpp"
#include "corva/io/OStream.hpp"
#include "gui/renderers/CubicInterpolator.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::stringbuf buffer(std::string(reinterpret_cast<const char*>(data), size),
                        std::ios_base::in | std::ios_base::binary);
  corva::io::IStream stream(&buffer);
  corva::g::CubicInterpolator<corva::math::Vector2<float>> curve;
  curve.load(stream);
  const auto& keys = curve.keys();
  const float first = keys.empty() ? 0.0f : keys.front().time;
  const float last = keys.empty() ? 1.0f : keys.back().time;
  for (int step = -1; step <= 9; ++step) curve.value(first + (last - first) * static_cast<float>(step) / 8);
  curve.set_bias(0.5f);
  curve.value(last);
  std::stringbuf out(std::ios_base::out | std::ios_base::binary);
  corva::io::OStream writer(&out);
  curve.save(writer);
  return 0;
}
