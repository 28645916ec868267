#include "corva/type_name.hpp"

#include <typeindex>
#include <unordered_map>

namespace corva {

namespace {

// Made on first use, so that static factories of any unit may register.
std::unordered_map<std::type_index, const char*>& registered_names() {
  static std::unordered_map<std::type_index, const char*> names;
  return names;
}

}  // namespace

const char* type_name_of(const std::type_info& type) {
  const auto& names = registered_names();
  const auto found = names.find(type);
  return found == names.end() ? nullptr : found->second;
}

void register_type_name(const std::type_info& type, const char* name) {
  registered_names()[type] = name;
}

}  // namespace corva
