#pragma once

#include <memory>
#include <string>

#include "core/PerkKind.hpp"

namespace corva::tidewell::core {

class PerkSettings;

// The perks a beach offers (the perk names below its "/perks" section), in
// PerkKind order.
class PerksSettings {
 public:
  // Stores the section's holder path and the document id; reads nothing.
  PerksSettings(const std::string& path, const std::string& document_id);
  ~PerksSettings();
  PerksSettings(const PerksSettings&) = delete;
  PerksSettings& operator=(const PerksSettings&) = delete;

  // Reads the perks the section names; answers true.
  bool load();
  unsigned size() const;
  // Whether the beach offers the perk.
  bool has(PerkKind kind) const;
  // Raises "Attempt to take non-existent perk by perk kind" for a perk the
  // beach does not offer.
  const PerkSettings& perk_settings(PerkKind kind) const;
  // Copies at most `maximum` perks, in order; answers how many.
  unsigned copy_to(PerkSettings* destination, unsigned maximum) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::tidewell::core
