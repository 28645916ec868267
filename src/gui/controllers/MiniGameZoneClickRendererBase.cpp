/*
 * Loads an animated picture for a renderer and ties its place to a property. The skin supplies the
 * render for the element path, and a holder on the same path moves it through an updater. The
 * caller gets the render as the return value and the holder in its own list, and keeps both.
 */
#include "gui/controllers/MiniGameZoneClickRendererBase.hpp"

#include "animation/AnimationRender.hpp"
#include "corva/Exception.hpp"
#include "corva/kite/KitePropertyHolder.hpp"
#include "corva/kite/PropertyManagerRegistry.hpp"
#include "corva/kite/gui/Skin.hpp"
#include "corva/kite/properties/PropertyValueUpdater.hpp"

namespace corva::tidewell::gui {

std::shared_ptr<kite::a3d::AnimationRender> MiniGameZoneClickRendererBase::load_render(const std::string& element_path,
                                                                                     Holders& holders) {
  kite::Skin* skin = kite::properties_skin();
  if (skin == nullptr) raise_runtime_error(CORVA_HERE, "Mini-games need the skins");
  auto render = skin->node_a3d_animation(element_path);
  auto holder = std::make_shared<kite::KitePropertyHolder>(element_path, kite::common_property_manager_id);
  // The updater refers to the render weakly, so a holder that outlives the render neither keeps it
  // alive nor touches it once it is gone.
  holder->get_point("position", {0, 0},
                    properties::make_property_value_updater<const math::Point2<int>&>(
                        [weak = std::weak_ptr(render)](const math::Point2<int>& position) {
                          if (auto target = weak.lock())
                            target->set_position(static_cast<float>(position.x), static_cast<float>(position.y));
                        }));
  holders.push_back(std::move(holder));
  return render;
}

}  // namespace corva::tidewell::gui
