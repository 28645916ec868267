#pragma once

#include <memory>
#include <string>

#include "core/SessionStateControllerBase.hpp"

namespace corva::tidewell::core {
class Session;
}

namespace corva::tidewell::gui {

class CharacterImageSets;

// Decides what the game loads in the background, and when: the session's
// state controller. A change of the current level loads the customers of
// that level (of the next one once it is passed), the pictures of the items
// the level's buildings sell and the level's start story; a change of
// profile loads the seller's and the shark's images, the customers'
// undressing animations and the level's static obstacles picture. While
// inactive, changes wait for activate. is_ready answers whether everything
// has loaded; a picture or item load that failed counts as done (it is
// logged), and a character set that failed raises its error there, so the
// game never waits for either for ever. Every call on the game thread.
class LoaderController : public core::SessionStateControllerBase {
 public:
  // The session outlives the controller. image_sets: the character image
  // sets to drive; by default nothing to load.
  explicit LoaderController(core::Session& session, std::shared_ptr<CharacterImageSets> image_sets = nullptr);
  // Waits for running jobs; unloads nothing.
  ~LoaderController() override;
  LoaderController(const LoaderController&) = delete;
  LoaderController& operator=(const LoaderController&) = delete;

  // Handles the level and profile changes that arrived while inactive, the
  // level's first.
  void activate() override;
  void deactivate() override;
  // Drives every loader, active or not.
  void update(float seconds) override;
  void on_level_changed() override;
  void on_profile_changed() override;
  // The level has started with its pictures: they are released.
  void on_game_started() override;

  // Raises the error of a character image set that failed to load.
  bool is_ready() override;
  // The start story of the first level of the first beach.
  void preload_first_level_story() override;
  // The finish story of the current level.
  void preload_level_finish_story() override;
  // The current level's own picture when the skin names one for it
  // ("root/game/static-obstacles-map/<beach>/<level>/@path"), else the
  // beach's ("%beach_id%" in "root/game/static-obstacles-map/@path"), under
  // the id "root/game/static-obstacles-map/@image_id". Raises when the id or
  // the path is empty.
  void load_static_obstacles_map_image() override;
  void reload_customers_if_needed() override;
  // The customers of the level about to be played, unless they are those
  // loaded or being loaded: a replayed level that was passed starts with its
  // own customers, not with those of the next level preloaded for it.
  void load_customers(const std::string& beach_id, const std::string& level_id);
  void unload_images() override;
  void force_customers_reload() override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::tidewell::gui
