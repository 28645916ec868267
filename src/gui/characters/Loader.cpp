#include "gui/characters/Loader.hpp"

#include <map>
#include <ostream>
#include <utility>

#include "corva/Exception.hpp"
#include "corva/LogChannel.hpp"
#include "corva/kite/gui/Skin.hpp"
#include "engine/KiteAppBase.hpp"
#include "engine/MemoryImage.hpp"
#include "engine/ResourceManager.hpp"
#include "gui/characters/AsyncFunctionsManager.hpp"

namespace corva::tidewell::gui {

namespace {

LogChannel channel("Gui.Loader", log_channel_info, 0);
LogChannel error_channel("Gui.Loader", log_channel_error, 0);

const char loader_source[] = ".\\Gui\\Loader";

// Replaced on the game thread only. The loads never reach it (each hands
// its result to its own callback), so destroying the instance while a load
// runs waits for that load and cannot deadlock.
std::unique_ptr<Loader> the_instance;

// What a load job hands to its completion callback.
struct LoadResult {
  std::shared_ptr<Kite::MemoryImage> image;
  std::string error;
};

// Kept out of the skin's cache, so that the loader holds the only lasting
// reference and unload frees the picture.
std::shared_ptr<Kite::MemoryImage> image_by_path(const std::string& path) {
  kite::Skin* skin = kite::properties_skin();
  std::shared_ptr<Kite::MemoryImage> image = skin != nullptr ? skin->get_image(path, true) : nullptr;
  if (!image) {
    raise_runtime_error({loader_source, 78, "corva::tidewell::gui::Loader::Impl::image_by_path"},
                        ("Cannot load image" + path).c_str());
  }
  return image;
}

// The resource manager keeps what it loads; the loader takes a copy of its
// own, so that unload frees it as it frees the pictures loaded by path.
std::shared_ptr<Kite::MemoryImage> resource_image(const std::string& id) {
  Kite::ResourceManager* resources = Kite::gAppBase != nullptr ? Kite::gAppBase->resourceManager.get() : nullptr;
  Kite::MemoryImage* image = resources != nullptr ? static_cast<Kite::MemoryImage*>(resources->LoadImageById(id))
                                                  : nullptr;
  if (image == nullptr) {
    raise_runtime_error({loader_source, 78, "corva::tidewell::gui::Loader::image_or_load"},
                        ("Cannot load image" + id).c_str());
  }
  return std::make_shared<Kite::MemoryImage>(*image);
}

void load_job(const std::string& filename, LoadResult& result) {
  try {
    result.image = image_by_path(filename);
  } catch (const std::exception& failure) {
    result.error = failure.what();
  }
}

}  // namespace

struct Loader::Impl {
  std::map<std::string, std::shared_ptr<Kite::MemoryImage>> published;
  std::map<std::string, std::string> failures;
  // The request number of each id's latest pending load: only that load
  // publishes.
  std::map<std::string, unsigned> latest;
  // The file of each id's latest request while its picture is pending or
  // published: a failure and an unload forget it.
  std::map<std::string, std::string> files;
  unsigned requests = 0;
  AsyncFunctionsManager jobs;

  void load_image(const std::string& filename, const std::string& id) {
    if (filename.empty()) {
      raise_runtime_error({loader_source, 52, "corva::tidewell::gui::Loader::Impl::load_image"},
                          "Attempt to load image using invalid filename");
    }
    if (id.empty()) {
      raise_runtime_error({loader_source, 55, "corva::tidewell::gui::Loader::Impl::load_image"},
                          "Attempt to load image using invalid id");
    }
    // The same file asked for again under its id (the level's obstacles
    // picture is asked for when the profile changes and again when the
    // level's desktop is made) is the same picture: the request already
    // pending or published stands, rather than decoding it twice.
    if (is_pending_or_published(id, filename)) {
      channel << "Image " << id << " already requested from " << filename << std::endl;
      return;
    }
    // The picture of an earlier request must not pass for this one.
    published.erase(id);
    failures.erase(id);
    const unsigned request = ++requests;
    latest[id] = request;
    files[id] = filename;
    auto result = std::make_shared<LoadResult>();
    jobs.start([filename, result] { load_job(filename, *result); },
               [this, id, request, result] { on_image_loaded(id, request, *result); });
  }

  void on_image_loaded(const std::string& id, unsigned request, LoadResult& result) {
    const auto found = latest.find(id);
    if (found == latest.end() || found->second != request) {
      channel << "Image " << id << " dropped: a later request or an unload replaced it" << std::endl;
      return;
    }
    latest.erase(found);
    if (!result.error.empty()) {
      files.erase(id);
      error_channel << "Image " << id << " not loaded: " << result.error << std::endl;
      failures[id] = std::move(result.error);
      return;
    }
    channel << "Image " << id << " loaded" << std::endl;
    published[id] = std::move(result.image);
  }

  bool is_pending_or_published(const std::string& id, const std::string& filename) const {
    const auto file = files.find(id);
    return file != files.end() && file->second == filename;
  }
};

void Loader::create() {
  // The previous instance goes after the new one is in place.
  const std::unique_ptr<Loader> previous = std::exchange(the_instance, std::unique_ptr<Loader>(new Loader));
}

void Loader::destroy() { the_instance.reset(); }

Loader* Loader::instance() { return the_instance.get(); }

Loader::Loader() : impl_(std::make_unique<Impl>()) {}

Loader::~Loader() = default;

void Loader::load_image(const std::string& filename, const std::string& id) { impl_->load_image(filename, id); }

void Loader::update(float dt) { impl_->jobs.update(dt); }

bool Loader::is_loaded(const std::string& id) const { return impl_->published.count(id) != 0; }

std::string Loader::load_error(const std::string& id) const {
  const auto found = impl_->failures.find(id);
  return found != impl_->failures.end() ? found->second : std::string();
}

std::shared_ptr<Kite::MemoryImage> Loader::image(const std::string& id) const {
  const auto found = impl_->published.find(id);
  return found != impl_->published.end() ? found->second : nullptr;
}

std::shared_ptr<Kite::MemoryImage> Loader::image_or_load(const std::string& id) {
  if (std::shared_ptr<Kite::MemoryImage> published = image(id)) return published;
  std::shared_ptr<Kite::MemoryImage> loaded = resource_image(id);
  impl_->published[id] = loaded;
  channel << "Image " << id << " loaded on demand" << std::endl;
  return loaded;
}

void Loader::unload(const std::string& id) {
  channel << "Image " << id << " unloaded" << std::endl;
  impl_->published.erase(id);
  impl_->failures.erase(id);
  impl_->latest.erase(id);
  impl_->files.erase(id);
}

std::string Loader::image_id(const std::string& skin_path) {
  kite::Skin* skin = kite::properties_skin();
  return skin != nullptr ? skin->value(skin_path, "image_id", "") : std::string();
}

}  // namespace corva::tidewell::gui
