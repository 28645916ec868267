#pragma once

#include <memory>
#include <string>

#include "logic/Obj.hpp"

namespace corva::tidewell::logic {

// One item: a drink, a rubber ring, a piece of trash. Its name is the item
// kind's name; its id, when set, is what a customer's request may ask for.
class Item : public Obj {
 public:
  explicit Item(const std::string& name);
  // Same name, same id, shared properties.
  Item(const Item& other);
  ~Item() override;

  const std::string& name() const;
  const std::string& id() const;
  void set_id(const std::string& id);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl;
};

}  // namespace corva::tidewell::logic
