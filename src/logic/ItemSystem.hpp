#pragma once

#include <iosfwd>
#include <memory>
#include <string>

namespace corva::tidewell::logic {

class Item;

// The bounded list of items that one holder carries, in insertion order.
// Additions beyond the capacity are refused whole; retained items are never
// removed; the change count lets views redraw only after a change.
class ItemSystem {
 public:
  ItemSystem();
  ItemSystem(const ItemSystem&) = delete;
  ItemSystem& operator=(const ItemSystem&) = delete;
  ~ItemSystem();

  bool empty() const;
  unsigned int size() const;
  // -1 when unlimited.
  int capacity() const;
  // Stores the capacity; holding more items than it raises "Invariant failed
  // for ItemSystem capacity", with the new capacity kept.
  void set_capacity(unsigned int capacity);

  // The items in order; begin is null when there are none.
  const std::shared_ptr<Item>* begin() const;
  const std::shared_ptr<Item>* end() const;

  // Each add appends everything or nothing: a refused add changes nothing.
  void add(const std::shared_ptr<Item>& item);
  void add_range(const std::shared_ptr<Item>* items, int n);
  void add_all(const ItemSystem& other);

  // Removes every entry of that very item unless it is retained.
  void remove(const std::shared_ptr<Item>& item);
  void remove_unretained();

  bool contains_item(const std::shared_ptr<Item>& item) const;
  bool contains_id(const std::string& id) const;
  // The first held item of that name; empty when none.
  std::shared_ptr<Item> find(const std::string& name) const;
  int count_retained() const;
  // Copies the first min(n, size) items; returns how many.
  int copy_items(std::shared_ptr<Item>* out, unsigned int n) const;

  // Advances once for any number of changes since the last read; the first
  // read of a new system gives 1.
  int change_count() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl;
};

// One item name per line, or "Item system is empty".
std::ostream& operator<<(std::ostream& stream, const ItemSystem& items);

}  // namespace corva::tidewell::logic
