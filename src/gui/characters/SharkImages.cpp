/*
 * Loads the shark's animations on a worker, each from a 3d animation file or a plain picture, and
 * gives the game thread copies of the entries. The direction table decides which spots an action
 * needs, the queue holds their files, and do_load turns the queue into entries. ImageSetLoading
 * runs both steps and keeps the state; update must be called for a finished load to be handed
 * over.
 */
#include "gui/characters/SharkImages.hpp"

#include <map>
#include <ostream>
#include <vector>

#include "core/data_paths.hpp"
#include "corva/LogChannel.hpp"
#include "corva/Mutex.hpp"
#include "corva/kite/gui/Skin.hpp"
#include "engine/MemoryImage.hpp"
#include "gui/characters/ImageSetLoading.hpp"
#include "gui/characters/image_set_files.hpp"
#include "gui/characters/subject_spot_ids.hpp"

namespace corva::tidewell::gui {

namespace {

LogChannel channel("Main.SharkImages", log_channel_info, 0);
LogChannel error_channel("Main.SharkImages", log_channel_error, 0);

const char source[] = ".\\Gui\\SharkImages";

// Shared by the load, the exchange of the instance and the readers of the entries; being outside
// the class, it outlives an instance that is being replaced.
Mutex set_lock;
std::unique_ptr<SharkImages> the_instance;

// The shark never stands still, so stand has no entry.
const std::map<SharkAnimationActionId, DirectionFolding>& normalized_directions() {
  // Move and fear have two spots each and jump has one, so five are loaded. A shark moving towards
  // direction_up is shown facing left, and one in fear towards direction_down is shown facing
  // up_left.
  static const std::map<SharkAnimationActionId, DirectionFolding> table = {
      {shark_action_move, fold_groups({
                              {{direction_up, direction_left, direction_up_left, direction_up_right}, direction_left},
                              {{direction_down, direction_right, direction_down_left, direction_down_right},
                               direction_right},
                          })},
      {shark_action_fear,
       fold_groups({
           {{direction_left, direction_up_left, direction_down, direction_down_left}, direction_up_left},
           {{direction_up, direction_up_right, direction_right, direction_down_right}, direction_up_right},
       })},
      {shark_action_jump, fold_all_onto(direction_down)},
  };
  return table;
}

struct LoadingItem {
  // The id is made from the spot's own direction, the path from the file's direction; the two
  // differ for a mirrored spot.
  std::string spot_id;
  std::string path;
  bool mirrored;
};

// Through the skin's caches, where the shark's next load finds it.
std::shared_ptr<SubjectAnimation> load_animation(const LoadingItem& item) {
  // The path carries no extension, so ".a3d" is added here. An existing 3d file wins over a
  // picture of the same name, and if it cannot be loaded the whole load fails instead of falling
  // back to the picture.
  if (has_animation3d_file(item.path)) {
    auto animation = required_properties_skin().get_a3d_animation(item.path + ".a3d");
    if (!animation) {
      raise_runtime_error({source, 131, "corva::tidewell::gui::SharkImages::Impl::do_load"},
                          ("Cannot load shark's animation 3d" + item.path + ".a3d").c_str());
    }
    return animation3d_animation(std::move(animation), item.mirrored);
  }
  const std::shared_ptr<Kite::MemoryImage> image = required_properties_skin().get_image(item.path);
  if (!image) {
    raise_runtime_error({source, 142, "corva::tidewell::gui::SharkImages::Impl::do_load"},
                        ("Cannot load shark's animation image" + item.path).c_str());
  }
  prepare_animation_data(*image);
  return image_animation(image, item.mirrored);
}

}  // namespace

struct SharkImages::Impl {
  std::vector<Entry> entries;
  std::vector<LoadingItem> queue;
  // Keep this member last: it is then destroyed first, while the lists its callbacks reach through
  // this still exist.
  ImageSetLoading loading;

  Impl() : loading("shark-images", set_lock, error_channel, [this] { queue_actions(); }, [this] { do_load(); }) {}

  void queue_actions() {
    // Emptied first, so another load does not queue the same spots again.
    entries.clear();
    queue.clear();
    // The actions are listed by hand instead of looped over the enum, because stand is missing
    // from the table and looking it up would raise. A new action has to be added both here and
    // there.
    for (const auto action : {shark_action_move, shark_action_fear, shark_action_jump}) add_loading_data(action);
  }

  void add_loading_data(SharkAnimationActionId action) {
    const auto directions =
        spot_directions(normalized_directions(), action,
                        {source, 96, "corva::tidewell::gui::SharkImages::Impl::add_loading_data"},
                        "Attemp to take non-existent shark normalized directions");
    for (const SubjectAnimationDirectionId direction : directions) {
      // Fear's spot direction_up_left has no file of its own: it takes the up_right file and is
      // mirrored, while the up_right spot takes the same file unmirrored.
      const SubjectAnimationDirectionId file = file_direction(direction);
      queue.push_back({shark_spot_id(action, direction),
                       core::data_path("Gui/Subjects/shark-" + shark_spot_id(action, file)), file != direction});
    }
  }

  // The worker's job, under the set's lock. A load that fails leaves nothing
  // behind.
  void do_load() {
    // Collected on the side, so that a raise from load_animation halfway through leaves entries
    // empty instead of partly filled.
    std::vector<Entry> loaded;
    for (const LoadingItem& item : queue) {
      loaded.push_back({item.spot_id, load_animation(item)});
      channel << loaded_file_line(item.spot_id, item.path, item.mirrored) << std::endl;
    }
    entries = std::move(loaded);
  }
};

void SharkImages::create() { replace_instance(the_instance, std::unique_ptr<SharkImages>(new SharkImages), set_lock); }

void SharkImages::destroy() { replace_instance(the_instance, std::unique_ptr<SharkImages>(), set_lock); }

// A plain pointer without ownership; it dangles after destroy or another create, so fetch it anew.
SharkImages* SharkImages::instance() { return the_instance.get(); }

SharkImages::SharkImages() : impl_(std::make_unique<Impl>()) {}

SharkImages::~SharkImages() = default;

void SharkImages::start_loading() { impl_->loading.start(); }

void SharkImages::update(float dt) { impl_->loading.update(dt); }

bool SharkImages::is_loaded() const { return impl_->loading.is_loaded(); }

bool SharkImages::is_loading() const { return impl_->loading.is_loading(); }

std::string SharkImages::load_error() const { return impl_->loading.error(); }

void SharkImages::normalize_direction(SharkAnimationActionId action, SubjectAnimationDirectionId& direction) {
  // Uses the table the load was queued from, so a folded direction has a spot once the set is
  // loaded. Stand has no entry there.
  fold_direction(normalized_directions(), action, direction);
}

std::int32_t SharkImages::count_animations() {
  // Answers before taking the lock, which the worker holds during a load; a caller gets 0 at once
  // instead of waiting.
  if (!is_loaded()) return 0;
  const Mutex::Lock hold(set_lock);
  return static_cast<std::int32_t>(impl_->entries.size());
}

std::int32_t SharkImages::get_animations(Entry* out, std::int32_t n) {
  if (!is_loaded()) return 0;
  const Mutex::Lock hold(set_lock);
  // n is the room in out, so a caller whose count is out of date gets no more than fits.
  return copy_entries(impl_->entries, out, n);
}

}  // namespace corva::tidewell::gui
