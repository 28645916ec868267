/*
 * Keeps a character's spots by id and shows one of them at a time. Adding a spot builds it from an
 * image or a 3D animation, records its centre and registers it, which starts it playing and binds
 * its offset and frame rate to the common properties. Property changes come back through
 * on_offset_changed and on_fps_changed. Setting the current spot or the position only stores the
 * value; update combines them with the centre and offset, places the spot and advances it, so it
 * must run before draw for a new position to show.
 */
#include "gui/characters/SubjectSprites.hpp"

#include <list>
#include <map>
#include <stdexcept>
#include <typeinfo>
#include <vector>

#include "animation/AnimationRender.hpp"
#include "corva/Exception.hpp"
#include "corva/ProfileScope.hpp"
#include "corva/kite/KitePropertyHolder.hpp"
#include "corva/kite/KitePropertyManager.hpp"
#include "corva/kite/PropertyManagerRegistry.hpp"
#include "corva/kite/gui/Skin.hpp"
#include "corva/kite/properties/Properties.hpp"
#include "corva/kite/properties/property_text.hpp"
#include "engine/MemoryImage.hpp"
#include "engine/pak_file.hpp"
#include "gui/characters/AnyValueUpdater.hpp"
#include "gui/renderers/CustomerAnimation3dSpot.hpp"
#include "gui/renderers/CustomerAnimationSpot.hpp"

namespace corva::tidewell::gui {

namespace {

constexpr const char* skin_id = "root/game/subject";

// The whole text must be a number.
float whole_float(const std::string& text) {
  // Receives how many characters stof took, leading blanks included: "12.5 " gives 4 and passes,
  // while "12.5x" leaves an x over and is refused.
  std::size_t used = 0;
  float value = 0.0f;
  try {
    value = std::stof(text, &used);
  } catch (const std::logic_error&) {
    // Text without a number and a number out of range both arrive here, so callers see one
    // exception type for bad text.
    throw std::bad_cast();
  }
  if (text.find_first_not_of(" \t", used) != std::string::npos) throw std::bad_cast();
  return value;
}

// A frame rate as the spots take it: truncated toward zero; negative and
// non-finite rates hold the picture rather than wrap around.
unsigned int spot_fps(float value) {
  // Written as a negation so that NaN, which fails every ordered comparison, also gives 0.
  if (!(value > 0.0f)) return 0;
  // As a float this limit is 2 to the power 32, one more than a 32-bit unsigned int holds, and
  // converting it would be undefined. Positive infinity is capped here too; 14.9 passes on and
  // becomes 14.
  if (value >= 4294967295.0f) return 4294967295u;
  return static_cast<unsigned int>(value);
}

}  // namespace

struct SubjectSprites::Impl {
  using Spot = std::shared_ptr<CustomerAnimationSpotBase>;

  Impl(const std::string& name_, const std::string& subject_, bool keep_in_skin_cache_)
      : name(name_), subject(subject_), keep_in_skin_cache(keep_in_skin_cache_) {}

  std::string name;
  std::string subject;
  bool keep_in_skin_cache;
  std::map<std::string, Spot> spots;
  // May name no spot: update then raises, while draw does nothing and the rectangles are zero.
  std::string current;
  math::Point2<int> position;
  std::map<std::string, math::Point2<int>> centres;
  // Kept so that the property bindings last beyond register_spot; their updaters call back into
  // this object.
  std::vector<std::shared_ptr<kite::KitePropertyHolder>> holders;
  std::map<std::string, math::Point2<int>> offsets;
  std::list<std::shared_ptr<Kite::Image>> own_images;
  // The pictures loaded by path, so that a set kept out of the skin's cache
  // decodes a file once however many spots show it (a direction and its
  // mirror).
  std::map<std::string, std::shared_ptr<Kite::Image>> images_by_path;
  // One rate shared by all spots: the last fps property applied replaces it, and scale_fps starts
  // from it.
  float base_fps = CustomerAnimationSpotBase::nominal_fps;

  CustomerAnimationSpotBase* find(const std::string& spot_id) const {
    const auto found = spots.find(spot_id);
    return found != spots.end() ? found->second.get() : nullptr;
  }

  void add_spot(const std::string& spot_id, const std::string& path, bool mirrored) {
    kite::Skin* skin = kite::properties_skin();
    const bool no_cache = !keep_in_skin_cache;
    const std::string animation_path = path + ".a3d";
    // The 3D file wins when both exist, and one that exists but fails to load raises instead of
    // falling back to the image.
    if (Kite::PakFileExists(animation_path.c_str())) {
      std::shared_ptr<kite::a3d::Animation> animation;
      try {
        if (skin != nullptr) animation = skin->get_a3d_animation(animation_path, no_cache);
      } catch (const std::exception&) {
        // A damaged file fails as one that gives nothing.
      }
      if (!animation)
        raise_runtime_error(CORVA_HERE, ("Cannot load subject's animation3d action " + animation_path).c_str());
      add_animation3d_spot(spot_id, animation, mirrored);
      return;
    }
    // A reference into the map, so a picture loaded below is remembered at once. A failed load
    // leaves a null entry, which the next call for the same path tries again.
    std::shared_ptr<Kite::Image>& image = images_by_path[path];
    if (!image && skin != nullptr) image = skin->get_image(path, no_cache);
    if (!image) raise_runtime_error(CORVA_HERE, ("Cannot load subject's animation action " + path).c_str());
    add_image_spot(spot_id, image, mirrored);
  }

  void add_image_spot(const std::string& spot_id, const std::shared_ptr<Kite::Image>& image, bool mirrored) {
    // The spot holds the picture by plain pointer; neither the skin nor the
    // caller need keep it.
    own_images.push_back(image);
    auto spot = std::make_shared<CustomerAnimationSpot>();
    kite::AnimationSpot& frames = spot->spot();
    // Set first, because the frame count and box size read below depend on the image.
    frames.set_animation(image.get());
    // Lasts as long as the frames need at the nominal rate: 30 frames at 15 per second play for 2
    // seconds.
    frames.set_play_time(static_cast<float>(frames.frames_count()) / CustomerAnimationSpotBase::nominal_fps);
    frames.set_loop(true);
    frames.set_mirrored(mirrored);
    const math::Point2<int> frame = frames.box_size();
    // Update subtracts this to put the middle of the frame on the character's position. Halves are
    // cut off, so a frame of 101 by 80 gives 50 and 40.
    centres[spot_id] = {frame.x / 2, frame.y / 2};
    register_spot(spot_id, spot);
  }

  void add_animation3d_spot(const std::string& spot_id, const std::shared_ptr<kite::a3d::Animation>& animation,
                            bool mirrored) {
    auto spot = std::make_shared<CustomerAnimation3dSpot>();
    auto render = std::make_shared<kite::a3d::AnimationRender>();
    render->set_animation(animation);
    render->set_mirrored(mirrored);
    spot->set_render(std::move(render));
    // No centring for a 3D animation: it is placed at the position plus the offset.
    centres[spot_id] = {0, 0};
    register_spot(spot_id, spot);
  }

  void register_spot(const std::string& spot_id, const Spot& spot) {
    // Set before the binding, so that an offset reported during the binding is not overwritten
    // with zero.
    offsets[spot_id] = {0, 0};
    if (auto holder = holder_for(std::string(skin_id) + "/offsets/" + subject, spot_id)) {
      holder->get_vector(spot_id, {0, 0}, updater(spot_id, &Impl::on_offset_changed));
      holders.push_back(std::move(holder));
    }
    spot->play();
    // Must come before the fps binding, because on_fps_changed looks the spot up here and ignores
    // an id it cannot find. An existing spot with the same id is replaced.
    spots[spot_id] = spot;
    if (auto holder = holder_for(std::string(skin_id) + "/fps/" + subject, spot_id)) {
      holder->get_float(spot_id, 0.0f, updater(spot_id, &Impl::on_fps_changed));
      holders.push_back(std::move(holder));
    }
  }

  // A holder of the group when the common properties have the spot's
  // property in it; a spot without its property is not tuned.
  static std::shared_ptr<kite::KitePropertyHolder> holder_for(const std::string& group, const std::string& spot_id) {
    kite::KitePropertyManager* manager = kite::common_property_manager();
    if (manager == nullptr) return nullptr;
    properties::Properties* found = manager->find_properties(group);
    if (found == nullptr || found->find_property(spot_id) == nullptr) return nullptr;
    return std::make_shared<kite::KitePropertyHolder>(group, kite::common_property_manager_id);
  }

  std::shared_ptr<AnyValueUpdater<std::string>> updater(const std::string& spot_id,
                                                        void (Impl::*member)(const std::string&, const std::string&)) {
    // The member is called on this through a plain pointer, so Impl must not move; the unique_ptr
    // in SubjectSprites keeps its address fixed.
    return std::make_shared<AnyValueUpdater<std::string>>(
        spot_id, [this, member](const std::string& key, const std::string& text) { (this->*member)(key, text); });
  }

  void on_offset_changed(const std::string& key, const std::string& text) {
    // The spot itself moves at the next update, which reads this table again.
    offsets[key] = properties::to_point2(text);
  }

  void on_fps_changed(const std::string& key, const std::string& text) {
    CustomerAnimationSpotBase* spot = find(key);
    if (spot == nullptr) return;
    base_fps = whole_float(text);
    // base_fps keeps its fraction for later scaling; only the spot gets the truncated rate.
    spot->set_fps(spot_fps(base_fps));
  }

  static math::Point2<int> entry_or_zero(const std::map<std::string, math::Point2<int>>& table,
                                         const std::string& key) {
    const auto found = table.find(key);
    return found != table.end() ? found->second : math::Point2<int>();
  }

  void update(float dt) {
    CustomerAnimationSpotBase* spot = find(current);
    if (spot == nullptr) raise_runtime_error(CORVA_HERE, ("Attempt to take non-existent subject sprite: " + current).c_str());
    const math::Point2<int> centre = entry_or_zero(centres, current);
    const math::Point2<int> offset = entry_or_zero(offsets, current);
    // With position (200, 150), offset (3, -5) and centre (50, 40) the spot goes to (153, 105).
    spot->set_position({position.x + offset.x - centre.x, position.y + offset.y - centre.y});
    // Only the current spot is advanced; the others get no time while they are not shown.
    spot->update(dt);
  }
};

SubjectSprites::SubjectSprites(const std::string& name, const std::string& subject, bool keep_in_skin_cache)
    : impl_(std::make_unique<Impl>(name, subject, keep_in_skin_cache)) {}

SubjectSprites::~SubjectSprites() = default;

void SubjectSprites::add_spot(const std::string& spot_id, const std::string& path, bool mirrored) {
  impl_->add_spot(spot_id, path, mirrored);
}

void SubjectSprites::add_image_spot(const std::string& spot_id, const std::shared_ptr<Kite::Image>& image,
                                    bool mirrored) {
  impl_->add_image_spot(spot_id, image, mirrored);
}

void SubjectSprites::add_animation3d_spot(const std::string& spot_id,
                                          const std::shared_ptr<kite::a3d::Animation>& animation, bool mirrored) {
  impl_->add_animation3d_spot(spot_id, animation, mirrored);
}

void SubjectSprites::set_current_spot(const std::string& spot_id) { impl_->current = spot_id; }

const std::string& SubjectSprites::current_spot() const { return impl_->current; }

void SubjectSprites::set_position(const math::Point2<float>& position) {
  impl_->position = math::round_to_point2({position.x, position.y});
}

void SubjectSprites::update(float dt) { impl_->update(dt); }

void SubjectSprites::draw(Kite::Graphics& graphics) {
  const ProfileScope scope("SubjectSprites::draw");
  if (CustomerAnimationSpotBase* spot = impl_->find(impl_->current)) spot->draw(graphics);
}

math::Rectangle2<int> SubjectSprites::current_rect() const {
  const CustomerAnimationSpotBase* spot = impl_->find(impl_->current);
  return spot != nullptr ? spot->bounds() : math::Rectangle2<int>();
}

math::Rectangle2<int> SubjectSprites::drawn_rect() const {
  const CustomerAnimationSpotBase* spot = impl_->find(impl_->current);
  return spot != nullptr ? spot->drawn_bounds() : math::Rectangle2<int>();
}

float SubjectSprites::play_time(const std::string& spot_id) const {
  const CustomerAnimationSpotBase* spot = impl_->find(spot_id);
  return spot != nullptr ? spot->play_time() : 0.0f;
}

bool SubjectSprites::has_spot(const std::string& spot_id) const { return impl_->find(spot_id) != nullptr; }

void SubjectSprites::scale_fps(const std::string& spot_id, float factor) {
  // Starts from base_fps each time, so repeated calls do not build up: 15 times 1.5 is 22.5, and
  // the spot gets 22.
  if (CustomerAnimationSpotBase* spot = impl_->find(spot_id)) spot->set_fps(spot_fps(impl_->base_fps * factor));
}

void SubjectSprites::set_alpha(float alpha) {
  // Reaches the spots present now; one added later is not given this alpha.
  for (const auto& [spot_id, spot] : impl_->spots) spot->set_alpha(alpha);
}

}  // namespace corva::tidewell::gui
