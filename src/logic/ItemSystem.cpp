/*
 * Keeps a holder's items in one vector of shared pointers, so the same item can be listed more
 * than once. The add methods all end in the append helper, which checks the room, and both
 * removals go through the remove_if helper; the two helpers also clear the flag by which
 * change_count decides whether to advance. Pointers taken from begin and end point into the
 * vector, so an add or a removal may invalidate them.
 */
#include "logic/ItemSystem.hpp"

#include <algorithm>
#include <ostream>
#include <vector>

#include "corva/Exception.hpp"
#include "corva/LogChannel.hpp"
#include "logic/Item.hpp"
#include "logic/ItemNormalProperty.hpp"

namespace corva::tidewell::logic {

static corva::LogChannel channel("Logic.ItemSystem", corva::log_channel_info, 0);

namespace {

// An item that carries no such property counts as not retained. The item must not be null, since
// it is dereferenced.
bool is_retained(const std::shared_ptr<Item>& item) {
  const auto normal = property<ItemNormalProperty>(*item);
  return normal && normal->retained();
}

}  // namespace

struct ItemSystem::Impl {
  std::vector<std::shared_ptr<Item>> items;
  // Compared as unsigned, so -1 never refuses.
  int capacity = -1;
  int change_count = 0;
  bool counted = false;

  // With capacity 5 and 3 items held, 2 more fit (5 <= 5) and 3 more do not (6 > 5).
  bool has_room_for(std::size_t n) const {
    return items.size() + n <= static_cast<unsigned int>(capacity);
  }

  template <class Iterator>
  void append(Iterator first, Iterator last) {
    const auto n = static_cast<std::size_t>(std::distance(first, last));
    // Returns before the flag is cleared, so an empty or refused add does not advance the change
    // count.
    if (n == 0 || !has_room_for(n)) return;
    items.insert(items.end(), first, last);
    counted = false;
  }

  template <class Predicate>
  void remove_if(Predicate removed) {
    items.erase(std::remove_if(items.begin(), items.end(), removed), items.end());
    // Cleared even if nothing matched, so a removal without effect still advances the next
    // reading.
    counted = false;
  }
};

ItemSystem::ItemSystem() : impl(std::make_unique<Impl>()) {}
ItemSystem::~ItemSystem() = default;

bool ItemSystem::empty() const { return impl->items.empty(); }
unsigned int ItemSystem::size() const { return static_cast<unsigned int>(impl->items.size()); }
int ItemSystem::capacity() const { return impl->capacity; }

void ItemSystem::set_capacity(unsigned int capacity) {
  impl->capacity = static_cast<int>(capacity);
  if (impl->items.size() > capacity)
    corva::raise_runtime_error(CORVA_HERE, "Invariant failed for ItemSystem capacity");
}

const std::shared_ptr<Item>* ItemSystem::begin() const {
  return impl->items.empty() ? nullptr : impl->items.data();
}

// With no items this is null plus 0, again null, so a range loop runs no steps.
const std::shared_ptr<Item>* ItemSystem::end() const { return begin() + impl->items.size(); }

void ItemSystem::add(const std::shared_ptr<Item>& item) { add_range(&item, 1); }

void ItemSystem::add_range(const std::shared_ptr<Item>* items, int n) {
  if (n > 0) impl->append(items, items + n);
}

void ItemSystem::add_all(const ItemSystem& other) {
  // Taken before appending, so that adding a system to itself stays bounded.
  const std::vector<std::shared_ptr<Item>> others = other.impl->items;
  impl->append(others.begin(), others.end());
}

void ItemSystem::remove(const std::shared_ptr<Item>& item) {
  const bool retained = is_retained(item);
  impl->remove_if([&](const std::shared_ptr<Item>& held) { return !retained && held == item; });
}

void ItemSystem::remove_unretained() {
  impl->remove_if([](const std::shared_ptr<Item>& held) { return !is_retained(held); });
}

bool ItemSystem::contains_item(const std::shared_ptr<Item>& item) const {
  return std::find(impl->items.begin(), impl->items.end(), item) != impl->items.end();
}

bool ItemSystem::contains_id(const std::string& id) const {
  return std::any_of(impl->items.begin(), impl->items.end(),
                     [&](const std::shared_ptr<Item>& held) { return held->id() == id; });
}

std::shared_ptr<Item> ItemSystem::find(const std::string& name) const {
  const auto found = std::find_if(impl->items.begin(), impl->items.end(),
                                  [&](const std::shared_ptr<Item>& held) { return held->name() == name; });
  return found == impl->items.end() ? nullptr : *found;
}

int ItemSystem::count_retained() const {
  return static_cast<int>(std::count_if(impl->items.begin(), impl->items.end(), is_retained));
}

int ItemSystem::copy_items(std::shared_ptr<Item>* out, unsigned int n) const {
  const std::size_t copied = std::min<std::size_t>(n, impl->items.size());
  std::copy_n(impl->items.begin(), copied, out);
  return static_cast<int>(copied);
}

// Changes are only flagged when they happen and are counted here: a first read gives 1, two adds
// then make the next read 2, and another read stays at 2. The const method can write the count
// because it lies behind the impl pointer.
int ItemSystem::change_count() const {
  if (!impl->counted) {
    ++impl->change_count;
    impl->counted = true;
  }
  return impl->change_count;
}

std::ostream& operator<<(std::ostream& stream, const ItemSystem& items) {
  if (items.empty()) return stream << "Item system is empty";
  for (const auto& item : items) stream << item->name() << '\n';
  return stream;
}

}  // namespace corva::tidewell::logic
