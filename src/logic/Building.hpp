#pragma once

#include <iosfwd>
#include <memory>
#include <string>

#include "logic/BuildingKind.hpp"
#include "logic/ItemHolder.hpp"
#include "logic/Obj.hpp"

namespace corva::tidewell::logic {

// A building of the resort: a cloakroom, a lounge, a tower... Always owned by
// shared pointers, since it hands itself to game actions.
class Building : public Obj, public ItemHolder, public std::enable_shared_from_this<Building> {
 public:
  // `name` is the building's id; `number` its index among the buildings made
  // from one descriptor.
  Building(BuildingKind kind, const std::string& name, int number);
  ~Building() override;

  BuildingKind kind() const;
  const std::string& name() const;
  int number() const;

  // Cleared by the router when a customer is sent to the building, set again
  // by the interface.
  bool is_ready() const;
  void set_ready();
  void clear_ready();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl;
};

// "kind: " + kind name + ", id: " + name + ", number: " + number.
std::ostream& operator<<(std::ostream& stream, const Building& building);
std::ostream& operator<<(std::ostream& stream, const Building* building);
std::ostream& operator<<(std::ostream& stream, const std::shared_ptr<Building>& building);

}  // namespace corva::tidewell::logic
