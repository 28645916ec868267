#pragma once

#include <memory>

#include "corva/math/Point2.hpp"
#include "gui/renderers/RendererLink.hpp"

namespace Kite {
class MemoryImage;
}

namespace corva::tidewell::logic {
class Customer;
}

namespace corva::tidewell::gui {

// A sign over a customer (bonus, mood, fright): an image centred on the
// customer's position moved by an offset, drawn while shown and while the
// customer exists.
class CustomerImageRendererLink : public RendererLink {
 public:
  ~CustomerImageRendererLink() override;

  void on_update(float dt) override;
  void on_draw(Kite::Graphics& g) override;
  bool is_shown() const { return shown_; }

 protected:
  explicit CustomerImageRendererLink(const std::shared_ptr<logic::Customer>& customer);

  void set_image(const std::shared_ptr<Kite::MemoryImage>& image);
  void set_shown(bool shown) { shown_ = shown; }
  // For a live updater; lives as long as the link.
  math::Point2<int>& offset() { return offset_; }
  std::shared_ptr<logic::Customer> customer() const { return customer_.lock(); }

 private:
  struct Spot;
  std::weak_ptr<logic::Customer> customer_;
  std::unique_ptr<Spot> spot_;
  math::Point2<int> offset_;
  bool shown_ = false;
};

}  // namespace corva::tidewell::gui
