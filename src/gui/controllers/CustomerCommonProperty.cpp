/*
 * Keeps three shared pointers in a private struct and returns them by const reference, so reading
 * one copies nothing and a reference that is held on to shows the next pointer set. Each of them
 * is empty until its setter runs, and setting a new one gives up this property's share in the old
 * one. The free functions attach the property to a customer and find it again by its type.
 */
#include "gui/controllers/CustomerCommonProperty.hpp"

#include <utility>

#include "logic/Customer.hpp"

namespace corva::tidewell::gui {

struct CustomerCommonProperty::Impl {
  std::shared_ptr<CustomerOrderControl> order_control;
  std::shared_ptr<CustomerMoodRendererLink> mood_link;
  std::shared_ptr<CustomerScareRendererLink> scare_link;
};

CustomerCommonProperty::CustomerCommonProperty() : impl_(std::make_unique<Impl>()) {}
// Defined here because unique_ptr needs the complete Impl to delete it, and the header only
// declares that type.
CustomerCommonProperty::~CustomerCommonProperty() = default;

void CustomerCommonProperty::set_order_control(std::shared_ptr<CustomerOrderControl> control) {
  impl_->order_control = std::move(control);
}

const std::shared_ptr<CustomerOrderControl>& CustomerCommonProperty::order_control() const {
  return impl_->order_control;
}

void CustomerCommonProperty::set_mood_link(std::shared_ptr<CustomerMoodRendererLink> link) {
  impl_->mood_link = std::move(link);
}

const std::shared_ptr<CustomerMoodRendererLink>& CustomerCommonProperty::mood_link() const {
  return impl_->mood_link;
}

void CustomerCommonProperty::set_scare_link(std::shared_ptr<CustomerScareRendererLink> link) {
  impl_->scare_link = std::move(link);
}

const std::shared_ptr<CustomerScareRendererLink>& CustomerCommonProperty::scare_link() const {
  return impl_->scare_link;
}

std::shared_ptr<CustomerCommonProperty> add_customer_common_property(const std::shared_ptr<logic::Customer>& customer) {
  return logic::add_property<CustomerCommonProperty>(customer);
}

std::shared_ptr<CustomerCommonProperty> customer_common_property(const logic::Obj& object) {
  return logic::property<CustomerCommonProperty>(object);
}

}  // namespace corva::tidewell::gui
