/*
 * Chooses and draws a character's spot from its action and direction. On each update the direction
 * is taken from the trajectory, adjusted by fixed_direction and fold_direction, and stored;
 * together with the explicit or derived action it gives a spot id, which Impl::show makes current
 * if the sprites have it. Spots come from picture files through add_file_spots or from finished
 * loads through add_loaded_spots, and until one has been shown update leaves the sprites alone.
 */
#include "gui/characters/SubjectSpritesAnimationController.hpp"

#include <ostream>

#include "core/data_paths.hpp"
#include "corva/LogChannel.hpp"
#include "gui/characters/SubjectAnimationDirectionId.hpp"
#include "gui/characters/SubjectSprites.hpp"
#include "gui/characters/SubjectTrajectoryControllerBase.hpp"
#include "logic/Subject.hpp"

namespace corva::tidewell::gui {

struct SubjectSpritesAnimationController::Impl {
  Impl(std::unique_ptr<SubjectSprites> sprites_, int direction_, LogChannel& channel_)
      : sprites(std::move(sprites_)), direction(direction_), channel(channel_) {}

  std::unique_ptr<SubjectSprites> sprites;
  int explicit_action = -1;
  int direction;
  LogChannel& channel;
  std::string last_missing;  // logged already

  // Shows the spot, or keeps the last one shown when the sprites lack it.
  bool show(const std::string& spot_id) {
    if (sprites->has_spot(spot_id)) {
      sprites->set_current_spot(spot_id);
      return true;
    }
    // A missing id is logged only when it differs from the last one missed, so repeated updates do
    // not fill the log. The empty id, used while the direction is unknown, is not logged.
    if (!spot_id.empty() && spot_id != last_missing) channel << "Missing spot " << spot_id << std::endl;
    last_missing = spot_id;
    // False when there is no earlier spot to fall back on; the caller must then skip the sprites'
    // update, which would raise.
    return sprites->has_spot(sprites->current_spot());
  }
};

SubjectSpritesAnimationController::SubjectSpritesAnimationController(std::shared_ptr<logic::Subject> subject,
                                                                     std::unique_ptr<SubjectSprites> sprites,
                                                                     int initial_direction, LogChannel& channel)
    : SubjectAnimationControllerBase(std::move(subject)),
      impl_(std::make_unique<Impl>(std::move(sprites), initial_direction, channel)) {}

SubjectSpritesAnimationController::~SubjectSpritesAnimationController() = default;

void SubjectSpritesAnimationController::update(float dt) {
  // A negative direction from the trajectory is ignored, so the last stored one stays.
  if (const auto trajectory = subject_trajectory_controller(*subject()); trajectory && trajectory->direction() >= 0)
    impl_->direction = trajectory->direction();
  const int current_action = action();
  // The fixed direction is chosen first and then folded. Storing the result makes direction()
  // report the one used for the spot, and the next update starts from it if the trajectory gives
  // none.
  impl_->direction = fold_direction(current_action, fixed_direction(current_action, impl_->direction));
  check_action(current_action);
  // Before its first step a walk has no direction: the last spot stays.
  const bool faces = impl_->direction >= 0;
  if (!impl_->show(faces ? spot_id(current_action, impl_->direction) : std::string())) return;
  // The position goes first, since the sprites' update places the spot with it.
  impl_->sprites->set_position(position());
  impl_->sprites->update(dt);
}

void SubjectSpritesAnimationController::draw(Kite::Graphics& graphics) {
  if (is_drawn()) impl_->sprites->draw(graphics);
}

math::Rectangle2<int> SubjectSpritesAnimationController::current_rect() const { return impl_->sprites->current_rect(); }

math::Rectangle2<int> SubjectSpritesAnimationController::drawn_rect() const { return impl_->sprites->drawn_rect(); }

int SubjectSpritesAnimationController::action() const {
  if (impl_->explicit_action != -1) return impl_->explicit_action;
  // The temporary shared pointer lives until the call returns, so the raw pointer stays valid
  // inside derived_action.
  return derived_action(subject_trajectory_controller(*subject()).get());
}

int SubjectSpritesAnimationController::direction() const { return impl_->direction; }

// The next update replaces this if the trajectory has a direction, and otherwise starts from it.
void SubjectSpritesAnimationController::set_direction(int direction) { impl_->direction = direction; }

float SubjectSpritesAnimationController::play_time(int action, int direction) const {
  // Folds as update does but leaves out fixed_direction, so the time is that of the direction
  // asked for.
  return impl_->sprites->play_time(play_time_spot_id(action, fold_direction(action, direction)));
}

void SubjectSpritesAnimationController::set_action(int action) { impl_->explicit_action = action; }

void SubjectSpritesAnimationController::reset_action() { impl_->explicit_action = -1; }

SubjectSprites& SubjectSpritesAnimationController::sprites() { return *impl_->sprites; }

const SubjectSprites& SubjectSpritesAnimationController::sprites() const { return *impl_->sprites; }

int SubjectSpritesAnimationController::derived_action(const SubjectTrajectoryControllerBase* trajectory) const {
  // A character without a trajectory counts as standing.
  return trajectory != nullptr && trajectory->is_moving() ? move : stand;
}

int SubjectSpritesAnimationController::fixed_direction(int, int direction) const { return direction; }

std::string SubjectSpritesAnimationController::play_time_spot_id(int action, int direction) const {
  return spot_id(action, direction);
}

void SubjectSpritesAnimationController::check_action(int) const {}

bool SubjectSpritesAnimationController::is_drawn() const { return true; }

DirectionFolding SubjectSpritesAnimationController::fold_all_onto_even_unknown(SubjectAnimationDirectionId folded) {
  DirectionFolding folding = fold_all_onto(folded);
  // Adds an entry for -1, the unknown direction, so that it too folds onto the one direction that
  // has a spot.
  folding[static_cast<SubjectAnimationDirectionId>(-1)] = folded;
  return folding;
}

void SubjectSpritesAnimationController::add_file_spots(const std::string& subject_name, const SpotList& spots,
                                                       const std::function<bool(const std::string&)>& own_picture) {
  // add_spot raises on a file that does not load, which ends the loop with the earlier spots
  // already added.
  for (const auto& [action, direction] : spots) {
    const std::string id = spot_id(action, direction);
    // A spot with its own picture uses its own direction; otherwise file_direction picks the file.
    // If that turns left (2) into right (3), the spot keeps the id for left, the file for right is
    // loaded and, as 3 differs from 2, it is mirrored.
    const int picture = own_picture && own_picture(id) ? direction
                                                       : file_direction(static_cast<SubjectAnimationDirectionId>(direction));
    const std::string path = core::data_path("Gui/Subjects/" + subject_name + "-" + spot_id(action, picture));
    impl_->sprites->add_spot(id, path, picture != direction);
  }
}

void SubjectSpritesAnimationController::add_loaded_spots(const std::vector<SubjectAnimationEntry>& entries) {
  for (const SubjectAnimationEntry& entry : entries) {
    // An entry without an animation, or whose data does not match its kind, is passed over and
    // adds no spot.
    if (!entry.animation) continue;
    const SubjectAnimation& animation = *entry.animation;
    if (animation.kind == SubjectAnimation::image_kind) {
      if (const auto* data = dynamic_cast<const SubjectAnimationImageData*>(animation.data.get()))
        impl_->sprites->add_image_spot(entry.spot_id, data->image, data->mirrored);
    } else if (animation.kind == SubjectAnimation::animation3d_kind) {
      if (const auto* data = dynamic_cast<const SubjectAnimation3dData*>(animation.data.get()))
        impl_->sprites->add_animation3d_spot(entry.spot_id, data->animation, data->mirrored);
    }
  }
}

}  // namespace corva::tidewell::gui
