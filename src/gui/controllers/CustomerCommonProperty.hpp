#pragma once

#include <memory>

#include "corva/type_name.hpp"
#include "logic/ObjProperty.hpp"

namespace corva::tidewell::logic {
class Customer;
class Obj;
}  // namespace corva::tidewell::logic

namespace corva::tidewell::gui {

class CustomerMoodRendererLink;
class CustomerOrderControl;
class CustomerScareRendererLink;

// Keeps a customer's order control and the mood and scare links of its
// renderer alive as long as the customer exists.
class CustomerCommonProperty : public logic::ObjProperty {
 public:
  CustomerCommonProperty();
  ~CustomerCommonProperty() override;

  void set_order_control(std::shared_ptr<CustomerOrderControl> control);
  const std::shared_ptr<CustomerOrderControl>& order_control() const;
  void set_mood_link(std::shared_ptr<CustomerMoodRendererLink> link);
  const std::shared_ptr<CustomerMoodRendererLink>& mood_link() const;
  void set_scare_link(std::shared_ptr<CustomerScareRendererLink> link);
  const std::shared_ptr<CustomerScareRendererLink>& scare_link() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

std::shared_ptr<CustomerCommonProperty> add_customer_common_property(const std::shared_ptr<logic::Customer>& customer);
// Empty when the object has none.
std::shared_ptr<CustomerCommonProperty> customer_common_property(const logic::Obj& object);

}  // namespace corva::tidewell::gui

CORVA_TYPE_NAME(corva::tidewell::gui::CustomerCommonProperty, "class corva::tidewell::gui::CustomerCommonProperty");
