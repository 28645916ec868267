#pragma once

#include <memory>

#include "logic/GameCreator.hpp"

namespace corva::tidewell::core {
class SearchLevelDescriptor;
}

namespace corva::tidewell::gui {

class GameDesktopSearching;

// Fills the game of a search level: a seller and the level's mission, no
// more (the desktop makes the scene's buildings and items itself). The
// mission runs against the level's time, so that a level left unfinished
// ends failed.
class SearchGameCreator : public logic::GameCreator {
 public:
  explicit SearchGameCreator(GameDesktopSearching& desktop);
  ~SearchGameCreator() override;
  SearchGameCreator(const SearchGameCreator&) = delete;
  SearchGameCreator& operator=(const SearchGameCreator&) = delete;

  // Raises when the current level is not a search level or its mission
  // cannot be made; the game then keeps what was set before.
  void on_create(logic::GameSetup& setup) override;

  // The level of the last on_create; empty before.
  const std::shared_ptr<core::SearchLevelDescriptor>& level() const;

 private:
  void create_seller();
  void create_mission();

  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::tidewell::gui
