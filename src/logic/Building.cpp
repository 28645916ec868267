/*
 * Keeps a building's fixed identity (kind, name, number) beside its one changing flag, readiness,
 * and prints the identity through three stream operators that share one format.
 */
#include "logic/Building.hpp"

#include <ostream>

#include "corva/LogChannel.hpp"

namespace corva::tidewell::logic {

static corva::LogChannel channel("Logic.Building", corva::log_channel_info, 0);

struct Building::Impl {
  BuildingKind kind;
  std::string name;
  int number;
  // The constructor's initializer names just the three members before this one, so a new building
  // starts out ready. A member added above this one would shift that list.
  bool ready = true;
};

Building::Building(BuildingKind kind, const std::string& name, int number)
    : impl(std::make_unique<Impl>(Impl{kind, name, number})) {}

Building::~Building() = default;

BuildingKind Building::kind() const { return impl->kind; }
const std::string& Building::name() const { return impl->name; }
int Building::number() const { return impl->number; }

bool Building::is_ready() const { return impl->ready; }
void Building::set_ready() { impl->ready = true; }
void Building::clear_ready() { impl->ready = false; }

std::ostream& operator<<(std::ostream& stream, const Building& building) {
  return stream << "kind: " << name_of(building.kind()) << ", id: " << building.name()
                << ", number: " << building.number();
}

// Dereferences without a check, so the pointer must not be null; the shared pointer overload below
// needs the same.
std::ostream& operator<<(std::ostream& stream, const Building* building) { return stream << *building; }

std::ostream& operator<<(std::ostream& stream, const std::shared_ptr<Building>& building) {
  return stream << *building;
}

}  // namespace corva::tidewell::logic
