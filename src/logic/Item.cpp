/*
 * Keeps an item's name and id in a private record that each item owns alone.
 */
#include "logic/Item.hpp"

#include "corva/LogChannel.hpp"

namespace corva::tidewell::logic {

static corva::LogChannel channel("Logic.Item", corva::log_channel_info, 0);

struct Item::Impl {
  std::string name;
  std::string id;
};

Item::Item(const std::string& name) : impl(std::make_unique<Impl>(Impl{name, {}})) {}
// The record is copied, not shared, so a later set_id on one item leaves the other's id alone.
Item::Item(const Item& other) : Obj(other), impl(std::make_unique<Impl>(*other.impl)) {}
Item::~Item() = default;

const std::string& Item::name() const { return impl->name; }
const std::string& Item::id() const { return impl->id; }
void Item::set_id(const std::string& id) { impl->id = id; }

}  // namespace corva::tidewell::logic
