/*
 * Gives both cleaners their sprites under "root/game/" plus the subject name, the list of spots to
 * load, and the rule that folds a direction onto one that has a picture. A concrete class passes
 * its name to the constructor, then calls add_cleaner_spots from its own.
 */
#include "gui/characters/CleanerAnimationController.hpp"

#include "gui/characters/CleaningWomanAnimationActionId.hpp"
#include "gui/characters/SubjectAnimationDirectionId.hpp"
#include "gui/characters/SubjectSprites.hpp"

namespace corva::tidewell::gui {

namespace {

// The robot's actions are numbered as the woman's.
constexpr int clean = cleaning_woman_action_clean;
constexpr int fake = cleaning_woman_action_fake;

}  // namespace

CleanerAnimationController::CleanerAnimationController(std::shared_ptr<logic::Subject> cleaner,
                                                       const std::string& subject_name, LogChannel& channel)
    : SubjectSpritesAnimationController(
          std::move(cleaner), std::make_unique<SubjectSprites>("root/game/" + subject_name, subject_name, true), -1,
          channel),
      subject_name_(subject_name) {}

// Makes one spot each for stand, clean and fake and one per direction for move: 11 spots for eight
// directions.
void CleanerAnimationController::add_cleaner_spots() {
  SpotList spots{{stand, direction_down_right}};
  for (int direction = 0; direction < direction_count; ++direction) spots.emplace_back(move, direction);
  spots.emplace_back(clean, direction_down_right);
  spots.emplace_back(fake, direction_down_right);
  add_file_spots(subject_name_, spots);
}

// Must agree with add_cleaner_spots: an action with a single down-right spot folds onto that
// direction, while move keeps the direction it was given. The table is built once and serves both
// cleaners, as their action numbers match.
int CleanerAnimationController::fold_direction(int action, int direction) const {
  static const std::map<CleaningWomanAnimationActionId, DirectionFolding> table = {
      {cleaning_woman_action_stand, fold_all_onto_even_unknown(direction_down_right)},
      {cleaning_woman_action_move, fold_none()},
      {cleaning_woman_action_clean, fold_all_onto_even_unknown(direction_down_right)},
      {cleaning_woman_action_fake, fold_all_onto_even_unknown(direction_down_right)},
  };
  return folded(table, action, direction);
}

}  // namespace corva::tidewell::gui
