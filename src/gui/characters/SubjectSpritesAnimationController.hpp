#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "corva/Exception.hpp"
#include "gui/characters/SubjectAnimationControllerBase.hpp"
#include "gui/characters/SubjectAnimationEntry.hpp"
#include "gui/characters/image_set_files.hpp"
#include "gui/controllers/SubjectCommonProperty.hpp"
#include "logic/Obj.hpp"

namespace corva {
class LogChannel;
}

namespace corva::tidewell::gui {

class SubjectSprites;
class SubjectTrajectoryControllerBase;

// What every character's animation controller does alike: each update takes
// the direction from the character's walk (a walk without a direction yet
// leaves the last one), takes the explicit action or derives one, folds the
// direction onto the one the action has pictures for, forms the spot id and
// shows that spot of the character's sprites at the character's position.
// A spot the sprites lack is logged once and the last spot shown stays, so
// that content missing for one action never stops a frame; so does a
// direction still unknown (-1) after folding, before the character's first
// step.
class SubjectSpritesAnimationController : public SubjectAnimationControllerBase {
 public:
  ~SubjectSpritesAnimationController() override;

  void update(float dt) override;
  void draw(Kite::Graphics& graphics) override;
  math::Rectangle2<int> current_rect() const override;
  math::Rectangle2<int> drawn_rect() const override;
  int action() const override;
  int direction() const override;
  // Folded as the update folds, without the customer's fixed directions; 0
  // when the sprites have no such spot.
  float play_time(int action, int direction) const override;
  void set_action(int action) override;
  void reset_action() override;
  // Turns the character; a walk with a direction turns it again at the next
  // update.
  void set_direction(int direction);

  SubjectSprites& sprites();
  const SubjectSprites& sprites() const;

 protected:
  static constexpr int stand = 0;
  static constexpr int move = 1;

  // (action, direction) pairs of the spots loaded from files.
  using SpotList = std::vector<std::pair<int, int>>;

  SubjectSpritesAnimationController(std::shared_ptr<logic::Subject> subject, std::unique_ptr<SubjectSprites> sprites,
                                    int initial_direction, LogChannel& channel);

  // The action when none is set: stand without a walk, move while walking,
  // stand otherwise.
  virtual int derived_action(const SubjectTrajectoryControllerBase* trajectory) const;
  // The customer's fixed directions; others keep the direction.
  virtual int fixed_direction(int action, int direction) const;
  virtual int fold_direction(int action, int direction) const = 0;
  // Raises a name error for an action or direction outside its enumeration.
  virtual std::string spot_id(int action, int direction) const = 0;
  // The spot whose play time answers play_time.
  virtual std::string play_time_spot_id(int action, int direction) const;
  // Called with each update's action before its spot is shown.
  virtual void check_action(int action) const;
  virtual bool is_drawn() const;

  // Every direction, and none yet (-1), onto one: a character that has not
  // walked yet still has a picture for it.
  static DirectionFolding fold_all_onto_even_unknown(SubjectAnimationDirectionId folded);
  // Folds through the action's entry of the table; an action without one
  // keeps its direction.
  template <class Action>
  static int folded(const std::map<Action, DirectionFolding>& table, int action, int direction) {
    auto result = static_cast<SubjectAnimationDirectionId>(direction);
    gui::fold_direction(table, static_cast<Action>(action), result);
    return result;
  }

  // Adds each pair's spot from the file "Gui/Subjects/<subject name>-<spot
  // id>" of the data folder; a left-facing direction is drawn from the
  // right-facing picture, mirrored, unless own_picture says the spot has a
  // picture of its own.
  void add_file_spots(const std::string& subject_name, const SpotList& spots,
                      const std::function<bool(const std::string& spot_id)>& own_picture = {});
  // Adds the entries handed over by an image set; entries of an unknown
  // kind are skipped.
  void add_loaded_spots(const std::vector<SubjectAnimationEntry>& entries);

  // The entries an image set hands over: get copies up to n into out and
  // answers how many.
  template <class Entry>
  static std::vector<Entry> entries_of(std::int32_t count,
                                       const std::function<std::int32_t(Entry* out, std::int32_t n)>& get) {
    std::vector<Entry> entries(static_cast<std::size_t>(std::max(count, 0)));
    const std::int32_t copied = get(entries.data(), static_cast<std::int32_t>(entries.size()));
    entries.resize(static_cast<std::size_t>(std::clamp(copied, 0, static_cast<std::int32_t>(entries.size()))));
    return entries;
  }

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The character's animation controller as the class, with a run-time type
// check; raises message when it has none or one of another class.
template <class Controller>
std::shared_ptr<Controller> animation_controller_as(const std::shared_ptr<logic::Obj>& object, const char* message,
                                                    const SourceLocation& location) {
  auto controller =
      object ? std::dynamic_pointer_cast<Controller>(subject_animation_controller(*object)) : nullptr;
  if (!controller) raise_runtime_error(location, message);
  return controller;
}

}  // namespace corva::tidewell::gui
