// An ".a3d" animation file read as the loader reads one (a current or legacy
// stream, by its header), then, when it loads, evaluated with an image in
// every map at a few times, as drawing would, and drawn once onto a small
// picture: a file that passes the load's checks must be safe to evaluate and
// to draw.
#include <cstdint>
#include <sstream>
#include <stdexcept>
#include <string>

#include "animation/Animation.hpp"
#include "animation/Object.hpp"
#include "corva/io/IStream.hpp"
#include "engine/Graphics.hpp"
#include "engine/MemoryImage.hpp"
#include "engine/rasteriser/Rasteriser.hpp"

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
  static const bool raster_table = (Kite::InitRasterTable(), true);
  (void)raster_table;
  auto image = std::make_shared<Kite::MemoryImage>();
  image->Create(4, 4);
  for (const auto& object : animation.objects()) {
    auto& map = object->material.map;
    map.set_images(std::vector<corva::kite::a3d::Map::Image>(map.frames.size(), image), "");
    map.set_image(image);
  }
  for (const float time : {0.0f, 0.5f, 1.75f, animation.play_time()}) {
    animation.dimensions(time);
    for (const auto& [name, controller] : animation.controllers()) animation.named_controller_matrix(name, time);
  }
  Kite::MemoryImage canvas;
  canvas.Create(16, 16);
  Kite::Graphics graphics(&canvas);
  animation.render_at(graphics, 0.0f, 0.0f, 0.0f, 1.0f, Kite::Color(255, 255, 255, 255), -1);
  return 0;
}
