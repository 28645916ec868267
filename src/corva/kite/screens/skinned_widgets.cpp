/*
 * Dresses engine widgets with values looked up in the toolkit skin and takes them out of their
 * container at the end of their life. The skin is asked for anew in each call, while the images
 * found are kept as bare pointers.
 */
#include "corva/kite/screens/skinned_widgets.hpp"

#include "corva/kite/screens/ToolkitHost.hpp"
#include "engine/Widget.hpp"

namespace corva::kite {

// Both widgets are held by reference and have to outlive the link.
ParentLink::~ParentLink() { parent_.RemoveWidget(&child_); }

void ParentLink::attach() { parent_.AddWidget(&child_); }

// A missing image leaves the later ones null as well, and current_ with them; show then answers
// false until a complete set is read.
void ThreeStateImages::read(const std::string& normal_id, const std::string& active_id,
                            const std::string& selected_id) {
  ToolkitSkin& skin = toolkit_skin();
  normal_ = skin.find_image(normal_id);
  active_ = normal_ != nullptr ? skin.find_image(active_id) : nullptr;
  selected_ = active_ != nullptr ? skin.find_image(selected_id) : nullptr;
  current_ = complete() ? normal_ : nullptr;
}

bool ThreeStateImages::show(Kite::Image* image) {
  if (!complete() || current_ == image) return false;
  current_ = image;
  return true;
}

void place_by_skin(Kite::Widget& widget, const std::string& path) {
  ToolkitSkin& skin = toolkit_skin();
  const math::Point2<int> position = skin.position(path);
  const math::Dimensions2<int> dimensions = skin.dimensions(path);
  widget.Resize(position.x, position.y, dimensions.width, dimensions.height);
}

void color_from_skin(Kite::Widget& widget, int index, const std::string& path) {
  ToolkitSkin& skin = toolkit_skin();
  if (skin.attribute_exist(path, "color")) widget.SetColor(index, skin.color(path));
}

void frame_colors_from_skin(Kite::Widget& widget, bool has_background_image, const std::string& path) {
  const Kite::Color transparent(0, 0, 0, 0);
  // Cleared first, so a colour the skin does not give stays transparent.
  widget.SetColor(0, transparent);
  widget.SetColor(1, transparent);
  if (has_background_image) return;
  color_from_skin(widget, 0, path + "/background");
  color_from_skin(widget, 1, path + "/border");
}

}  // namespace corva::kite
