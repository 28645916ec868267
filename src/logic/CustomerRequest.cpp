/*
 * Holds one request's tags and its served flag behind a pointer that each request owns alone.
 * Copying and assigning take over the flag with the tags, so a copy of a served request is served
 * too.
 */
#include "logic/CustomerRequest.hpp"

#include "corva/LogChannel.hpp"

namespace corva::tidewell::logic {

static corva::LogChannel channel("Logic.CustomerRequest", corva::log_channel_info, 0);

struct CustomerRequest::Impl {
  CustomerRequestTags requirement;
  bool served = false;
};

// The flag is not given here and takes its default, so a new request is unserved.
CustomerRequest::CustomerRequest(const CustomerRequestTags& requirement)
    : impl_(std::make_unique<Impl>(Impl{requirement})) {}

CustomerRequest::CustomerRequest(const CustomerRequest& other)
    : Obj(other), impl_(std::make_unique<Impl>(*other.impl_)) {}

CustomerRequest& CustomerRequest::operator=(const CustomerRequest& other) {
  Obj::operator=(other);
  *impl_ = *other.impl_;
  return *this;
}

CustomerRequest::~CustomerRequest() = default;

void CustomerRequest::swap(CustomerRequest& other) {
  // The copy keeps this request's contents, which the next assignment overwrites.
  CustomerRequest kept(*this);
  *this = other;
  other = kept;
}

const CustomerRequestTags& CustomerRequest::requirement() const { return impl_->requirement; }

bool CustomerRequest::is_served() const { return impl_->served; }
void CustomerRequest::set_served() { impl_->served = true; }

}  // namespace corva::tidewell::logic
