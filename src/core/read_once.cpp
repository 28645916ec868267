#include "core/read_once.hpp"

#include <memory>

#include "corva/kite/properties/PropertyHolder.hpp"
#include "corva/kite/properties/ValueUpdater.hpp"

namespace corva::tidewell::core {

namespace {

// The holder keeps its updaters until it goes, so the updater owns the value
// it writes rather than pointing at a caller's local.
template <class T, class Read>
T read_once(Read read) {
  auto value = std::make_shared<T>();
  read(properties::make_value_updater(value.get(), [value] {}));
  return *value;
}

}  // namespace

unsigned read_int_as_unsigned(properties::PropertyHolder& holder, const std::string& name, int default_value) {
  return read_once<unsigned>([&](const auto& updater) { holder.get_int(name, default_value, updater); });
}

unsigned read_float_as_unsigned(properties::PropertyHolder& holder, const std::string& name, float default_value) {
  return read_once<unsigned>([&](const auto& updater) { holder.get_float(name, default_value, updater); });
}

int read_float_as_int(properties::PropertyHolder& holder, const std::string& name, float default_value) {
  return read_once<int>([&](const auto& updater) { holder.get_float(name, default_value, updater); });
}

}  // namespace corva::tidewell::core
