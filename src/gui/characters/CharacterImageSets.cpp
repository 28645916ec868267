/*
 * Passes each call on to three process-wide image sets and joins their answers into one. A set
 * whose instance does not exist is skipped when loading or updating, but it keeps is_loaded false
 * and gives load_error a message, so its absence is reported to the caller instead of leaving it
 * waiting without a reason.
 */
#include "gui/characters/CharacterImageSets.hpp"

#include "gui/characters/CustomerImages.hpp"
#include "gui/characters/SellerImages.hpp"
#include "gui/characters/SharkImages.hpp"

namespace corva::tidewell::gui {

namespace {

// The set's failure, or why it cannot load at all.
template <class Set>
std::string error_of(const Set* set, const char* name) {
  // For the shark this reads "The shark's images have not been created".
  if (set == nullptr) return std::string("The ") + name + " have not been created";
  return set->load_error();
}

template <class Set>
bool loaded(const Set* set) {
  // The null test comes first, so a set that was not created counts as not loaded.
  return set != nullptr && set->is_loaded();
}

}  // namespace

void CharacterImageSets::load_customers(const std::string& beach_id, const std::string& level_id) {
  if (CustomerImages* customers = CustomerImages::instance()) customers->load(beach_id, level_id);
}

void CharacterImageSets::start_shark_and_seller_loading() {
  if (SharkImages* shark = SharkImages::instance()) shark->start_loading();
  if (SellerImages* seller = SellerImages::instance()) seller->start_loading();
}

void CharacterImageSets::update(float dt) {
  if (SellerImages* seller = SellerImages::instance()) seller->update(dt);
  if (CustomerImages* customers = CustomerImages::instance()) customers->update(dt);
  if (SharkImages* shark = SharkImages::instance()) shark->update(dt);
}

bool CharacterImageSets::is_loaded() const {
  return loaded(SharkImages::instance()) && loaded(SellerImages::instance()) && loaded(CustomerImages::instance());
}

std::string CharacterImageSets::load_error() const {
  // All three errors are collected before the loop starts; the order of the list decides which one
  // is returned when several sets have failed.
  for (const std::string& error : {error_of(SharkImages::instance(), "shark's images"),
                                   error_of(SellerImages::instance(), "seller's images"),
                                   error_of(CustomerImages::instance(), "customers' images")}) {
    if (!error.empty()) return error;
  }
  return {};
}

}  // namespace corva::tidewell::gui
