#pragma once

#include <iosfwd>
#include <list>
#include <memory>
#include <string>

#include "logic/CustomerRequest.hpp"

namespace corva::tidewell::logic {

// The kind of the orders the interface makes (generated orders and the litter
// balloons' orders): each request is shown by the picture of its item.
inline constexpr int order_kind_by_image = 3;

// What a customer wants right now: its requests, in order. The interface's
// order generator fills orders; the customer matches offered items against
// them, and the router and the orders controller count what is still unserved.
class CustomerOrder {
 public:
  using Requests = std::list<CustomerRequest>;

  // An empty order of kind -1.
  CustomerOrder();
  explicit CustomerOrder(int kind);
  CustomerOrder(const CustomerOrder& other);
  // Copies the kind and the requests.
  CustomerOrder& operator=(const CustomerOrder& other);
  virtual ~CustomerOrder();

  int kind() const;

  // Appends a copy of the request.
  void add_request(const CustomerRequest& request);
  // Null when the order has no request.
  const CustomerRequest* first_request() const;
  Requests::iterator begin();
  Requests::iterator end();
  Requests::const_iterator begin() const;
  Requests::const_iterator end() const;

  int unserved_count() const;
  void clear();

  // The ItemKind of the first request's first tag, served or not; -1 when
  // there is no request or its tags are empty.
  int first_item_kind() const;
  // The first request's first tag while anything is unserved, else empty.
  std::string wanted_tag() const;

  // "Order is empty" for an order without requests, else one line of tags
  // per request.
  friend std::ostream& operator<<(std::ostream& stream, const CustomerOrder& order);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::tidewell::logic
