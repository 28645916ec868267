#pragma once

#include <string>

namespace corva::tidewell::gui {

// The character image sets that the loader controller drives: the customers
// of a level, the seller and the shark, each loading in the background.
// This base loads nothing and is always loaded; the sets of the characters
// derive from it and forward to their own loaders.
class CharacterImageSets {
 public:
  virtual ~CharacterImageSets() = default;

  // Starts loading the customers of the level.
  virtual void load_customers(const std::string& /*beach_id*/, const std::string& /*level_id*/) {}
  // Starts loading the shark's images, then the seller's.
  virtual void start_shark_and_seller_loading() {}
  // Every frame: the seller's, the customers' and the shark's loaders, in
  // this order.
  virtual void update(float /*dt*/) {}
  // Whether the shark, the seller and the customers are all loaded.
  virtual bool is_loaded() const { return true; }
};

}  // namespace corva::tidewell::gui
