#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "gui/characters/SellerAnimationActionId.hpp"
#include "gui/characters/SubjectAnimationDirectionId.hpp"

namespace Kite {
class Image;
}

namespace corva::tidewell::gui {

// The seller's pictures, loaded once per process in the background through
// the skin's image cache. Left-facing spots use the right-facing files
// mirrored, unless "root/game/seller/<spot id>/@use_not_mirrored" is true.
// A load that fails publishes nothing and keeps its error; the next
// start_loading tries again. One process-wide instance; every call on the
// game thread.
class SellerImages {
 public:
  struct Entry {
    std::string spot_id;
    std::shared_ptr<Kite::Image> image;
    bool mirrored = false;
  };

  // Installs a new instance; a previous one is destroyed afterwards.
  static void create();
  // Takes the instance out and destroys it, waiting for a running load.
  static void destroy();
  // Null before create and after destroy.
  static SellerImages* instance();

  ~SellerImages();
  SellerImages(const SellerImages&) = delete;
  SellerImages& operator=(const SellerImages&) = delete;

  // Does nothing while loading or once loaded.
  void start_loading();
  // Hands a finished load over.
  void update(float dt);

  // Neither waits for a running load.
  bool is_loaded() const;
  bool is_loading() const;
  // Why the last load failed; empty while loading and after a success.
  std::string load_error() const;

  // Folds the direction onto the one whose spot the action has.
  static void normalize_direction(SellerAnimationActionId action, SubjectAnimationDirectionId& direction);

  // 0 unless loaded; else the number of entries.
  std::int32_t count_animations();
  // 0 unless loaded; else copies the first min(n, count) entries, in the
  // order loaded, into out; returns how many.
  std::int32_t get_animations(Entry* out, std::int32_t n);

 private:
  SellerImages();

  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::tidewell::gui
