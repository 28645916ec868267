/*
 * Loads the seller's pictures on a worker and gives the game thread copies of the entries. For
 * each action the direction table tells which spots it needs; each spot becomes a queue item with
 * a file path and a mirror flag, and the worker turns the queue into entries. ImageSetLoading runs
 * these two steps and keeps the state, and update must be called for a finished load to be handed
 * over.
 */
#include "gui/characters/SellerImages.hpp"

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

LogChannel channel("Main.SellerImages", log_channel_info, 0);
LogChannel error_channel("Main.SellerImages", log_channel_error, 0);

const char source[] = ".\\Gui\\SellerImages";
const std::string seller_element = "root/game/seller";

// The load, the exchange of the instance and the readers of the entries share this lock. It is not
// a member because it has to outlive the instance being replaced.
Mutex set_lock;
std::unique_ptr<SellerImages> the_instance;

// Tells which direction's picture stands in for a requested one. Built on first use; the language
// runs the initializer once even if two threads arrive together.
const std::map<SellerAnimationActionId, DirectionFolding>& normalized_directions() {
  static const auto table = [] {
    std::map<SellerAnimationActionId, DirectionFolding> actions;
    // Three groups cover the eight directions: standing towards direction_up shows down_left,
    // towards direction_up_right shows down_right.
    actions[seller_action_stand] = fold_groups({
        {{direction_up, direction_left, direction_up_left, direction_down_left}, direction_down_left},
        {{direction_down}, direction_down},
        {{direction_right, direction_up_right, direction_down_right}, direction_down_right},
    });
    actions[seller_action_move] = fold_none();
    actions[seller_action_welcome] = fold_all_onto(direction_down);
    actions[seller_action_cream] = fold_all_onto(direction_down_left);
    actions[seller_action_trash] = fold_all_onto(direction_up_left);
    for (const auto serving : {seller_action_cocktail, seller_action_ice_cream, seller_action_juice,
                               seller_action_mineral_water, seller_action_sandwich}) {
      actions[serving] = fold_all_onto(direction_down_right);
    }
    return actions;
  }();
  return table;
}

struct LoadingItem {
  std::string spot_id;
  std::string path;
  // True when the file shows the twin direction and has to be flipped for drawing.
  bool mirrored;
};

// A spot whose element says so has a file of its own rather than its
// right-facing twin's, mirrored.
bool uses_own_file(kite::Skin& skin, const std::string& spot_id) {
  const std::string element = seller_element + "/" + spot_id;
  return skin.attribute_exist(element, "use_not_mirrored") && skin.bool_value(element, "use_not_mirrored", false);
}

}  // namespace

struct SellerImages::Impl {
  std::vector<Entry> entries;
  std::vector<LoadingItem> queue;
  // Keep this member last: members are destroyed in reverse order, so the loader goes first, while
  // the two lists its callbacks use still exist.
  ImageSetLoading loading;

  Impl()
      : loading("seller-images", set_lock, error_channel, [this] { queue_all_actions(); }, [this] { do_load(); }) {}

  // Starts from empty lists, so a retry after a failed load queues no spot twice.
  void queue_all_actions() {
    entries.clear();
    queue.clear();
    for (int action = 0; action < seller_action_count; ++action) {
      add_loading_data(static_cast<SellerAnimationActionId>(action));
    }
  }

  void add_loading_data(SellerAnimationActionId action) {
    const auto directions =
        spot_directions(normalized_directions(), action,
                        {source, 96, "corva::tidewell::gui::SellerImages::Impl::add_loading_data"},
                        "Attemp to take non-existent seller normalized directions");
    for (const SubjectAnimationDirectionId direction : directions) add_loading_direction(action, direction);
  }

  void add_loading_direction(SellerAnimationActionId action, SubjectAnimationDirectionId direction) {
    const std::string spot_id = seller_spot_id(action, direction);
    const bool own_file = uses_own_file(required_properties_skin(), spot_id);
    // Cream's spot is direction_down_left. Normally its file is the down_right one and the item is
    // mirrored; with use_not_mirrored true, file equals direction, so the down_left file is used
    // and the flag is false.
    const SubjectAnimationDirectionId file = own_file ? direction : file_direction(direction);
    const std::string path = core::data_path("Gui/Subjects/seller-" + seller_spot_id(action, file));
    queue.push_back({spot_id, path, file != direction});
  }

  // The worker's job, under the set's lock; the pictures stay in the skin's
  // cache, where a spot's twin finds its file. A load that fails leaves
  // nothing behind.
  void do_load() {
    // Filled on the side: when an image is missing, the raise skips the assignment at the end and
    // entries stays empty, as queue_all_actions left it.
    std::vector<Entry> loaded;
    for (const LoadingItem& item : queue) {
      const std::shared_ptr<Kite::MemoryImage> image = required_properties_skin().get_image(item.path);
      if (!image) {
        raise_runtime_error({source, 150, "corva::tidewell::gui::SellerImages::Impl::do_load"},
                            ("Cannot load seller's animation image" + item.path).c_str());
      }
      prepare_animation_data(*image);
      loaded.push_back({item.spot_id, image, item.mirrored});
      channel << loaded_file_line(item.spot_id, item.path, item.mirrored) << std::endl;
    }
    entries = std::move(loaded);
  }
};

void SellerImages::create() { replace_instance(the_instance, std::unique_ptr<SellerImages>(new SellerImages), set_lock); }

void SellerImages::destroy() { replace_instance(the_instance, std::unique_ptr<SellerImages>(), set_lock); }

// The caller does not own the result and must not keep it across create or destroy, which both end
// the object's life.
SellerImages* SellerImages::instance() { return the_instance.get(); }

SellerImages::SellerImages() : impl_(std::make_unique<Impl>()) {}

SellerImages::~SellerImages() = default;

void SellerImages::start_loading() { impl_->loading.start_once(); }

void SellerImages::update(float dt) { impl_->loading.update(dt); }

bool SellerImages::is_loaded() const { return impl_->loading.is_loaded(); }

bool SellerImages::is_loading() const { return impl_->loading.is_loading(); }

std::string SellerImages::load_error() const { return impl_->loading.error(); }

void SellerImages::normalize_direction(SellerAnimationActionId action, SubjectAnimationDirectionId& direction) {
  fold_direction(normalized_directions(), action, direction);
}

std::int32_t SellerImages::count_animations() {
  // Checked before locking, since the worker holds the lock while it loads and the game thread
  // would otherwise wait for it.
  if (!is_loaded()) return 0;
  const Mutex::Lock hold(set_lock);
  return static_cast<std::int32_t>(impl_->entries.size());
}

std::int32_t SellerImages::get_animations(Entry* out, std::int32_t n) {
  if (!is_loaded()) return 0;
  const Mutex::Lock hold(set_lock);
  return copy_entries(impl_->entries, out, n);
}

}  // namespace corva::tidewell::gui
