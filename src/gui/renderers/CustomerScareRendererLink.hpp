#pragma once

#include <memory>

#include "gui/renderers/CustomerImageRendererLink.hpp"

namespace corva::kite {
class Control;
class KitePropertyHolder;
}  // namespace corva::kite

namespace corva::tidewell::gui {

// The fright smile of a customer the shark has scared; once shown it stays.
class CustomerScareRendererLink : public CustomerImageRendererLink {
 public:
  CustomerScareRendererLink(kite::Control& desktop, const std::shared_ptr<logic::Customer>& customer);
  ~CustomerScareRendererLink() override;

  void show() { set_shown(true); }

 private:
  std::unique_ptr<kite::KitePropertyHolder> holder_;
};

}  // namespace corva::tidewell::gui
