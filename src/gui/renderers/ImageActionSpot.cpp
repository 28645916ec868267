/*
 * Draws one skin picture, fetched once on construction, at the position and alpha that hold when
 * on_draw() runs, so moving or fading the spot needs no code here.
 */
#include "gui/renderers/ImageActionSpot.hpp"

#include "corva/kite/gui/Skin.hpp"
#include "corva/kite/utils/drawing.hpp"
#include "gui/characters/image_set_files.hpp"
#include "engine/MemoryImage.hpp"

namespace corva::tidewell::gui {

ImageActionSpot::ImageActionSpot(const std::string& skin_path)
    : image_(required_properties_skin().node_image(skin_path)) {}

ImageActionSpot::~ImageActionSpot() = default;

void ImageActionSpot::on_draw(Kite::Graphics* g) {
  kite::draw_image_alpha(image_.get(), g, position().x, position().y, alpha(), 0);
}

}  // namespace corva::tidewell::gui
