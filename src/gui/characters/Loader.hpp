#pragma once

#include <memory>
#include <string>

namespace Kite {
class MemoryImage;
}

namespace corva::tidewell::gui {

// Large pictures loaded in the background and kept under a string id until
// they are unloaded: the level's static obstacles picture. A load runs on the
// loader's worker, kept out of the skin's image cache; update publishes it on
// the game thread. Only the latest request for an id publishes, so an older
// load that ends later never replaces a newer picture, and unload cancels the
// loads still pending for the id; a request for the file the id's latest
// request named, while that picture is pending or published, leaves it be.
// One process-wide instance; every call on the game thread.
class Loader {
 public:
  // Installs a new instance; a previous one is destroyed afterwards.
  static void create();
  // Takes the instance out and destroys it (waiting for a running load).
  static void destroy();
  // Null before create and after destroy.
  static Loader* instance();

  ~Loader();
  Loader(const Loader&) = delete;
  Loader& operator=(const Loader&) = delete;

  // Starts loading the file (a path under the data folder) for the id.
  // Raises "Attempt to load image using invalid filename" for an empty
  // filename (tested first) and "Attempt to load image using invalid id" for
  // an empty id.
  void load_image(const std::string& filename, const std::string& id);
  // Publishes the loads finished so far; dt is not used.
  void update(float dt);

  bool is_loaded(const std::string& id) const;
  // Why the latest load of the id failed ("Cannot load image" + path); empty
  // while it is pending or when it succeeded.
  std::string load_error(const std::string& id) const;
  // Empty while the id is not published.
  std::shared_ptr<Kite::MemoryImage> image(const std::string& id) const;
  // The published picture of the id, else the resource lists' image of that
  // id, loaded now on the calling thread and published: a level start on a
  // fresh install asks for pictures that no background load was started for.
  // A load still pending for the id is left to publish after it. Raises
  // "Cannot load image" + id when there is no such image.
  std::shared_ptr<Kite::MemoryImage> image_or_load(const std::string& id);
  // Forgets the id's picture and failure and cancels its pending loads.
  void unload(const std::string& id);

  // The "image_id" attribute of the element in the language-independent
  // skin; empty without one.
  static std::string image_id(const std::string& skin_path);

 private:
  Loader();

  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::tidewell::gui
