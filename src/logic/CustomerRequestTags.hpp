#pragma once

#include <iosfwd>
#include <memory>
#include <string>

#include "logic/ItemKind.hpp"

namespace corva::tidewell::logic {

class Item;

// What one request of a customer's order asks for: a set of item names, kept
// sorted, and optionally the id of the one item that alone will do.
class CustomerRequestTags {
 public:
  CustomerRequestTags();
  CustomerRequestTags(const CustomerRequestTags& other);
  CustomerRequestTags& operator=(const CustomerRequestTags& other);
  ~CustomerRequestTags();

  // Adds the kind's name; the tags stay in ascending order.
  void add_tag(ItemKind kind);
  void add_tag(const std::string& tag);

  // Empty unless set; a set id must equal the offered item's id as well.
  const std::string& item_id() const;
  void set_item_id(const std::string& id);

  bool empty() const;
  int size() const;
  // The alphabetically smallest tag: the one an offered item's name must
  // equal. The tags must not be empty.
  const std::string& first_tag() const;
  // Whether the item will do: its name is the first tag and, when an id is
  // set, its id is that one. Empty tags accept nothing.
  bool accepts(const Item& item) const;

  // The tags joined by ", ".
  friend std::ostream& operator<<(std::ostream& stream, const CustomerRequestTags& tags);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::tidewell::logic
