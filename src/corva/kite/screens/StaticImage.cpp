/*
 * Shows an image by passing drawing, scale and mirroring on to an image spot that each constructor
 * creates. The image comes from a skin path through load, or from a caller through set_image. The
 * two treat size in opposite ways: load keeps the control's size and gives it to the spot, while
 * set_image makes the control take the size of the image.
 */
#include "corva/kite/screens/StaticImage.hpp"

#include "corva/kite/screens/ImageSpot.hpp"
#include "corva/kite/screens/ToolkitHost.hpp"
#include "engine/Image.hpp"

namespace corva::kite {

StaticImage::StaticImage() : spot_(std::make_unique<ImageSpot>()) {}

StaticImage::StaticImage(const std::string& skin_path)
    : BasicStatic(skin_path), path_(skin_path), spot_(std::make_unique<ImageSpot>()) {
  load();
}

StaticImage::StaticImage(Control& parent) : BasicStatic(parent, ""), spot_(std::make_unique<ImageSpot>()) {}

StaticImage::StaticImage(Control& parent, const std::string& skin_path)
    : BasicStatic(parent, skin_path), path_(skin_path), spot_(std::make_unique<ImageSpot>()) {
  load();
}

StaticImage::~StaticImage() = default;

void StaticImage::on_draw(Kite::Graphics& g) { spot_->draw(&g); }

void StaticImage::on_resized() { spot_->set_dimensions(dimensions()); }

void StaticImage::set_path(const std::string& path) {
  // Compares paths, not images: after set_image, setting the same path again does not bring the
  // skin's image back.
  if (path == path_) return;
  path_ = path;
  load();
}

Kite::Image* StaticImage::image() const { return spot_->image(); }

void StaticImage::set_image(Kite::Image* image) {
  spot_->set_image(image);
  size_to_image();
}

void StaticImage::set_image(std::shared_ptr<Kite::Image> image) {
  spot_->set_image(std::move(image));
  size_to_image();
}

void StaticImage::set_scale(float scale) { spot_->set_scale(scale); }
float StaticImage::scale() const { return spot_->scale(); }
void StaticImage::set_mirrored(bool mirrored) { spot_->set_mirrored(mirrored); }
bool StaticImage::is_mirrored() const { return spot_->is_mirrored(); }
Control::Dimensions StaticImage::image_dimensions() const { return spot_->image_dimensions(); }

// The image stays owned by the skin's cache or the resources.
void StaticImage::load() {
  // An empty path leaves the spot untouched, so set_path("") keeps the image shown before.
  if (path_.empty()) return;
  ToolkitSkin& skin = toolkit_skin();
  Kite::Image* image = skin.node_image(path_).get();
  if (image == nullptr) image = skin.find_image(path_);
  spot_->set_image(image);
  spot_->set_dimensions(dimensions());
}

void StaticImage::size_to_image() {
  if (Kite::Image* image = spot_->image()) set_dimensions({image->GetWidth(), image->GetHeight()});
}

}  // namespace corva::kite
