/*
 * Formats the message from the stored name, cut to message_capacity.
 */
#include "corva/FactoryExc.hpp"

#include <cstdio>

namespace corva {

void FactoryExc::describe(char* buffer) const {
  std::snprintf(buffer, message_capacity, "Factory<%s> not found", name_.c_str());
}

}  // namespace corva
