/*
 * Greys out a screen while modal screens cover it. The factory builds the drawer from skin
 * settings and lays it over the screen's control. Each update checks the stack: when the screen
 * becomes covered it captures and greys a picture once, then raises the alpha, and when uncovered
 * it drops the picture. Drawing does nothing without a picture.
 */
#include "corva/kite/screens/InactiveScreenDrawer.hpp"

#include "corva/ProfileScope.hpp"
#include "corva/kite/screens/BasicScreen.hpp"
#include "corva/kite/screens/InactiveScreenDrawer_BlackAndWhite.hpp"
#include "corva/kite/screens/ScreenControl.hpp"
#include "corva/kite/screens/ScreenSystem.hpp"
#include "corva/kite/screens/ToolkitHost.hpp"
#include "corva/kite/utils/screen_capture.hpp"
#include "engine/Graphics.hpp"
#include "engine/MemoryImage.hpp"

namespace corva::kite {

InactiveScreenDrawer::InactiveScreenDrawer(BasicScreen& screen)
    : Control(screen.control(), ""), screen_(screen) {}

std::shared_ptr<InactiveScreenDrawer> make_inactive_screen_drawer(BasicScreen& screen) {
  const std::string path = screen.skin_path() + "/InactiveScreenDrawer" + "/BlackAndWhite";
  ToolkitSkin& skin = toolkit_properties_skin();
  if (!skin.attribute_exist(path, "enabled") || !skin.bool_value(path, "enabled", false)) return nullptr;
  auto drawer = std::make_shared<InactiveScreenDrawer_BlackAndWhite>(screen, path);
  drawer->set_position(screen.control().position());
  drawer->set_dimensions(screen.control().dimensions());
  return drawer;
}

void convert_to_grey(Kite::MemoryImage& image) {
  ProfileScope scope("convert_to_grey");
  std::uint32_t* bits = image.GetBits();
  const int count = image.GetWidth() * image.GetHeight();
  for (int i = 0; i < count; ++i) {
    const std::uint32_t argb = bits[i];
    // Opaque or not, the alpha byte is kept apart: 0x80FF0000 has a mean of 255 / 3 = 85 and
    // becomes 0x80555555.
    const std::uint32_t grey = ((argb >> 16 & 0xFF) + (argb >> 8 & 0xFF) + (argb & 0xFF)) / 3;
    bits[i] = (argb & 0xFF000000u) | grey << 16 | grey << 8 | grey;
  }
  // The pixels were written directly through the bits pointer, so the image has to be told that
  // they changed.
  image.NoteBitsChanged();
}

void draw_image_with_alpha(Kite::Graphics& g, Kite::Image& image, const math::Point2<int>& point, int alpha) {
  const bool colorize = g.GetColorizeImages();
  const Kite::Color color = g.GetColor();
  g.SetColor(Kite::Color(255, 255, 255, alpha));
  g.SetColorizeImages(true);
  g.DrawImage(&image, point.x, point.y);
  g.SetColor(color);
  g.SetColorizeImages(colorize);
}

InactiveScreenDrawer_BlackAndWhite::InactiveScreenDrawer_BlackAndWhite(BasicScreen& screen,
                                                                       const std::string& skin_path)
    : InactiveScreenDrawer(screen),
      alpha_inc_time_(toolkit_properties_skin().float_variator_or(skin_path, "alpha_inc_time", 1.0f)) {}

InactiveScreenDrawer_BlackAndWhite::~InactiveScreenDrawer_BlackAndWhite() = default;

// Walks from the top of the stack down to this screen, skipping blank entries. One non-modal
// screen on the way makes the answer false, and so does being the top screen, since nothing modal
// was met.
bool InactiveScreenDrawer_BlackAndWhite::is_covered() const {
  const screens::ScreenSystem& system = screen().system();
  if (!system.contains(screen())) return false;
  bool modal_above = false;
  const auto& stack = system.stack();
  for (auto it = stack.rbegin(); it != stack.rend() && *it != &screen(); ++it) {
    if (*it == nullptr) continue;
    if (!(*it)->is_modal()) return false;
    modal_above = true;
  }
  return modal_above;
}

void InactiveScreenDrawer_BlackAndWhite::on_update(float dt) {
  if (!is_covered()) {
    grey_image_.reset();
    return;
  }
  if (!grey_image_) {
    ProfileScope scope("m_screen_image_black_and_white creation");
    grey_image_ = create_screen_image(screen());
    convert_to_grey(*grey_image_);
    // Each new covering fades in from the start, even if an earlier one had reached full alpha.
    alpha_ = 0.0f;
  }
  // Kept as a float so that small steps add up: with a time of 1 and a dt of 0.02 each update adds
  // 5.1, reaching 255 after about 50 updates.
  alpha_ = std::min(alpha_ + dt * 255.0f / alpha_inc_time_, 255.0f);
}

void InactiveScreenDrawer_BlackAndWhite::on_draw(Kite::Graphics& g) {
  if (grey_image_) draw_image_with_alpha(g, *grey_image_, {0, 0}, static_cast<int>(alpha_));
}

}  // namespace corva::kite
