/*
 * Gives the level's cleaner what it needs to be seen and to work: a trajectory, an animation, a
 * navigator and, unless it is the seller, an idle animation and a renderer with a balloon for what
 * it carries. The navigator decides the work and walks the cleaner through the desktop's
 * move_subject. It reports back through callbacks: the start of a cleaning takes the litter out of
 * the item system, and the end copies it to the cleaner and sets the lounge it belonged to ready.
 * The parts are made in a fixed order, because the idle animation runs on the action controller of
 * the navigator.
 */
#include "core/Session.hpp"
#include "corva/Exception.hpp"
#include "corva/kite/gui/Skin.hpp"
#include "gui/characters/CleaningRobotAnimationController.hpp"
#include "gui/characters/CleaningRobotFakeAnimationController.hpp"
#include "gui/characters/CleaningWomanAnimationController.hpp"
#include "gui/characters/CleaningWomanFakeAnimationController.hpp"
#include "gui/characters/SubjectTrajectoryWaveController.hpp"
#include "gui/controllers/CleaningRobotNavigatorProperty.hpp"
#include "gui/controllers/CleaningSellerNavigatorProperty.hpp"
#include "gui/controllers/CleaningWomanNavigatorProperty.hpp"
#include "gui/controllers/ItemTrashProperty.hpp"
#include "gui/controllers/SubjectCommonProperty.hpp"
#include "gui/controls/RecycleBinControl.hpp"
#include "gui/controls/SubjectItemsTooltipControl.hpp"
#include "gui/desktop/GameDesktop_Impl_.hpp"
#include "gui/renderers/SubjectRenderer.hpp"
#include "logic/Building.hpp"
#include "logic/Cleaner.hpp"
#include "logic/CleaningRobot.hpp"
#include "logic/CleaningWoman.hpp"
#include "logic/Item.hpp"
#include "logic/ItemSystem.hpp"

namespace corva::tidewell::gui {

namespace {

// The name of the cleaner's kind is appended as it is, so the slash at the end belongs to the
// path.
constexpr const char* cleaner_group = "root/game/cleaner/";

// The idle animation plays through the navigator's own timed actions, so
// that it never runs over a cleaning.
template <class Fake, class Walker>
std::shared_ptr<SubjectFakeAnimationController> fake_over_navigator(const std::shared_ptr<logic::Cleaner>& cleaner) {
  // The navigator is looked up on the cleaner, so it has to be added before this runs. A cleaner
  // whose navigator is not a walking one gets no idle animation.
  const auto navigator =
      std::dynamic_pointer_cast<WalkingCleanerNavigatorProperty>(cleaner_navigator_property(*cleaner));
  if (!navigator) return nullptr;
  return std::make_shared<Fake>(navigator->action_controller(), std::dynamic_pointer_cast<Walker>(cleaner));
}

}  // namespace

// The views are made for whichever cleaner the game has. What follows them concerns only a cleaner
// other than the seller: it switches the recycle bin control off, and the robot also asks for its
// tutorial.
void GameDesktop::Impl_::set_up_cleaner() {
  create_cleaner_views();
  const std::shared_ptr<logic::Cleaner>& cleaner = game.cleaner();
  if (!cleaner || cleaner->kind() == logic::cleaner_seller) return;
  if (recycle_bin) recycle_bin->disable();
  if (cleaner->kind() == logic::cleaner_robot) ask_tutorial_for("cleaner-robot-appeared", cleaner);
}

// Builds the views from the common property outwards: trajectory and animation first, then the
// navigator with its callbacks, then the idle animation and the renderer. Without a cleaner in the
// game nothing is made.
void GameDesktop::Impl_::create_cleaner_views() {
  const std::shared_ptr<logic::Cleaner> cleaner = game.cleaner();
  if (!cleaner) return;
  const std::string skin_path = cleaner_group + logic::name_of(cleaner->kind());
  // The seller may already have a common property from his own set-up. The flag remembers whether
  // this one is new, since creating it would hide the difference from the steps below.
  std::shared_ptr<SubjectCommonProperty> common = subject_common_property(*cleaner);
  const bool new_common = !common;
  if (new_common) common = add_subject_common_property(cleaner);
  std::shared_ptr<SubjectTrajectoryControllerBase> trajectory = common->trajectory_controller();
  if (!trajectory)
    trajectory =
        std::make_shared<SubjectTrajectoryWaveController>(cleaner, &level_maps.obstacles_map(), direction_down_right);
  const std::shared_ptr<SubjectAnimationControllerBase> animation = create_cleaner_animation_controller(cleaner);
  // Only a fresh property is filled. One that was there before keeps its controllers, so a seller
  // who cleans goes on walking and moving as he did.
  if (new_common) {
    common->set_trajectory_controller(trajectory);
    common->set_animation_controller(animation);
  }
  const std::shared_ptr<CleanerNavigatorPropertyBase> navigator = create_cleaner_navigator_property(cleaner);
  // The callbacks hand over weak pointers, so a navigator that reports late does not keep a
  // cleaner or a piece of litter alive; each handler has to lock what it gets.
  navigator->set_begin_clean_callback(
      [this](const std::weak_ptr<logic::Item>& trash) { on_cleaner_took_trash(trash); });
  navigator->set_end_clean_callback(
      [this](const std::weak_ptr<logic::Cleaner>& who, const std::weak_ptr<logic::Item>& trash) {
        on_cleaner_end_clean(who, trash);
      });
  navigator->set_recycle_bin_callback(
      [this](const std::weak_ptr<logic::Cleaner>& who) { on_reached_recycle_bin(who); });
  // The seller keeps the views he already has.
  if (cleaner->kind() == logic::cleaner_seller) return;

  // This has to come after the navigator, whose action controller the idle animation shares. A
  // null result just means a cleaner without idle play.
  if (const std::shared_ptr<SubjectFakeAnimationController> fake = create_cleaner_fake_animation_controller(cleaner)) {
    add_listener(fake);
    common->set_fake_animation_controller(fake);
  }
  const auto renderer = std::make_shared<SubjectRenderer>(desktop, cleaner, animation);
  common->set_renderer(renderer);
  add_renderer(renderer);
  const std::string balloon_path = skin_path + "/items-balloon";
  // The path is captured by value, because the factory may be called after this method's locals
  // are gone.
  renderer->create_items_tooltip([balloon_path](const std::shared_ptr<logic::Obj>& subject) {
    return std::make_unique<SubjectItemsTooltipControl>(subject, balloon_path);
  });
  // The balloon's look and its offset from the figure come from the same skin path, so both are
  // changed in one place.
  const math::Vector2<int> balloon_offset = kite::properties_skin()->offset(balloon_path);
  renderer->set_items_tooltip_offset({balloon_offset.x, balloon_offset.y});
  // The navigator has put the cleaner at its parking position.
  trajectory->stop();
}

std::shared_ptr<CleanerNavigatorPropertyBase> GameDesktop::Impl_::create_cleaner_navigator_property(
    const std::shared_ptr<logic::Cleaner>& cleaner) {
  // The services are how a walking navigator reaches the desktop: it asks for a walk, for the
  // place of the bin, for positions and for perks. The seller's navigator takes the seller's own
  // actions instead and leaves them unused.
  CleanerNavigatorServices services;
  services.move_subject = [this](const std::shared_ptr<logic::Subject>& subject, const math::Point2<float>& point,
                                 CleanerNavigatorServices::Arrival on_arrival) {
    move_subject(subject, point, std::move(on_arrival));
  };
  services.recycle_bin_position = [this] { return recycle_bin_position(); };
  services.positions_navigator = &positions_navigator;
  services.perk_modifiers = &session.perk_modifiers();
  switch (cleaner->kind()) {
    case logic::cleaner_seller:
      return add_cleaning_seller_navigator_property(cleaner, seller_actions);
    case logic::cleaner_woman:
      return add_cleaning_woman_navigator_property(cleaner, std::move(services));
    case logic::cleaner_robot:
      return add_cleaning_robot_navigator_property(cleaner, std::move(services));
    // A kind without a case is an error, not a cleaner without views. A new kind needs a case here
    // and in the two switches that follow.
    default:
      raise_runtime_error(CORVA_HERE, "Cannot create cleaner navigator property");
  }
}

std::shared_ptr<SubjectAnimationControllerBase> GameDesktop::Impl_::create_cleaner_animation_controller(
    const std::shared_ptr<logic::Cleaner>& cleaner) {
  switch (cleaner->kind()) {
    case logic::cleaner_seller:
      // The seller's existing controller is returned, not a new one, so cleaning and selling act
      // on the same animation.
      return subject_animation_controller(*cleaner);
    case logic::cleaner_woman:
      return std::make_shared<CleaningWomanAnimationController>(
          std::dynamic_pointer_cast<logic::CleaningWoman>(cleaner));
    case logic::cleaner_robot:
      return std::make_shared<CleaningRobotAnimationController>(
          std::dynamic_pointer_cast<logic::CleaningRobot>(cleaner));
    default:
      raise_runtime_error(CORVA_HERE, "Cannot cleaner animation controller");
  }
}

std::shared_ptr<SubjectFakeAnimationController> GameDesktop::Impl_::create_cleaner_fake_animation_controller(
    const std::shared_ptr<logic::Cleaner>& cleaner) {
  switch (cleaner->kind()) {
    case logic::cleaner_seller:
      // No idle animation of the cleaner's sort is made for the seller; create_cleaner_views has
      // already returned for him before it gets here.
      return nullptr;
    case logic::cleaner_woman:
      return fake_over_navigator<CleaningWomanFakeAnimationController, logic::CleaningWoman>(cleaner);
    case logic::cleaner_robot:
      return fake_over_navigator<CleaningRobotFakeAnimationController, logic::CleaningRobot>(cleaner);
    default:
      raise_runtime_error(CORVA_HERE, "Cannot cleaner animation controller");
  }
}

// The litter leaves the item system when the cleaning starts, not when it ends. Something else
// must hold the item until then, or on_cleaner_end_clean finds its weak pointer empty and the
// lounge is not set ready.
void GameDesktop::Impl_::on_cleaner_took_trash(const std::weak_ptr<logic::Item>& trash) {
  if (const auto taken = trash.lock()) item_system->remove(taken);
}

// Trash that has gone meanwhile (the level ended) leaves everything as it is.
void GameDesktop::Impl_::on_cleaner_end_clean(const std::weak_ptr<logic::Cleaner>& cleaner,
                                              const std::weak_ptr<logic::Item>& trash) {
  const std::shared_ptr<logic::Item> cleaned = trash.lock();
  if (!cleaned) return;
  // A cleaner that is gone only loses its copy of the item; the lounge below is still set ready.
  if (const auto carrier = cleaner.lock()) game.copy_item_to(cleaned, *carrier);
  // Whatever is cleaned must carry a trash property, as it alone tells which building the litter
  // belongs to. A building that no longer exists is passed over.
  const std::shared_ptr<ItemTrashProperty> property = item_trash_property(*cleaned);
  if (!property) raise_runtime_error(CORVA_HERE, "Set TrashProperty at first");
  if (const auto lounge = property->building().lock()) lounge->set_ready();
}

}  // namespace corva::tidewell::gui
