/*
 * Builds the decor catalogue as a map from group id to shared decor descriptors and answers
 * lookups by walking it. load() has to run first: until then there are no groups and any decor id
 * raises. The id search and the release of the renders visit groups in key order, and inside a
 * group the order of loading.
 */
#include "core/DecorsDescriptor.hpp"

#include <map>
#include <vector>

#include "core/DecorDescriptor.hpp"
#include "core/game_data_documents.hpp"
#include "core/numbered_holders.hpp"
#include "corva/Exception.hpp"

namespace corva::tidewell::core {

class DecorsDescriptor::Impl {
 public:
  void load_decors();

  std::map<std::string, std::vector<std::shared_ptr<DecorDescriptor>>> groups;
};

void DecorsDescriptor::Impl::load_decors() {
  for (const std::string& path : numbered_holder_paths(decors_document_id, "root/decors/decor.")) {
    auto decor = std::make_shared<DecorDescriptor>(path);
    if (decor->id().empty() || decor->group().empty()) {
      raise_runtime_error(CORVA_HERE, "Cannot load decor with empty id or group id");
    }
    // std::move is only a cast here, so the group key is read while decor still owns the
    // descriptor.
    groups[decor->group()].push_back(std::move(decor));
  }
}

DecorsDescriptor::DecorsDescriptor() : impl_(std::make_unique<Impl>()) {}

DecorsDescriptor::~DecorsDescriptor() = default;

bool DecorsDescriptor::load() {
  impl_->load_decors();
  return true;
}

// The reference points into a group's vector, so copy the pointer before a load() that may grow
// it.
const std::shared_ptr<DecorDescriptor>& DecorsDescriptor::decor(const std::string& id) const {
  for (const auto& [group, decors] : impl_->groups) {
    for (const auto& decor : decors) {
      if (decor->id() == id) {
        return decor;
      }
    }
  }
  raise_runtime_error(CORVA_HERE, "Attempt to take non-existent decor descriptor by decor id");
}

std::size_t DecorsDescriptor::n_groups() const { return impl_->groups.size(); }

std::size_t DecorsDescriptor::group_ids(std::string* ids, std::size_t capacity) const {
  std::size_t written = 0;
  // With three groups and capacity 2 the loop ends at written == 2, leaving ids[2] untouched.
  for (auto group = impl_->groups.begin(); group != impl_->groups.end() && written < capacity; ++group) {
    ids[written++] = group->first;
  }
  return written;
}

void DecorsDescriptor::release_animations() {
  for (const auto& [group, decors] : impl_->groups) {
    for (const auto& decor : decors) {
      decor->release_animation();
    }
  }
}

}  // namespace corva::tidewell::core
