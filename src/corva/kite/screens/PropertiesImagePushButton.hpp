#pragma once

#include <array>
#include <memory>
#include <string>

#include "corva/kite/screens/PushButtonLook.hpp"

namespace corva::kite {

class KitePropertyHolder;

// An image push button whose normal image is the file named by the
// "normal_image_path" property of its skin path, so that the property editor
// can exchange the picture while the game runs. It shares its images.
class PropertiesImagePushButton : public StateChangeButton {
 public:
  // An empty skin path registers no property; the images then come only
  // from the setters.
  PropertiesImagePushButton(Control& parent, const std::string& skin_path);
  ~PropertiesImagePushButton() override;

  bool is_layout_editable() override { return true; }
  void on_draw(Kite::Graphics& g) override;

  // Also shown at once.
  void set_normal_image(std::shared_ptr<Kite::Image> image);
  void set_active_image(std::shared_ptr<Kite::Image> image);
  void set_selected_image(std::shared_ptr<Kite::Image> image);

  Kite::Image* current_image() const { return current_.get(); }

 protected:
  void on_state_changed(ButtonChange change) override;

 private:
  // Loads every image again from its path: the others have no path, so
  // images given to the setters are dropped.
  void set_normal_image_path(const std::string& path);

  std::array<std::shared_ptr<Kite::Image>, 4> images_;  // by state index
  std::array<std::string, 4> paths_;
  std::shared_ptr<Kite::Image> current_;
  std::unique_ptr<KitePropertyHolder> holder_;
};

}  // namespace corva::kite
