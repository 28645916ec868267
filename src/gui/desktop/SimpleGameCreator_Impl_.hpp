#pragma once

#include <memory>
#include <string>
#include <vector>

#include "corva/math/Point2.hpp"
#include "gui/desktop/BuildingsViewCreator.hpp"
#include "gui/desktop/DecorsViewCreator.hpp"
#include "gui/desktop/SimpleGameCreator.hpp"
#include "gui/desktop/SpritesViewCreator.hpp"

namespace corva::tidewell::core {
class NormalLevelDescriptor;
class Session;
}  // namespace corva::tidewell::core

namespace corva::tidewell::logic {
class Building;
class GameSetup;
class Seller;
}  // namespace corva::tidewell::logic

namespace corva::tidewell::gui {

class BasicRenderer;

// Declared in this order so that they go in the reverse one: the seller,
// the decors', buildings' and sprites' view creators and the level.
struct SimpleGameCreator::Impl_ {
  explicit Impl_(GameDesktop& owner) : desktop(owner) {}

  core::Session& session() const;
  void add_renderer(const std::shared_ptr<BasicRenderer>& renderer) const;
  void add_obstacle(const std::string& image_path, bool mirrored, const math::Point2<int>& position) const;
  // Points a view creator's callbacks at the desktop.
  template <class ViewCreator>
  void connect(ViewCreator& creator) const {
    creator.set_renderer_callback([this](const std::shared_ptr<BasicRenderer>& renderer) { add_renderer(renderer); });
    creator.set_obstacle_callback([this](const std::string& path, bool mirrored, const math::Point2<int>& position) {
      add_obstacle(path, mirrored, position);
    });
  }

  void create_seller(logic::GameSetup& setup);
  void create_mission(logic::GameSetup& setup) const;
  void create_sprites_views();
  void create_buildings_views(const std::vector<std::shared_ptr<logic::Building>>& buildings);
  void create_decors_views();

  GameDesktop& desktop;
  std::shared_ptr<core::NormalLevelDescriptor> level;
  std::unique_ptr<SpritesViewCreator> sprites_view_creator;
  std::unique_ptr<BuildingsViewCreator> buildings_view_creator;
  std::unique_ptr<DecorsViewCreator> decors_view_creator;
  std::shared_ptr<logic::Seller> seller;
};

}  // namespace corva::tidewell::gui
