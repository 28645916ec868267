#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "gui/characters/CustomerAnimationActionId.hpp"
#include "gui/characters/SubjectAnimationDirectionId.hpp"
#include "gui/characters/SubjectAnimationEntry.hpp"
#include "logic/CustomerKind.hpp"
#include "logic/ItemKind.hpp"

namespace corva::tidewell::core {
class Session;
}

namespace corva::tidewell::gui {

// Every animation that the customers of one level can show, loaded in the
// background: for each customer kind the level sends, the fixed actions and
// the activities its buildings offer that kind. Left-facing spots use the
// right-facing files mirrored; a spot may have numbered variants
// ("root/game/customers/sprites/<kind>/<file id>/@n_animations"), of which
// each customer gets one at random. A load that fails publishes nothing and
// keeps its error until the next load. One process-wide instance; every call
// on the game thread.
class CustomerImages {
 public:
  using Entry = SubjectAnimationEntry;

  // Installs a new instance over the session (which outlives it); a previous
  // one is destroyed afterwards.
  static void create(core::Session& session);
  // Takes the instance out and destroys it, waiting for a running load.
  static void destroy();
  // Null before create and after destroy.
  static CustomerImages* instance();

  ~CustomerImages();
  CustomerImages(const CustomerImages&) = delete;
  CustomerImages& operator=(const CustomerImages&) = delete;

  // Loads the customers of the level; during a load, the ids are kept and
  // the load starts again once the running one has been handed over.
  void load(const std::string& beach_id, const std::string& level_id);
  // Hands a finished load over; starts a reload that was asked for.
  void update(float dt);

  // Neither waits for a running load.
  bool is_loaded() const;
  bool is_loading() const;
  // Why the last load failed; empty while loading and after a success.
  std::string load_error() const;

  // Folds the direction onto the one whose spot the action has; a direction
  // of an action without spots is left as it is.
  static void normalize_direction(CustomerAnimationActionId action, SubjectAnimationDirectionId& direction);

  // 0 unless loaded; else the number of spots of the kind, each with a
  // variant chosen afresh.
  std::int32_t count_animations(logic::CustomerKind kind);
  // 0 unless loaded; else chooses the variants afresh and copies the first
  // min(n, count) entries, by spot id, into out; returns how many.
  std::int32_t get_animations(logic::CustomerKind kind, Entry* out, std::int32_t n);

 private:
  explicit CustomerImages(core::Session& session);

  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The activity a customer shows with an item of the kind (a ride, a slide, a
// game); false for the items that have none.
bool item_kind_animation_action(logic::ItemKind kind, CustomerAnimationActionId& action);

}  // namespace corva::tidewell::gui
