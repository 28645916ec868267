/*
 * Builds the set of customer animations for one level and hands out random picks from it. A load
 * first turns the level's customer kinds, their fixed actions and the items of its buildings into
 * a flat queue of files on the game thread; a worker then reads that queue and publishes the
 * result in one move. Both steps and the queries hold set_lock, so a query sees either a whole set
 * or none. Each query draws its variants anew, so two calls may differ in pictures but not in
 * spots.
 */
#include "gui/characters/CustomerImages.hpp"

#include <map>
#include <ostream>
#include <set>
#include <vector>

#include "core/BuildingDescriptor.hpp"
#include "core/BuildingsDescriptor.hpp"
#include "core/Session.hpp"
#include "core/data_paths.hpp"
#include "corva/LogChannel.hpp"
#include "corva/Mutex.hpp"
#include "corva/Timer.hpp"
#include "corva/enum_arithmetics.hpp"
#include "corva/kite/KitePropertyHolder.hpp"
#include "corva/kite/KitePropertyManager.hpp"
#include "corva/kite/PropertyManagerRegistry.hpp"
#include "corva/kite/gui/Skin.hpp"
#include "corva/math/random.hpp"
#include "engine/MemoryImage.hpp"
#include "gui/characters/ImageSetLoading.hpp"
#include "gui/characters/image_set_files.hpp"
#include "gui/characters/subject_spot_ids.hpp"
#include "logic/Building.hpp"
#include "logic/BuildingKind.hpp"
#include "logic/CustomerRouter.hpp"

namespace corva::tidewell::gui {

namespace {

LogChannel channel("Main.CustomerImages", log_channel_info, 0);
LogChannel error_channel("Main.CustomerImages", log_channel_error, 0);

const char source[] = ".\\Gui\\CustomerImages";
const std::string sprites_group = "root/game/customers/sprites";

using AnimationVariants = std::map<std::string, std::vector<std::shared_ptr<SubjectAnimation>>>;
using KindAnimations = std::map<logic::CustomerKind, AnimationVariants>;

// Held by a load from its first file to its last, and by every query of a
// loaded set.
Mutex set_lock;
std::unique_ptr<CustomerImages> the_instance;

// For each action, the direction whose spot stands in for a given one. Standing and riding split
// the directions differently: up right folds onto down right for a standing customer, but onto
// left for one on a ride. The loader and normalize_direction both read this table, so a spot that
// is asked for after folding is one that was queued.
const std::map<CustomerAnimationActionId, DirectionFolding>& normalized_directions() {
  static const auto table = [] {
    const DirectionFolding by_side = fold_groups({
        {{direction_up, direction_left, direction_up_left, direction_up_right}, direction_left},
        {{direction_down, direction_right, direction_down_left, direction_down_right}, direction_right},
    });
    std::map<CustomerAnimationActionId, DirectionFolding> actions;
    actions[customer_action_stand] = fold_groups({
        {{direction_up, direction_left, direction_up_left, direction_down_left}, direction_down_left},
        {{direction_down, direction_right, direction_up_right, direction_down_right}, direction_down_right},
    });
    actions[customer_action_move] = fold_none();
    for (const auto ride : {customer_action_matrass, customer_action_rubber_ring, customer_action_parachute,
                            customer_action_diving, customer_action_deep_diving, customer_action_surfing,
                            customer_action_ski, customer_action_wind_surfing}) {
      actions[ride] = by_side;
    }
    // One spot, facing down right, serves these actions whatever the direction, so each needs a
    // single file or one set of numbered files.
    for (const auto still : {customer_action_lie, customer_action_aquapark, customer_action_playground,
                             customer_action_satisfied_stand, customer_action_satisfied_lie,
                             customer_action_goodbye_happy, customer_action_goodbye_not_happy, customer_action_fake}) {
      actions[still] = fold_all_onto(direction_down_right);
    }
    return actions;
  }();
  return table;
}

// One file to read for one spot. Several items may share a spot id, as its variants, and several
// may share a path, as a spot and its mirrored twin.
struct LoadingItem {
  logic::CustomerKind kind;
  std::string spot_id;
  std::string path;
  bool mirrored;
};

// How many numbered files the spot's file id has: "n_animations" of its
// group under the sprites group; none without the group (a plain file).
bool variant_count(const std::string& kind_name, const std::string& file_id, int& count) {
  const std::string group = sprites_group + "/" + kind_name + "/" + file_id;
  const kite::KitePropertyManager* manager = kite::common_property_manager();
  if (manager == nullptr || manager->find_properties(group) == nullptr) return false;
  kite::KitePropertyHolder holder(group, kite::common_property_manager_id);
  // A group without the property gives 0, and the spot then gets no file at all; a missing group
  // returns false above, and the plain file is used instead.
  count = holder.get_int("n_animations", 0);
  return true;
}

// One load's files, each read once however many spots share it, and kept out
// of the skin's caches.
class FileCache {
 public:
  // An .a3d file takes precedence over a picture of the same path. The mirror flag is not part of
  // the cache key, so a left and a right spot share one read file and differ only in the animation
  // made around it.
  std::shared_ptr<SubjectAnimation> animation(const LoadingItem& item) {
    if (has_animation3d_file(item.path)) return animation3d_animation(animation3d(item.path), item.mirrored);
    return image_animation(image(item.path), item.mirrored);
  }

 private:
  std::shared_ptr<kite::a3d::Animation> animation3d(const std::string& path) {
    // The reference points into the map, so filling it stores the result for the next spot with
    // this path.
    auto& cached = animations3d_[path];
    if (!cached) cached = required_properties_skin().get_a3d_animation(path + ".a3d", true);
    if (!cached) {
      raise_runtime_error({source, 311, "corva::tidewell::gui::CustomerImages::Impl::do_load"},
                          ("Cannot load customer's animation 3d" + path + ".a3d").c_str());
    }
    return cached;
  }

  std::shared_ptr<Kite::MemoryImage> image(const std::string& path) {
    auto& cached = images_[path];
    if (cached) return cached;
    cached = required_properties_skin().get_image(path, true);
    if (!cached) {
      raise_runtime_error({source, 327, "corva::tidewell::gui::CustomerImages::Impl::do_load"},
                          ("Cannot load customer's animation image" + path).c_str());
    }
    // Reached on the first read of a path only, since a cached picture returns above; the data is
    // therefore prepared once per file.
    prepare_animation_data(*cached);
    return cached;
  }

  std::map<std::string, std::shared_ptr<Kite::MemoryImage>> images_;
  std::map<std::string, std::shared_ptr<kite::a3d::Animation>> animations3d_;
};

}  // namespace

struct CustomerImages::Impl {
  core::Session& session;
  std::string beach;
  std::string level;
  std::map<logic::BuildingKind, std::set<logic::ItemKind>> building_items;
  // Written by a load, published when it succeeds.
  KindAnimations animations;
  std::vector<LoadingItem> queue;
  // Declared last so that it is destroyed first: its destructor waits for a running job, and that
  // job still uses the queue and the animations above.
  ImageSetLoading loading;

  explicit Impl(core::Session& owner)
      : session(owner),
        loading("customer-images", set_lock, error_channel, [this] { fill_loading_queue(); }, [this] { do_load(); }) {}

  void fill_loading_queue() {
    // The old set goes before the new one is read, so a load that fails cannot leave the previous
    // level's pictures in place.
    animations.clear();
    queue.clear();
    collect_building_items();
    std::map<float, logic::CustomerKind> distribution;
    session.customer_kind_distribution(beach, level, distribution);
    // Only which kinds can come matters here; their shares play no part in what is loaded.
    for (const auto& [share, kind] : distribution) queue_kind(kind);
  }

  // Gathers the item kinds on offer, by building kind. The buildings are created just to learn
  // their names and kinds. Two buildings of one kind offering {ring, diving} and {ring} end as a
  // single entry with two items, so an activity is not queued once per building.
  void collect_building_items() {
    building_items.clear();
    std::vector<std::shared_ptr<logic::Building>> buildings;
    session.create_buildings(buildings);
    for (const auto& building : buildings) {
      const auto descriptor = session.buildings_descriptor().building_by_id(building->name());
      if (!descriptor) continue;
      auto& items = building_items[building->kind()];
      for (std::size_t n = 0; n < descriptor->n_items(); ++n) {
        items.insert(logic::item_kind_type_of(descriptor->item_id(n)));
      }
    }
  }

  void queue_kind(logic::CustomerKind kind) {
    channel << "Customer " << logic::name_of(kind) << " loading begin" << std::endl;
    // No "dress" variant of stand is queued, so a dressed customer asked to stand has to be shown
    // with the dressed move.
    add_loading_data(kind, "undress", customer_action_stand);
    add_loading_data(kind, "dress", customer_action_move);
    add_loading_data(kind, "undress", customer_action_move);
    for (const auto action : {customer_action_lie, customer_action_fake, customer_action_satisfied_stand,
                              customer_action_satisfied_lie, customer_action_goodbye_happy,
                              customer_action_goodbye_not_happy}) {
      add_loading_data(kind, "", action);
    }
    for (auto building = logic::building_cloakroom; building < logic::building_kind_count;
         increment_enum(building)) {
      const auto items = building_items.find(building);
      // Skips building kinds that the level lacks and those this customer kind cannot use, which
      // keeps pictures it could never show out of memory.
      if (items == building_items.end() || !logic::CustomerRouter::can_use_building(kind, building)) continue;
      for (const logic::ItemKind item : items->second) {
        CustomerAnimationActionId action;
        // The action is left unset for an item without an activity, so it may be read only after a
        // true result.
        if (item_kind_animation_action(item, action)) add_loading_data(kind, "", action);
      }
    }
  }

  // Queues one spot for each direction left after folding. Standing, for example, has two, down
  // left and down right, and both come from the down right file, the first one mirrored.
  void add_loading_data(logic::CustomerKind kind, const std::string& variant, CustomerAnimationActionId action) {
    const auto directions =
        spot_directions(normalized_directions(), action,
                        {source, 187, "corva::tidewell::gui::CustomerImages::Impl::add_loading_data"},
                        "Attemp to take non-existent customer normalized directions");
    for (const SubjectAnimationDirectionId direction : directions) add_loading_direction(kind, variant, action, direction);
  }

  void add_loading_direction(logic::CustomerKind kind, const std::string& variant, CustomerAnimationActionId action,
                             SubjectAnimationDirectionId direction) {
    const SubjectAnimationDirectionId file = file_direction(direction);
    const bool mirrored = file != direction;
    const std::string kind_name = logic::name_of(kind);
    // The spot id names the direction that will be asked for, the file id the direction that is
    // drawn on disk. They differ just for mirrored spots, and the variant count is looked up by
    // the file id.
    const std::string spot_id = customer_spot_id(variant, action, direction);
    const std::string file_id = customer_spot_id(variant, action, file);
    const std::string path = core::data_path("Gui/Subjects/" + kind_name + "-" + file_id);
    int count = 0;
    if (!variant_count(kind_name, file_id, count)) {
      queue.push_back({kind, spot_id, path, mirrored});
      return;
    }
    // A count of 3 queues the path with _0, _1 and _2 under the same spot id, which makes them the
    // variants that choose_animations picks from.
    for (int i = 0; i < count; ++i) queue.push_back({kind, spot_id, path + "_" + std::to_string(i), mirrored});
  }

  // The worker's job, under the set's lock. A load that fails leaves
  // nothing behind.
  void do_load() {
    const Timer timer;
    // Collected in a local map, because any file may raise and end the load halfway; the member is
    // then still empty from fill_loading_queue.
    KindAnimations loaded;
    FileCache files;
    for (const LoadingItem& item : queue) {
      loaded[item.kind][item.spot_id].push_back(files.animation(item));
      channel << loaded_file_line(item.spot_id, item.path, item.mirrored) << std::endl;
    }
    // The lock is held until the job ends, and is_loaded turns true later still, when the game
    // thread takes the finished job over.
    animations = std::move(loaded);
    channel << "Images customers loaded in: " << timer.elapsed_ms() << " ms" << std::endl;
  }

  // One variant of each of the kind's spots, by spot id.
  std::vector<Entry> choose_animations(logic::CustomerKind kind) const {
    std::vector<Entry> chosen;
    const auto found = animations.find(kind);
    if (found == animations.end()) return chosen;
    for (const auto& [spot_id, variants] : found->second) {
      // A spot enters the map only together with its first animation, so the list is not empty and
      // last is at least 0. Three variants give an index from 0 to 2.
      const int last = static_cast<int>(variants.size()) - 1;
      chosen.push_back({spot_id, variants[static_cast<std::size_t>(math::random_int(0, last))]});
    }
    return chosen;
  }
};

void CustomerImages::create(core::Session& session) {
  // The constructor is private, so std::make_unique could not reach it.
  replace_instance(the_instance, std::unique_ptr<CustomerImages>(new CustomerImages(session)), set_lock);
}

void CustomerImages::destroy() { replace_instance(the_instance, std::unique_ptr<CustomerImages>(), set_lock); }

CustomerImages* CustomerImages::instance() { return the_instance.get(); }

CustomerImages::CustomerImages(core::Session& session) : impl_(std::make_unique<Impl>(session)) {}

CustomerImages::~CustomerImages() = default;

// The ids must be stored before the start, which may build the queue at once. A load already
// running is not disturbed: its queue is complete, and the new ids are read when the reload
// begins.
void CustomerImages::load(const std::string& beach_id, const std::string& level_id) {
  impl_->beach = beach_id;
  impl_->level = level_id;
  impl_->loading.start();
}

void CustomerImages::update(float dt) { impl_->loading.update(dt); }

bool CustomerImages::is_loaded() const { return impl_->loading.is_loaded(); }

bool CustomerImages::is_loading() const { return impl_->loading.is_loading(); }

std::string CustomerImages::load_error() const { return impl_->loading.error(); }

void CustomerImages::normalize_direction(CustomerAnimationActionId action, SubjectAnimationDirectionId& direction) {
  fold_direction(normalized_directions(), action, direction);
}

std::int32_t CustomerImages::count_animations(logic::CustomerKind kind) {
  // Tested before the lock is taken: the worker holds the lock for its whole load, and a query
  // that took it first would stall the game until the last file was read.
  if (!is_loaded()) return 0;
  const Mutex::Lock hold(set_lock);
  return static_cast<std::int32_t>(impl_->choose_animations(kind).size());
}

std::int32_t CustomerImages::get_animations(logic::CustomerKind kind, Entry* out, std::int32_t n) {
  if (!is_loaded()) return 0;
  const Mutex::Lock hold(set_lock);
  // These picks are independent of those made for count_animations, but the number of spots is the
  // same while the set stays loaded, so that count can size the buffer.
  return copy_entries(impl_->choose_animations(kind), out, n);
}

// Used by queue_kind to decide what to load, so an item missing from this table gets no pictures.
// The action is not touched when the result is false.
bool item_kind_animation_action(logic::ItemKind kind, CustomerAnimationActionId& action) {
  static const std::map<logic::ItemKind, CustomerAnimationActionId> activities = {
      {logic::item_rubber_ring, customer_action_rubber_ring}, {logic::item_diving, customer_action_diving},
      {logic::item_matrass, customer_action_matrass},         {logic::item_deep_diving, customer_action_deep_diving},
      {logic::item_surfing, customer_action_surfing},         {logic::item_ski, customer_action_ski},
      {logic::item_wind_surfing, customer_action_wind_surfing}, {logic::item_parachute, customer_action_parachute},
      {logic::item_aquapark, customer_action_aquapark},       {logic::item_playground, customer_action_playground},
  };
  const auto found = activities.find(kind);
  if (found == activities.end()) return false;
  action = found->second;
  return true;
}

}  // namespace corva::tidewell::gui
