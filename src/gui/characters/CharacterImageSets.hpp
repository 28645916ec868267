#pragma once

#include <string>

namespace corva::tidewell::gui {

// The character image sets that the loader controller drives: the customers
// of a level, the seller and the shark, each loading in the background
// through its process-wide instance (CustomerImages, SellerImages,
// SharkImages). A set whose instance has not been created never counts as
// loaded, and says so in load_error. Every call on the game thread.
class CharacterImageSets {
 public:
  virtual ~CharacterImageSets() = default;

  // Starts loading the customers of the level.
  virtual void load_customers(const std::string& beach_id, const std::string& level_id);
  // Starts loading the shark's images, then the seller's.
  virtual void start_shark_and_seller_loading();
  // Every frame: the seller's, the customers' and the shark's loaders, in
  // this order.
  virtual void update(float dt);
  // Whether the shark, the seller and the customers are all loaded; never
  // waits for a running load.
  virtual bool is_loaded() const;
  // Why a set is not loaded and will not be without a new load: the first
  // failure of the shark's, the seller's and the customers' sets; empty
  // when none failed.
  virtual std::string load_error() const;
};

}  // namespace corva::tidewell::gui
