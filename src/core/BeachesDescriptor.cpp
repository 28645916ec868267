/*
 * Builds the list of beaches from the files of one folder. load lists the names and hands each to
 * add_beach, which registers the document and then appends a descriptor that reads from it.
 */
#include "core/BeachesDescriptor.hpp"

#include <vector>

#include "core/BeachDescriptor.hpp"
#include "core/list_directory.hpp"
#include "core/lower_case.hpp"
#include "corva/Exception.hpp"
#include "corva/kite/PropertyManagerRegistry.hpp"
#include "corva/paths.hpp"
#include "logic/game_config_keys.hpp"

namespace corva::tidewell::core {

namespace {

std::string beaches_folder() { return logic::config_keys::beaches_dir.value(); }

}  // namespace

struct BeachesDescriptor::Impl {
  Session* owner;
  std::vector<std::shared_ptr<BeachDescriptor>> beaches;
};

BeachesDescriptor::BeachesDescriptor(Session* owner) : impl_(std::make_unique<Impl>(Impl{owner, {}})) {}

BeachesDescriptor::~BeachesDescriptor() = default;

// Nothing clears the list first, so a second call appends the beaches again.
void BeachesDescriptor::load() {
  std::vector<std::string> names;
  list_directory(beaches_folder() + "/*.xml", names);
  for (const std::string& name : names) {
    add_beach(lower_case(name));
  }
}

unsigned BeachesDescriptor::size() const { return static_cast<unsigned>(impl_->beaches.size()); }

// The reference is to a vector element, which a later add_beach may move; copy the pointer to keep
// it.
const std::shared_ptr<BeachDescriptor>& BeachesDescriptor::descriptor(unsigned index) const {
  if (index >= impl_->beaches.size()) {
    raise_runtime_error(CORVA_HERE, "Attempt to take non-existent beach descriptor");
  }
  return impl_->beaches[index];
}

void BeachesDescriptor::add_beach(const std::string& file_name) {
  kite::PropertyManagerRegistry* registry = kite::property_manager_registry();
  if (registry == nullptr) {
    raise_logic_error(CORVA_HERE, "Cannot register a beach document without a property manager registry");
  }
  const std::string beach_id(split_path(file_name).base_name);
  // Must come before the descriptor is made, since its constructor reads the document by this id.
  // For "bay.xml" both the beach id and the document id are "bay".
  registry->load(beach_id, beaches_folder() + "/" + file_name);
  impl_->beaches.push_back(std::make_shared<BeachDescriptor>(beach_id, beach_id));
}

}  // namespace corva::tidewell::core
