#pragma once

#include <memory>
#include <string>

#include "gui/desktop/view_creator_callbacks.hpp"

namespace corva::tidewell::core {
class BuildingDescriptor;
class Session;
}  // namespace corva::tidewell::core

namespace corva::tidewell::logic {
class Building;
}

namespace corva::tidewell::gui {

// Makes the views of buildings: a BuildingRenderer each, an UmbrellaRenderer
// for each building that serves the open umbrella, and, when asked, the
// decorative sprites that the building's own node lists. Views a building
// already has are handed out again rather than made twice. Every renderer
// and every obstacle goes out through the callbacks; only the sprites' view
// creators are kept, so that their sprites stay editable.
class BuildingsViewCreator {
 public:
  explicit BuildingsViewCreator(core::Session& session);
  ~BuildingsViewCreator();
  BuildingsViewCreator(const BuildingsViewCreator&) = delete;
  BuildingsViewCreator& operator=(const BuildingsViewCreator&) = delete;

  void set_renderer_callback(RendererCallback callback);
  void set_obstacle_callback(ObstacleCallback callback);

  void create(const std::shared_ptr<logic::Building>* buildings, int count, bool with_sprites);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The skin node of the building's umbrella on the current beach:
// "root/game/umbrellas/umbrella-" + id + "-" + its look.
std::string umbrella_skin_path(const core::Session& session, const core::BuildingDescriptor& building);

}  // namespace corva::tidewell::gui
