#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace corva::tidewell::core {

class BuildingDescriptor;
class BuildingsDescriptor_Impl;

// The building catalogue: every building record of the "buildings" document,
// by kind from 0 to 11 and within a kind in document order. Loaded once; the
// list never changes afterwards.
class BuildingsDescriptor {
 public:
  BuildingsDescriptor();
  ~BuildingsDescriptor();
  BuildingsDescriptor(const BuildingsDescriptor&) = delete;
  BuildingsDescriptor& operator=(const BuildingsDescriptor&) = delete;

  // Reads the nodes "root/buildings/" + kind name + "." + 00001, 00002, ...
  // of every kind; a gap in the numbering ends the kind's list. A record
  // without id raises std::runtime_error. Answers true.
  bool load();

  std::size_t size() const;
  // Raises std::runtime_error for an index not below size().
  const std::shared_ptr<BuildingDescriptor>& building(std::size_t index) const;
  // The first record with exactly that id; empty when none has it.
  std::shared_ptr<BuildingDescriptor> building_by_id(const std::string& id) const;
  // The kind of the first record with that id; -1 when none has it.
  int kind_of(const std::string& id) const;
  // The kind of the first record that serves the item; -1 when none does.
  int kind_of_item(const std::string& item_id) const;

 private:
  std::unique_ptr<BuildingsDescriptor_Impl> impl_;
};

}  // namespace corva::tidewell::core
