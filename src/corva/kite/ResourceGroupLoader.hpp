#pragma once

#include <string>

namespace corva::kite {

// Loading one resource group resource by resource, with its counters and the
// text of its last error: what the toolkit's loading manager needs of the
// application's resource manager, which answers it.
class ResourceGroupLoader {
 public:
  virtual ~ResourceGroupLoader() = default;
  // Clears the error text, sets the loaded count to 0 and the total to the
  // group's size, begins the group and returns the total.
  virtual int begin_load(const std::string& group) = 0;
  // Loads the next pending resource and counts it: false once the group is
  // done; raises on failure.
  virtual bool load_next() = 0;
  virtual int loaded_count() const = 0;
  virtual int total_count() const = 0;
  virtual std::string error_text() const = 0;
};

}  // namespace corva::kite
