/*
 * Stores the item names a request asks for, with an optional item id, and decides whether an
 * offered item fits. Sorting happens on adding, so matching and printing can rely on the order.
 */
#include "logic/CustomerRequestTags.hpp"

#include <algorithm>
#include <ostream>
#include <vector>

#include "corva/LogChannel.hpp"
#include "logic/Item.hpp"

namespace corva::tidewell::logic {

static corva::LogChannel channel("Logic.CustomerRequestTags", corva::log_channel_info, 0);

struct CustomerRequestTags::Impl {
  std::vector<std::string> tags;
  std::string item_id;
};

CustomerRequestTags::CustomerRequestTags() : impl_(std::make_unique<Impl>()) {}
CustomerRequestTags::CustomerRequestTags(const CustomerRequestTags& other) : impl_(std::make_unique<Impl>(*other.impl_)) {}
CustomerRequestTags& CustomerRequestTags::operator=(const CustomerRequestTags& other) {
  *impl_ = *other.impl_;
  return *this;
}
CustomerRequestTags::~CustomerRequestTags() = default;

void CustomerRequestTags::add_tag(ItemKind kind) { add_tag(name_of(kind)); }

void CustomerRequestTags::add_tag(const std::string& tag) {
  impl_->tags.push_back(tag);
  // Sorting after each addition makes the front the smallest tag: "toy" and then "juice" leave
  // "juice" first. A repeated tag is kept and counted by size().
  std::sort(impl_->tags.begin(), impl_->tags.end());
}

const std::string& CustomerRequestTags::item_id() const { return impl_->item_id; }
void CustomerRequestTags::set_item_id(const std::string& id) { impl_->item_id = id; }

bool CustomerRequestTags::empty() const { return impl_->tags.empty(); }
int CustomerRequestTags::size() const { return static_cast<int>(impl_->tags.size()); }
const std::string& CustomerRequestTags::first_tag() const { return impl_->tags.front(); }

// The check for empty tags comes first because first_tag() may not be called without one. Name and
// id must both match once an id is set.
bool CustomerRequestTags::accepts(const Item& item) const {
  return !empty() && item.name() == first_tag() && (item_id().empty() || item.id() == item_id());
}

std::ostream& operator<<(std::ostream& stream, const CustomerRequestTags& tags) {
  // Empty for the first tag, so no comma leads the line.
  const char* separator = "";
  for (const std::string& tag : tags.impl_->tags) {
    stream << separator << tag;
    separator = ", ";
  }
  return stream;
}

}  // namespace corva::tidewell::logic
