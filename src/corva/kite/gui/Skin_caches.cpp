/*
 * Loads images, animations, fonts and frame tables by file path and keeps most of them in per-skin
 * caches. A request takes the lock of its cache, looks the path up through cached, and on a miss
 * runs a loader, which for images and animations tries the language variant first. Failed file
 * loads are told to the miss listener on the way out. Frame tables come from an "_anim.dat" file
 * when one loads and from a uniform grid otherwise, and may need an image load on the way, which
 * is why the lock order matters.
 */
#include "corva/Mutex.hpp"
#include "corva/ProfileScope.hpp"
#include "corva/kite/app_paths.hpp"
#include "corva/kite/gui/AnimationOptimizedData.hpp"
#include "corva/kite/gui/AnimationRegularData.hpp"
#include "corva/kite/gui/Skin.hpp"
#include "corva/kite/gui/SkinImpl.hpp"
#include "corva/kite/gui/skin_settings.hpp"
#include "animation/AnimationRender.hpp"
#include "animation/load_animation.hpp"
#include "engine/ImageFont.hpp"
#include "engine/KiteAppBase.hpp"
#include "engine/MemoryImage.hpp"
#include "engine/pak_file.hpp"

namespace corva::kite {

namespace {

// Shared by both skins; each is held for a whole lookup, load and store, so
// that the loader threads and the main thread never load one file twice. The
// frame-table lock may be held while the image lock is taken, never the
// other way round.
Mutex image_cache_lock;
Mutex a3d_cache_lock;
Mutex animation_data_lock;

// The language variant of the path first, then the path itself.
template <class Load>
auto load_local_first(const std::string& path, Load load) {
  // The lambda is called at once so that its profile scope ends with the first attempt and the
  // fallback is timed separately.
  auto loaded = [&] {
    const ProfileScope scope("load by resource_local_path");
    return load(resource_local_path(path));
  }();
  if (!loaded) {
    const ProfileScope scope("load by orig path");
    loaded = load(path);
  }
  return loaded;
}

// The cached value of the path, or the loaded one, stored unless no_cache.
template <class Value, class Load>
Value cached(std::map<std::string, Value>& cache, const std::string& path, bool no_cache, Load load) {
  // The lookup comes before no_cache is considered, so a caller passing no_cache still gets an
  // entry that is already there. Testing for the key and not for the pointer makes a remembered
  // failure count as found: the file is not tried again until the cache is cleared.
  const auto found = cache.find(path);
  if (found != cache.end()) {
    const ProfileScope scope("exists in cache");
    return found->second;
  }
  Value loaded = load();
  if (!no_cache) cache[path] = loaded;
  return loaded;
}

// The pointer as it is, told to the miss listener when empty.
template <class Pointer>
Pointer reported(Pointer loaded, const std::string& path) {
  // Applied after the cache lookup, so a remembered failure is told again at each request, not
  // just at the first.
  if (!loaded) report_skin_miss(SkinMiss::file, path);
  return loaded;
}

// The shared pointer takes ownership of the raw image that GetImage returns.
std::shared_ptr<Kite::MemoryImage> load_image_file(const std::string& path) {
  if (Kite::gAppBase == nullptr) return nullptr;
  return std::shared_ptr<Kite::MemoryImage>(Kite::gAppBase->GetImage(path, true));
}

}  // namespace

std::shared_ptr<Kite::MemoryImage> Skin::get_image(const std::string& path, bool no_cache) {
  const ProfileScope scope("Skin::get_image");
  // Lives until the function returns, so the miss listener is called with this lock held.
  const Mutex::Lock lock(image_cache_lock);
  auto image = cached(impl_->image_cache, path, no_cache, [&] { return load_local_first(path, load_image_file); });
  return reported(std::move(image), path);
}

std::shared_ptr<a3d::Animation> Skin::get_a3d_animation(const std::string& path, bool no_cache) {
  const ProfileScope scope("Skin::get_a3d_animation");
  const Mutex::Lock lock(a3d_cache_lock);
  auto animation = cached(impl_->a3d_cache, path, no_cache, [&] {
    return load_local_first(path, [](const std::string& file) {
      return a3d::load_animation_with_default_loader(file, 2);
    });
  });
  return reported(std::move(animation), path);
}

std::shared_ptr<Kite::MemoryImage> Skin::node_image(const std::string& element_path, bool no_cache) {
  std::set<std::string> used_paths;
  return node_image_collecting(element_path, used_paths, no_cache);
}

std::shared_ptr<Kite::MemoryImage> Skin::node_image_collecting(const std::string& element_path,
                                                               std::set<std::string>& used_paths, bool no_cache) {
  // The cache key is the full path with the data root, so get_image called with that same path
  // shares the entry.
  return get_image(data_root() + node_path(element_path, used_paths), no_cache);
}

std::shared_ptr<a3d::AnimationRender> Skin::node_a3d_animation(const std::string& element_path) {
  std::set<std::string> used_paths;
  return node_a3d_animation_collecting(element_path, used_paths);
}

// The render object is returned in every case, and callers must check for an animation inside it,
// not for null. An empty "path" attribute loads nothing and reports no missing file. The file is
// loaded directly, without a3d_cache, its lock or the language variant.
std::shared_ptr<a3d::AnimationRender> Skin::node_a3d_animation_collecting(const std::string& element_path,
                                                                          std::set<std::string>& used_paths) {
  const std::string text = node_path(element_path, used_paths);
  auto render = std::make_shared<a3d::AnimationRender>();
  if (!text.empty()) {
    const std::string file = data_root() + text;
    if (auto animation = reported(a3d::load_animation_by_path(file), file)) render->set_animation(std::move(animation));
  }
  return render;
}

std::shared_ptr<Kite::ImageFont> Skin::load_font_file(const std::string& path) {
  if (path.empty()) return nullptr;
  // The choice rests on which file exists, not on which one loads: an existing language variant is
  // used and the plain path is then not tried.
  for (const std::string& file : {resource_local_path(path), path}) {
    if (Kite::PakFileExists(file.c_str())) return std::make_shared<Kite::ImageFont>(Kite::gAppBase, file);
  }
  report_skin_miss(SkinMiss::file, path);
  return nullptr;
}

std::shared_ptr<AnimationData> Skin::animation_data(const Kite::Image& image, bool no_cache) {
  const Mutex::Lock lock(animation_data_lock);
  const std::string& key = image.mFilePath;
  // Images without a file path would all share the empty key, and one image's grid would be handed
  // to another.
  if (key.empty()) return std::make_shared<AnimationRegularData>(image);
  // The return type is spelled out because the two returns have different pointer types.
  return cached(impl_->animation_data_cache, key, no_cache, [&]() -> std::shared_ptr<AnimationData> {
    if (auto from_file = load_optimized_animation_data(key)) return from_file;
    return std::make_shared<AnimationRegularData>(image);
  });
}

// Looks in the cache by hand instead of through cached, because the fallback stores its table
// under the image's own mFilePath, which need not equal the path asked for. When no image loads
// either, nothing is stored here and the next call tries the files again.
std::shared_ptr<AnimationData> Skin::animation_data_by_path(const std::string& path, bool no_cache) {
  const Mutex::Lock lock(animation_data_lock);
  const auto found = impl_->animation_data_cache.find(path);
  if (found != impl_->animation_data_cache.end()) return found->second;
  if (auto from_file = load_optimized_animation_data(path)) {
    if (!no_cache) impl_->animation_data_cache[path] = from_file;
    return from_file;
  }
  // Loaded with no_cache, so an image needed just for its cel grid does not stay in image_cache.
  // This takes the image lock inside the frame-table lock, the permitted order.
  const std::shared_ptr<Kite::MemoryImage> image = get_image(path, true);
  // animation_data locks animation_data_lock again on this thread, so the mutex has to allow
  // nested locking.
  return image ? animation_data(*image, no_cache) : nullptr;
}

std::shared_ptr<AnimationData> Skin::animation_data_by_grid(const std::string& key, const math::Point2<int>& total_size,
                                                            const math::Point2<int>& grid, bool no_cache) {
  const Mutex::Lock lock(animation_data_lock);
  // An empty key counts as no_cache, since grids of different sizes would otherwise collide under
  // it.
  return cached(impl_->animation_data_cache, key, no_cache || key.empty(),
                [&] { return make_grid_animation_data(key, total_size, grid); });
}

std::shared_ptr<AnimationData> make_grid_animation_data(const std::string& key, const math::Point2<int>& total_size,
                                                        const math::Point2<int>& grid) {
  if (!key.empty()) {
    if (auto from_file = load_optimized_animation_data(key)) return from_file;
  }
  return std::make_shared<AnimationRegularData>(total_size, grid);
}

// Drops the skin's references only: images still held by callers stay alive. Remembered failures
// go too, so those files are tried again. Frame tables are not touched.
void Skin::clear_image_cache() {
  const Mutex::Lock lock(image_cache_lock);
  impl_->image_cache.clear();
}

void Skin::clear_a3d_cache() {
  const Mutex::Lock lock(a3d_cache_lock);
  impl_->a3d_cache.clear();
}

}  // namespace corva::kite
