/*
 * Works out how one building looks and where it stands from the session, its beach, its level and
 * the campaign's stored choice, and keeps the results for the view. Construction picks the source
 * of positions, loads the animation into the render, then reads the place and the box. After that
 * a step refreshes only the place, while a changed look shows only once update_animation() is
 * called. The building is held weakly, so the property copes with outliving it.
 */
#include "gui/controllers/BuildingCommonProperty.hpp"

#include <functional>
#include <utility>

#include "animation/AnimationRender.hpp"
#include "core/BeachDescriptor.hpp"
#include "core/BuildingDescriptor.hpp"
#include "core/BuildingsSettings.hpp"
#include "core/CampaignPlayer.hpp"
#include "core/LevelDescriptorBase.hpp"
#include "core/Profile.hpp"
#include "core/Session.hpp"
#include "core/data_paths.hpp"
#include "corva/Exception.hpp"
#include "corva/LogChannel.hpp"
#include "corva/kite/gui/Skin.hpp"
#include "corva/replace_all.hpp"
#include "logic/Building.hpp"

namespace corva::tidewell::gui {

namespace {

corva::LogChannel channel("Main.BuildingCommonProperty", corva::log_channel_info, 0);

using PositionSource = std::function<math::Point2<int>(const std::string&, int)>;

// The casts drop the fraction towards zero, so a box from -3.7 to 10.9 becomes -3 to 10: a
// negative edge moves inwards, not down.
math::Rectangle2<int> truncated(const math::Rectangle2<float>& box) {
  return {static_cast<int>(box.left), static_cast<int>(box.top), static_cast<int>(box.right),
          static_cast<int>(box.bottom)};
}

// A missing skin and a failed load both raise with the path in the message, so the caller can hand
// the result to the render without a null check.
std::shared_ptr<kite::a3d::Animation> load_animation(const std::string& path) {
  kite::Skin* skin = kite::properties_skin();
  if (skin == nullptr) corva::raise_runtime_error(CORVA_HERE, ("Cannot load animation: " + path).c_str());
  auto animation = skin->get_a3d_animation(core::data_path(path));
  if (!animation) corva::raise_runtime_error(CORVA_HERE, ("Cannot load animation: " + path).c_str());
  return animation;
}

}  // namespace

struct BuildingCommonProperty::Impl {
  Impl(const std::shared_ptr<logic::Building>& placed, core::Session& owner_session)
      : session(owner_session),
        beach(session.beach(session.current_beach_id())),
        descriptor(session.building_descriptor(placed->name())),
        building(placed),
        level(session.current_level()),
        position_source(choose_position_source(placed->name())) {}

  // The choice is made once, by the building's name. As soon as the level lists one position for
  // that name, the level answers for every number of it, and the beach is not asked even for a
  // number the level lacks. The returned function holds its own shared pointer to its source.
  PositionSource choose_position_source(const std::string& name) const {
    if (level && level->buildings_settings().positions_count(name) > 0) {
      const auto listed = level;
      return [listed](const std::string& id, int number) {
        return listed->buildings_settings().building_position(id, static_cast<std::uint32_t>(number));
      };
    }
    const auto beach_settings = beach;
    return [beach_settings](const std::string& id, int number) {
      return beach_settings->building_position(id, static_cast<std::uint32_t>(number));
    };
  }

  // The file of the building's animation: its own, or that of the building
  // it names as the one whose animations it shares, in the chosen variant.
  std::string animation_file() const {
    std::shared_ptr<core::BuildingDescriptor> source = descriptor;
    // The descriptor's animation_file() is first tried as the name of another building; only when
    // no such building exists is it the file itself. The lookup goes one step: the file of the
    // building found is used as it is.
    if (const auto shared = session.find_building_descriptor(descriptor->animation_file())) source = shared;
    std::string file = source->animation_file();
    if (source->n_animations() > 1) {
      // The look is asked for the source building, so a building that shares animations follows
      // the look stored for the one it shares with. With look 2, "%animation_n%" becomes "2"; a
      // source of one look keeps its file name unchanged.
      replace_all(file, "%animation_n%", std::to_string(building_look(session, *source)));
    }
    return file;
  }

  void update_animation() {
    std::string file = animation_file();
    // An unchanged file leaves the render alone, so calling this again costs no second load.
    if (file == animation_path) return;
    animation_path = std::move(file);
    render->set_animation(load_animation(animation_path));
    if (const auto placed = building.lock()) {
      channel << "Set animation: " << animation_path << " for building: " << *placed << std::endl;
    }
    // Mirroring comes from the building's own descriptor, even when the animation file is another
    // building's.
    render->set_mirrored(descriptor->mirrored());
  }

  math::Point2<int> current_position() const {
    // Once the building is gone its name and number are too, so the last known place is given back
    // and an update changes nothing.
    const auto placed = building.lock();
    return placed ? position_source(placed->name(), placed->number()) : position;
  }

  // Only a reference: the session must outlive the property, since each choice of animation reads
  // it again.
  core::Session& session;
  std::shared_ptr<core::BeachDescriptor> beach;
  std::shared_ptr<core::BuildingDescriptor> descriptor;
  // Weak because the property is attached to this same building; a shared pointer here would make
  // a cycle that keeps both alive.
  std::weak_ptr<logic::Building> building;
  // Kept for its buildings settings, which the level owns.
  std::shared_ptr<core::LevelDescriptorBase> level;
  std::shared_ptr<kite::a3d::AnimationRender> render = std::make_shared<kite::a3d::AnimationRender>();
  std::string animation_path;
  math::Point2<int> position;
  math::Rectangle2<int> bounds;
  // Must stay declared after beach and level: members are initialised in the order of their
  // declaration, and choosing the source reads both.
  PositionSource position_source;
  bool visible = true;
  std::weak_ptr<UmbrellaRenderer> umbrella_renderer;
};

BuildingCommonProperty::BuildingCommonProperty(const std::shared_ptr<logic::Building>& building,
                                               core::Session& session)
    : impl_(std::make_unique<Impl>(building, session)) {
  // The animation has to be set before the box is read below, since the box comes from the render.
  impl_->update_animation();
  impl_->position = impl_->current_position();
  impl_->bounds = truncated(impl_->render->out_box());
}

BuildingCommonProperty::~BuildingCommonProperty() = default;

void BuildingCommonProperty::update(float /*dt*/) { impl_->position = impl_->current_position(); }

const std::shared_ptr<kite::a3d::AnimationRender>& BuildingCommonProperty::animation() const { return impl_->render; }
const std::string& BuildingCommonProperty::animation_path() const { return impl_->animation_path; }
void BuildingCommonProperty::update_animation() { impl_->update_animation(); }
// A reference to the stored place: whoever keeps it sees later updates, and must not use it after
// the property is gone.
const math::Point2<int>& BuildingCommonProperty::position() const { return impl_->position; }
const math::Rectangle2<int>& BuildingCommonProperty::bounds() const { return impl_->bounds; }
math::Rectangle2<int> BuildingCommonProperty::current_bounds() const { return truncated(impl_->render->out_box()); }
void BuildingCommonProperty::set_visible(bool visible) { impl_->visible = visible; }
void BuildingCommonProperty::hide() { impl_->visible = false; }
bool BuildingCommonProperty::is_visible() const { return impl_->visible; }

const std::weak_ptr<UmbrellaRenderer>& BuildingCommonProperty::umbrella_renderer() const {
  return impl_->umbrella_renderer;
}

void BuildingCommonProperty::set_umbrella_renderer(std::weak_ptr<UmbrellaRenderer> renderer) {
  impl_->umbrella_renderer = std::move(renderer);
}

const math::Vector2<int>& BuildingCommonProperty::umbrella_offset() const {
  return impl_->descriptor->umbrella_offset();
}

std::shared_ptr<BuildingCommonProperty> add_building_common_property(const std::shared_ptr<logic::Building>& building,
                                                                     core::Session& session) {
  // The building is passed twice: first as the object that receives the property, then as the
  // constructor's own argument.
  return logic::add_property<BuildingCommonProperty>(building, building, session);
}

int building_look(const core::Session& session, const core::BuildingDescriptor& building) {
  const auto profile = session.current_profile();
  const auto campaign = profile ? profile->find_property<core::CampaignPlayer>() : nullptr;
  // No profile, or a profile without a campaign, counts as no stored look.
  const int stored = campaign ? campaign->building_animation(session.current_beach_id(), building.id()) : -1;
  // With three looks, a stored 2 gives 2 and a stored -1 gives 0; with one look, -1 stays -1.
  return building.n_animations() > 1 && stored < 0 ? 0 : stored;
}

std::shared_ptr<BuildingCommonProperty> building_common_property(const logic::Obj& object) {
  return logic::property<BuildingCommonProperty>(object);
}

}  // namespace corva::tidewell::gui
