#pragma once

#include <memory>

#include "logic/CustomerRequestTags.hpp"
#include "logic/Obj.hpp"

namespace corva::tidewell::logic {

// One wish of a customer's order: what item will do, and whether it has
// been handed over.
class CustomerRequest : public Obj {
 public:
  explicit CustomerRequest(const CustomerRequestTags& requirement);
  CustomerRequest(const CustomerRequest& other);
  CustomerRequest& operator=(const CustomerRequest& other);
  ~CustomerRequest() override;

  // Exchanges the two requests' contents through a copy.
  void swap(CustomerRequest& other);

  const CustomerRequestTags& requirement() const;

  bool is_served() const;
  // Once served, a request stays served.
  void set_served();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::tidewell::logic
