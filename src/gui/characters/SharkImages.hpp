#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "gui/characters/SharkAnimationActionId.hpp"
#include "gui/characters/SubjectAnimationDirectionId.hpp"
#include "gui/characters/SubjectAnimationEntry.hpp"

namespace corva::tidewell::gui {

// The shark's animations (move, fear and jump; it never stands), loaded in
// the background through the skin's caches, each an ".a3d" animation or a
// picture. Left-facing spots use the right-facing files mirrored. A load
// asked for during a load runs once that one has been handed over. A load
// that fails publishes nothing and keeps its error until the next load. One
// process-wide instance; every call on the game thread.
class SharkImages {
 public:
  using Entry = SubjectAnimationEntry;

  // Installs a new instance; a previous one is destroyed afterwards.
  static void create();
  // Takes the instance out and destroys it, waiting for a running load.
  static void destroy();
  // Null before create and after destroy.
  static SharkImages* instance();

  ~SharkImages();
  SharkImages(const SharkImages&) = delete;
  SharkImages& operator=(const SharkImages&) = delete;

  void start_loading();
  // Hands a finished load over; starts a reload that was asked for.
  void update(float dt);

  // Neither waits for a running load.
  bool is_loaded() const;
  bool is_loading() const;
  // Why the last load failed; empty while loading and after a success.
  std::string load_error() const;

  // Folds the direction onto the one whose spot the action has; a direction
  // of an action without spots (stand) is left as it is.
  static void normalize_direction(SharkAnimationActionId action, SubjectAnimationDirectionId& direction);

  // 0 unless loaded; else the number of entries.
  std::int32_t count_animations();
  // 0 unless loaded; else copies the first min(n, count) entries, in the
  // order loaded, into out; returns how many.
  std::int32_t get_animations(Entry* out, std::int32_t n);

 private:
  SharkImages();

  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::tidewell::gui
