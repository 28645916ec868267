// An ".a3d" animation file read as the loader reads one (a current or legacy
// stream, by its header), then, when it loads, evaluated with an image in
// every map at a few times, as drawing would: a file that passes the load's
// checks must be safe to evaluate.
#include <cstdint>
#include <sstream>
#include <stdexcept>
#include <string>

#include "animation/Animation.hpp"
#include "animation/Object.hpp"
#include "corva/io/IStream.hpp"
#include "engine/Image.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::stringbuf buffer(std::string(reinterpret_cast<const char*>(data), size),
                        std::ios_base::in | std::ios_base::binary);
  corva::io::IStream stream(&buffer);
  stream.detect_format();
  corva::kite::a3d::Animation animation;
  try {
    corva::kite::a3d::Animation::read(stream, animation);
  } catch (const std::runtime_error&) {
    return 0;
  }
  auto image = std::make_shared<Kite::Image>();
  image->mWidth = 4;
  image->mHeight = 4;
  for (const auto& object : animation.objects()) {
    auto& map = object->material.map;
    map.set_images(std::vector<corva::kite::a3d::Map::Image>(map.frames.size(), image), "");
    map.set_image(image);
  }
  for (const float time : {0.0f, 0.5f, 1.75f, animation.play_time()}) {
    animation.dimensions(time);
    for (const auto& [name, controller] : animation.controllers()) animation.named_controller_matrix(name, time);
  }
  return 0;
}
