/*
 * Keeps a customer's requests in the order they were added and answers questions about them. What
 * is wanted is read from the first request's first tag, while the unserved count looks at the
 * whole list. Copies own their own list, so serving a request in a copy leaves the original as it
 * was.
 */
#include "logic/CustomerOrder.hpp"

#include <algorithm>
#include <ostream>

#include "corva/LogChannel.hpp"
#include "logic/ItemKind.hpp"

namespace corva::tidewell::logic {

static corva::LogChannel channel("Logic.CustomerOrder", corva::log_channel_info, 0);

struct CustomerOrder::Impl {
  // Stays -1 for an order made without a kind.
  int kind = -1;
  Requests requests;
};

CustomerOrder::CustomerOrder() : impl_(std::make_unique<Impl>()) {}
CustomerOrder::CustomerOrder(int kind) : impl_(std::make_unique<Impl>(Impl{kind, {}})) {}
CustomerOrder::CustomerOrder(const CustomerOrder& other) : impl_(std::make_unique<Impl>(*other.impl_)) {}

CustomerOrder& CustomerOrder::operator=(const CustomerOrder& other) {
  if (this != &other) *impl_ = *other.impl_;
  return *this;
}

CustomerOrder::~CustomerOrder() = default;

int CustomerOrder::kind() const { return impl_->kind; }

void CustomerOrder::add_request(const CustomerRequest& request) { impl_->requests.push_back(request); }

// The pointer leads into the list: adding requests leaves it valid, but clear() or an assignment
// to the order can end its life.
const CustomerRequest* CustomerOrder::first_request() const {
  return impl_->requests.empty() ? nullptr : &impl_->requests.front();
}

CustomerOrder::Requests::iterator CustomerOrder::begin() { return impl_->requests.begin(); }
CustomerOrder::Requests::iterator CustomerOrder::end() { return impl_->requests.end(); }
CustomerOrder::Requests::const_iterator CustomerOrder::begin() const { return impl_->requests.begin(); }
CustomerOrder::Requests::const_iterator CustomerOrder::end() const { return impl_->requests.end(); }

int CustomerOrder::unserved_count() const {
  return static_cast<int>(std::count_if(impl_->requests.begin(), impl_->requests.end(),
                                        [](const CustomerRequest& request) { return !request.is_served(); }));
}

// Removes the requests alone; the kind stays.
void CustomerOrder::clear() { impl_->requests.clear(); }

int CustomerOrder::first_item_kind() const {
  const CustomerRequest* first = first_request();
  // The empty check must come before first_tag(), which needs at least one tag.
  if (first == nullptr || first->requirement().empty()) return -1;
  return item_kind_type_of(first->requirement().first_tag());
}

std::string CustomerOrder::wanted_tag() const {
  // Besides ending a finished order, this covers one without requests: a count above zero proves
  // that first_request() is not null below.
  if (unserved_count() == 0) return {};
  const CustomerRequestTags& wanted = first_request()->requirement();
  return wanted.empty() ? std::string() : wanted.first_tag();
}

std::ostream& operator<<(std::ostream& stream, const CustomerOrder& order) {
  if (order.impl_->requests.empty()) return stream << "Order is empty" << std::endl;
  for (const CustomerRequest& request : order.impl_->requests) stream << request.requirement() << '\n';
  return stream;
}

}  // namespace corva::tidewell::logic
