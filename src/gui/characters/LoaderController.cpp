/*
 * Turns level and profile changes of the session into background loads and reports when their
 * results are in. A change either starts its loads at once or, while inactive, leaves a pending
 * flag that activate works off. Character sets, the obstacles picture and stories go to loaders of
 * their own, while item pictures and undressing animations run as callback jobs whose completions
 * set flags in Impl. Those completions depend on update being called regularly, and is_ready
 * combines the flags with the state of the other loaders.
 */
#include "gui/characters/LoaderController.hpp"

#include <cstdint>
#include <ostream>
#include <stdexcept>
#include <set>
#include <string>
#include <vector>

#include "core/BeachDescriptor.hpp"
#include "core/BuildingDescriptor.hpp"
#include "core/BuildingsDescriptor.hpp"
#include "core/CampaignPlayer.hpp"
#include "core/LevelCommonSettings.hpp"
#include "core/LevelDescriptorBase.hpp"
#include "core/LevelInfo.hpp"
#include "core/Profile.hpp"
#include "core/Session.hpp"
#include "core/data_paths.hpp"
#include "corva/Exception.hpp"
#include "corva/LogChannel.hpp"
#include "corva/kite/gui/Skin.hpp"
#include "corva/replace_all.hpp"
#include "engine/MemoryImage.hpp"
#include "gui/characters/CharacterImageSets.hpp"
#include "gui/characters/Loader.hpp"
#include "gui/characters/StoryAnimations.hpp"
#include "gui/characters/ThreadLoaderManager.hpp"
#include "gui/characters/image_set_files.hpp"
#include "gui/common/story_file_path.hpp"
#include "logic/Building.hpp"

namespace corva::tidewell::gui {

namespace {

LogChannel channel("Gui.LoaderController", log_channel_info, 0);
LogChannel error_channel("Gui.LoaderController", log_channel_error, 0);

const std::string undressing_element = "root/game/undressing";
const std::string obstacles_element = "root/game/static-obstacles-map";

// Puts each item's picture into the language skin's cache, where the level's
// item properties take it from: "Gui/Items/" + id under the data folder, the
// key they ask for.
void load_item_images(const std::set<std::string>& item_ids) {
  // Without a skin the job ends at once and still completes, so the items count as loaded.
  kite::Skin* skin = kite::skin();
  if (skin == nullptr) return;
  for (const std::string& id : item_ids) {
    // A missing picture is logged and the loop goes on, so one bad id neither stops the others nor
    // keeps the level from becoming ready.
    if (!skin->get_image(core::data_path("Gui/Items/" + id))) {
      error_channel << "Attempt to load non-existent item's image: " << id << std::endl;
    }
  }
}

// Loaded into the skin's cache, where the customers' undressing finds them.
void load_undressing_animations(const std::string& path, unsigned count) {
  for (unsigned i = 0; i < count; ++i) {
    // The placeholder is replaced in place, so each round needs a fresh copy of the pattern. With
    // a count of 3 the files are those numbered 0, 1 and 2.
    std::string file = path;
    replace_all(file, "%animation_n%", std::to_string(i));
    required_properties_skin().get_a3d_animation(core::data_path(file));
  }
}

// A negative count would mean billions of loads: none are made.
unsigned undressing_count() {
  const int count = required_properties_skin().float_value(undressing_element, "n_animations");
  if (count >= 0) return static_cast<unsigned>(count);
  error_channel << "Negative " << undressing_element << "/@n_animations: " << count << std::endl;
  return 0;
}

}  // namespace

struct LoaderController::Impl {
  core::Session& session;
  std::shared_ptr<CharacterImageSets> image_sets;
  // Ids collected for a building-items job that could not start yet.
  std::set<std::string> building_item_ids;
  // Set while the collected ids wait for an earlier job to end; the completion callback reads it
  // to tell whether another job must follow.
  bool building_items_waiting = false;
  bool building_items_loaded = false;
  bool undressing_loaded = false;
  // Ids handed to Loader and not yet unloaded: loader_images_settled checks them and unload_images
  // releases them.
  std::set<std::string> loader_image_ids;
  bool active = false;
  bool level_change_pending = false;
  bool profile_change_pending = false;
  // The beach and level last passed to the character sets, empty before the first request;
  // load_customers compares against them to drop repeats.
  std::string customers_beach;
  std::string customers_level;
  bool force_reload = false;
  // The managers are declared last and so destroyed first, while the flags and ids that their
  // callbacks use still exist.
  ThreadLoaderManager building_items_manager{"building-items"};
  ThreadLoaderManager undressing_manager{"customer-underssing"};

  // A null argument is replaced by a default set, so the other methods use image_sets without a
  // null test.
  Impl(core::Session& owner, std::shared_ptr<CharacterImageSets> sets)
      : session(owner), image_sets(sets ? std::move(sets) : std::make_shared<CharacterImageSets>()) {}

  // Whether a change is handled now; while inactive it waits for activate.
  bool takes_change(const char* change, bool& pending) const {
    channel << change << (active ? " (activated)" : " (NOT activated)") << std::endl;
    // Written both ways: an inactive controller records the change, an active one clears the
    // record. Several changes of one kind while inactive therefore lead to a single load on
    // activation.
    pending = !active;
    return active;
  }

  void on_level_changed() {
    if (!takes_change("level_changed", level_change_pending)) return;
    start_customers_loading();
    load_building_items();
    preload_story(current_level_settings().start_level_story());
  }

  void on_profile_changed() {
    if (!takes_change("profile_changed", profile_change_pending)) return;
    image_sets->start_shark_and_seller_loading();
    preload_customer_undressing_animations();
    load_static_obstacles_map_image();
  }

  // Looked up anew at each call, so the settings follow the session's current beach and level.
  const core::LevelCommonSettings& current_level_settings() const {
    return session.level_descriptor(session.current_beach_id(), session.current_level_id())
        .descriptor()
        ->common_settings();
  }

  // Once the current level is passed, the level played next is the next one
  // of the beach, unless the current one is its last.
  void start_customers_loading() {
    channel << "Start customers loading..." << std::endl;
    const std::string& beach = session.current_beach_id();
    std::string level = session.current_level_id();
    const auto profile = session.current_profile();
    // Without a profile or a campaign in it, nothing counts as passed and the current level's own
    // customers are loaded.
    const auto campaign = profile ? profile->find_property<core::CampaignPlayer>() : nullptr;
    if (campaign && campaign->level_state(beach, level) == core::level_state_passed) {
      const std::string next = session.next_level_id(beach, level);
      if (!next.empty()) level = next;
    }
    load_customers(beach, level);
  }

  void load_customers(const std::string& beach, const std::string& level) {
    // The pair is stored when the load is requested, not when it ends, so a second request for the
    // same level is also dropped while the first is still running.
    if (beach == customers_beach && level == customers_level && !force_reload) return;
    customers_beach = beach;
    customers_level = level;
    image_sets->load_customers(customers_beach, customers_level);
  }

  void load_building_items() {
    // Cleared before anything is collected, so is_ready answers false from here until the new
    // pictures are in.
    building_items_loaded = false;
    std::vector<std::shared_ptr<logic::Building>> buildings;
    // The buildings are created just to learn their names, and this list of them is dropped on
    // return.
    session.create_buildings(buildings);
    for (const auto& building : buildings) {
      const auto descriptor = session.buildings_descriptor().building_by_id(building->name());
      if (!descriptor) continue;
      // Ids are added to those still waiting from an earlier change, and the set keeps an item
      // sold by two buildings once.
      for (std::size_t n = 0; n < descriptor->n_items(); ++n) building_item_ids.insert(descriptor->item_id(n));
    }
    channel << "Start thread do_load_building_items, size of building_item_ids: "
            << static_cast<std::uint64_t>(building_item_ids.size()) << std::endl;
    start_building_items_job();
  }

  // The job loads its own copy of the ids. While an earlier job runs, the
  // ids wait for it and start when it completes, so the level never becomes
  // ready without them.
  void start_building_items_job() {
    // The lambda captures this copy by value, so the game thread can change building_item_ids
    // while the job reads its own.
    const std::set<std::string> ids = building_item_ids;
    building_items_waiting = !building_items_manager.start_callback_job(
        [ids] { load_item_images(ids); }, [this] { on_building_items_loaded(); });
    // Cleared only once a job has taken the ids. If the start was refused they stay, and later
    // level changes add to them.
    if (!building_items_waiting) building_item_ids.clear();
  }

  void on_building_items_loaded() {
    channel << "on_building_items_loaded" << std::endl;
    // If level B was chosen while level A's job ran, this completion is A's: it starts the job for
    // B's ids and leaves building_items_loaded false. B's own completion then finds nothing
    // waiting and sets it.
    if (building_items_waiting) {
      start_building_items_job();
    } else {
      building_items_loaded = true;
    }
  }

  void preload_customer_undressing_animations() {
    undressing_loaded = false;
    const std::string path = required_properties_skin().value(undressing_element, "path", "");
    // Path and count are read from the skin here and captured by value, so the job needs nothing
    // from this object. A count of 0 still runs a job, whose completion sets undressing_loaded.
    const unsigned count = undressing_count();
    channel << "Start thread do_preload_customer_undressing_animations, n_animations: " << count << std::endl;
    undressing_manager.start_callback_job([path, count] { load_undressing_animations(path, count); },
                                          [this] {
                                            channel << "on_customer_undressing_animations_loaded" << std::endl;
                                            undressing_loaded = true;
                                          });
  }

  std::string static_obstacles_map_file() {
    kite::Skin& skin = required_properties_skin();
    const std::string level_element =
        obstacles_element + "/" + session.current_beach_id() + "/" + session.current_level_id();
    std::string path;
    // The attribute's presence decides, not its content: a level entry with an empty path gives an
    // empty result and does not fall back to the beach's picture.
    if (skin.attribute_exist(level_element, "path")) {
      path = skin.value(level_element, "path", "");
    } else {
      path = skin.value(obstacles_element, "path", "");
      replace_all(path, "%beach_id%", session.current_beach_id());
    }
    // An empty path is returned without the data folder in front, so that load_image recognises it
    // as empty and raises.
    return path.empty() ? path : core::data_path(path);
  }

  void load_static_obstacles_map_image() {
    const std::string id = required_properties_skin().value(obstacles_element, "image_id", "");
    Loader* loader = Loader::instance();
    if (loader == nullptr) throw std::runtime_error("The image loader has not been created");
    loader->load_image(static_obstacles_map_file(), id);
    // Reached only when load_image did not raise, so an empty id or filename is never recorded as
    // something to wait for.
    loader_image_ids.insert(id);
  }

  // Published, or failed (the loader has logged why).
  bool loader_images_settled() const {
    // A missing loader matters only when ids are recorded; with none the loop is skipped and the
    // answer is true.
    const Loader* loader = Loader::instance();
    for (const std::string& id : loader_image_ids) {
      if (loader == nullptr || !(loader->is_loaded(id) || !loader->load_error(id).empty())) return false;
    }
    return true;
  }

  void preload_story(const std::string& story_id) const {
    // A level without a story, or a story without a file, is skipped silently.
    if (story_id.empty()) return;
    const std::string path = story_file_path(story_id);
    if (path.empty()) return;
    if (StoryAnimations* stories = StoryAnimations::instance()) stories->load(path);
  }
};

LoaderController::LoaderController(core::Session& session, std::shared_ptr<CharacterImageSets> image_sets)
    : impl_(std::make_unique<Impl>(session, std::move(image_sets))) {}

// Defined here, where Impl is complete, because unique_ptr needs the full type to delete it.
LoaderController::~LoaderController() = default;

void LoaderController::activate() {
  // Must be set before the handlers below run: they test it, and would otherwise only mark their
  // change as pending again.
  impl_->active = true;
  channel << "activate" << std::endl;
  if (impl_->level_change_pending) impl_->on_level_changed();
  if (impl_->profile_change_pending) impl_->on_profile_changed();
}

void LoaderController::deactivate() {
  // Loads already started go on and update still publishes them; only later changes are held back.
  impl_->active = false;
  channel << "deactivate" << std::endl;
}

void LoaderController::update(float seconds) {
  impl_->image_sets->update(seconds);
  if (Loader* loader = Loader::instance()) loader->update(seconds);
  if (StoryAnimations* stories = StoryAnimations::instance()) stories->update(seconds);
  impl_->building_items_manager.update(seconds);
  impl_->undressing_manager.update(seconds);
}

void LoaderController::on_level_changed() { impl_->on_level_changed(); }

void LoaderController::on_profile_changed() { impl_->on_profile_changed(); }

void LoaderController::on_game_started() { unload_images(); }

bool LoaderController::is_ready() {
  // A character set that failed would never load: the level cannot start.
  const std::string failure = impl_->image_sets->load_error();
  if (!failure.empty()) raise_runtime_error(CORVA_HERE, failure.c_str());
  return impl_->image_sets->is_loaded() && impl_->loader_images_settled() && impl_->building_items_loaded &&
         impl_->undressing_loaded;
}

void LoaderController::preload_first_level_story() {
  core::Session& session = impl_->session;
  // With no beaches, or no levels on the first one, there is nothing to preload, and the lookups
  // by index 0 below are not reached.
  if (session.beaches_size() == 0) return;
  const std::string& beach = session.beach_at(0)->id();
  if (session.levels_size(beach) == 0) return;
  impl_->preload_story(session.level(beach, 0).descriptor()->common_settings().start_level_story());
}

void LoaderController::preload_level_finish_story() {
  impl_->preload_story(impl_->current_level_settings().finish_level_story());
}

void LoaderController::load_static_obstacles_map_image() { impl_->load_static_obstacles_map_image(); }

void LoaderController::reload_customers_if_needed() {
  // Takes the current level even if it is passed, unlike start_customers_loading, which would move
  // on to the next one.
  impl_->load_customers(impl_->session.current_beach_id(), impl_->session.current_level_id());
}

void LoaderController::load_customers(const std::string& beach_id, const std::string& level_id) {
  impl_->load_customers(beach_id, level_id);
}

void LoaderController::unload_images() {
  if (Loader* loader = Loader::instance()) {
    for (const std::string& id : impl_->loader_image_ids) loader->unload(id);
  }
  // Forgetting the ids makes a second call do nothing, and is_ready no longer waits for these
  // pictures.
  impl_->loader_image_ids.clear();
}

void LoaderController::force_customers_reload() { impl_->force_reload = true; }

}  // namespace corva::tidewell::gui
