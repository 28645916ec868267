#pragma once

#include <memory>
#include <string>

namespace corva::tidewell::core {

class BeachDescriptor;
class Session;

// Every beach of the campaign: one document per "*.xml" file of the beaches
// folder (configuration key "beaches/@dir"), in the order the folder listing
// gives them, which is the order in which the beaches are played.
class BeachesDescriptor {
 public:
  // The owner is kept, not used. The list starts empty.
  explicit BeachesDescriptor(Session* owner);
  ~BeachesDescriptor();
  BeachesDescriptor(const BeachesDescriptor&) = delete;
  BeachesDescriptor& operator=(const BeachesDescriptor&) = delete;

  // Lists the beaches folder and adds every beach file; an empty folder gives
  // no beaches.
  void load();
  unsigned size() const;
  // Raises "Attempt to take non-existent beach descriptor" for an index not
  // below size().
  const std::shared_ptr<BeachDescriptor>& descriptor(unsigned index) const;
  // Registers the beaches folder's file of that name (its stem is the beach
  // id) with the published property manager registry and appends its beach.
  void add_beach(const std::string& file_name);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::tidewell::core
