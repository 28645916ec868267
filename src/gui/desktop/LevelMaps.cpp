/*
 * Fills the maps a level needs and spares the scan of a positions picture when an earlier result
 * still fits. load_positions_map takes a fingerprint of the picture, offers it to read_cached, and
 * on a miss builds the map from the decoded picture and passes the same fingerprint to
 * write_cache. Reading and writing must use the same kind of fingerprint, or a written file would
 * never match again. The obstacles map has no such cache and is built from its picture at each
 * call.
 */
#include "gui/desktop/LevelMaps.hpp"

#include <ostream>
#include <stdexcept>

#include "core/data_paths.hpp"
#include "corva/LogChannel.hpp"
#include "corva/kite/app_paths.hpp"
#include "corva/kite/gui/Skin.hpp"
#include "engine/ImageLib.hpp"
#include "engine/KiteAppBase.hpp"
#include "engine/MemoryImage.hpp"
#include "engine/PictureFile.hpp"
#include "engine/ResourceManager.hpp"
#include "engine/pak_file.hpp"
#include "gui/characters/Loader.hpp"
#include "gui/characters/ObstaclesMap.hpp"
#include "gui/characters/PositionsMap.hpp"
#include "gui/characters/image_set_files.hpp"
#include "gui/characters/positions_cache_file.hpp"
#include "platform/cache_folder.hpp"
#include "platform/file_system.hpp"
#include "platform/replace_file.hpp"

namespace corva::tidewell::gui {

namespace {

LogChannel channel("Main.LevelMaps", log_channel_info, 0);
LogChannel error_channel("Main.LevelMaps", log_channel_error, 0);

const std::string static_obstacles_element = "root/game/static-obstacles-map";
const std::string cache_extension = ".pmap";

// A file larger than the most points a picture may give is not read.
constexpr std::int32_t max_cache_file_size = 64 << 20;
// A positions picture's file is never near this; a larger one is decoded.
constexpr std::int32_t max_picture_file_size = 64 << 20;

// Throws when there is no loader yet, so callers can use the reference without a check; the loader
// must exist before any map is built.
Loader& loader() {
  Loader* loader = Loader::instance();
  if (loader == nullptr) throw std::runtime_error("The image loader has not been created");
  return *loader;
}

// The skin's name must stay inside the folder it is joined to.
bool is_plain_relative(const std::string& name) {
  // A leading slash or a colon anywhere is refused, because such a name could point to a root or a
  // drive instead of a place below the folder.
  if (name.empty() || name.front() == '/' || name.front() == '\\' || name.find(':') != std::string::npos) return false;
  std::size_t start = 0;
  // Splits at either kind of slash and refuses a part that is exactly "..": "a/../b" fails at its
  // second part, "a..b" passes. After a trailing slash start equals the size, substr gives an
  // empty part and the loop ends.
  while (start <= name.size()) {
    const std::size_t end = name.find_first_of("/\\", start);
    const std::string part = name.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (part == "..") return false;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return true;
}

std::string with_slashes(std::string path) {
  for (char& c : path)
    if (c == '\\') c = '/';
  return path;
}

// The stored bytes of the files the resource lists' picture of the id is
// decoded from; none when it is not decoded from files of its own alone (made
// by the program, a rectangle of a linked texture, alpha from other files,
// an unreadable file, no such record).
std::vector<std::string> picture_file_contents(const std::string& image_id) {
  Kite::ResourceManager* resources = Kite::gAppBase != nullptr ? Kite::gAppBase->resourceManager.get() : nullptr;
  if (resources == nullptr) return {};
  const auto found = resources->mImageMap.find(image_id);
  if (found == resources->mImageMap.end()) return {};
  // The cast gives null for an empty entry as well as for a record of another type; both count as
  // having no files.
  const auto* record = dynamic_cast<const Kite::ResourceManager::ImageRes*>(found->second.get());
  if (record == nullptr || record->mFromProgram || !record->mAlphaImage.empty() ||
      !record->mAlphaGridImage.empty()) {
    return {};
  }
  const std::string& name = record->mPath;
  // The extension is cut off before ".ilnk" is added, so "a/b.png" is tested as "a/b.ilnk".
  if (Kite::PakFileExists((name.substr(0, ImageLib::ExtensionStart(name)) + ".ilnk").c_str())) return {};
  std::vector<std::string> contents;
  for (const std::string& file : ImageLib::PictureFilesOfName(name, true)) {
    std::vector<std::uint8_t> bytes;
    // One unreadable file drops the whole set: a fingerprint of only some of the files could match
    // a different picture.
    if (!Kite::PakReadWholeFile(file, bytes, max_picture_file_size)) return {};
    contents.emplace_back(bytes.begin(), bytes.end());
  }
  return contents;
}

}  // namespace

struct LevelMaps::Impl {
  std::string cache_folder;
  ObstaclesMap obstacles;
  PositionsMap customers;
  PositionsMap shark;
  PositionsMap shark_tail;

  Impl(int screen_width, int screen_height, std::string folder)
      : cache_folder(std::move(folder)), obstacles(screen_width, screen_height) {}

  // The name's backslashes become slashes here, which lets write_cache find the folder at the last
  // '/'. With the folder "c", the name "a\b" gives "c/a/b.pmap".
  std::string cache_file(const std::string& name) const {
    return cache_folder.empty() ? std::string() : cache_folder + "/" + with_slashes(name) + cache_extension;
  }

  // The first readable file made from this picture: the user's, then the shipped one.
  bool read_cached(const std::string& name, std::uint64_t fingerprint, PositionsMap& map) const {
    // The user's file comes first, so a file written after the shipped one went stale is found
    // before it. An empty name, from having no cache folder, is skipped.
    for (const std::string& file : {cache_file(name), core::data_path(name + cache_extension)}) {
      std::vector<std::uint8_t> contents;
      if (file.empty() || !Kite::PakReadWholeFile(file, contents, max_cache_file_size)) continue;
      const std::string bytes(contents.begin(), contents.end());
      std::string why;
      kite::PositionsPath path;
      if (read_positions_cache(bytes, fingerprint, path, why)) {
        // The map is touched only once a file has been accepted; a refused one leaves it as it
        // was.
        map.set_path(path);
        return true;
      }
      channel << "Positions file " << file << " passed over: " << why << std::endl;
    }
    return false;
  }

  void write_cache(const std::string& name, const PositionsMap& map, std::uint64_t fingerprint) const {
    const std::string file = cache_file(name);
    if (file.empty()) return;
    const std::string folder = file.substr(0, file.find_last_of('/'));
    // The folder must exist before the file is put in place, and if it cannot be made the write is
    // not tried. Either failure is only logged, since the map in memory is already complete.
    if (!platform::create_folder_path(folder) ||
        !platform::replace_file(file, positions_cache_bytes(map.path(), fingerprint))) {
      error_channel << "Cannot write positions file " << file << "; the level goes on without it" << std::endl;
    }
  }
};

LevelMaps::LevelMaps(int screen_width, int screen_height, std::string cache_folder)
    : impl_(std::make_unique<Impl>(screen_width, screen_height, std::move(cache_folder))) {}

LevelMaps::~LevelMaps() = default;

std::string LevelMaps::default_cache_folder() {
  return platform::user_cache_folder().empty() ? std::string() : kite::product_cache_path("positions");
}

void LevelMaps::create_static_obstacles_map() {
  const std::string id = required_properties_skin().value(static_obstacles_element, "image_id", "");
  const int cell_size = configured_obstacle_cell_size();
  impl_->obstacles.create(loader().image(id), cell_size, cell_size);
}

// Only the customers' map depends on the beach: the id "north" reads
// "root/game/customer-positions-map/north".
void LevelMaps::load_positions_maps(const std::string& beach_id) {
  load_positions_map("root/game/customer-positions-map/" + beach_id, impl_->customers);
  load_positions_map("root/game/shark-positions-map", impl_->shark);
  load_positions_map("root/game/shark-tail-positions-map", impl_->shark_tail);
}

void LevelMaps::load_positions_map(const std::string& skin_path, PositionsMap& map) {
  kite::Skin& properties = required_properties_skin();
  const std::string name = properties.value(skin_path, "path", "");
  const std::string image_id = properties.value(skin_path, "image_id", "");
  // A picture stored in files is known by their bytes, so a matching cache
  // spares its decoding; any other is decoded and known by its pixels.
  const std::vector<std::string> files = picture_file_contents(image_id);
  // Left null when the files' bytes are known, which puts off decoding until the cache has missed.
  std::shared_ptr<Kite::MemoryImage> picture = files.empty() ? loader().image_or_load(image_id) : nullptr;
  const std::uint64_t fingerprint = picture ? picture_fingerprint(*picture) : picture_files_fingerprint(files);
  const bool named = is_plain_relative(name);
  // A refused name only rules out the cache: the map is still built from the picture, and nothing
  // is read or written under that name.
  if (!named) {
    error_channel << "Positions file name \"" << name << "\" refused: not a name inside a folder" << std::endl;
  }
  if (!named || !impl_->read_cached(name, fingerprint, map)) {
    // Still null here if the fingerprint came from file bytes; otherwise the picture already
    // decoded is used again.
    if (!picture) picture = loader().image_or_load(image_id);
    map.create(picture);
    if (named) impl_->write_cache(name, map, fingerprint);
  }
  // Set after both the cached and the scanned route. The fingerprint covers the picture alone, so
  // a new offset in the skin takes effect without making cached files stale.
  const math::Vector2<int> offset = properties.offset(skin_path);
  map.set_offset(math::Point2<int>(offset.x, offset.y));
}

void LevelMaps::add_obstacle(const std::string& image_id, bool flipped, const math::Point2<int>& position) {
  impl_->obstacles.add_named_obstacle(image_id, flipped, position);
}

// These references point into this object and must not be kept beyond its life.
ObstaclesMap& LevelMaps::obstacles_map() { return impl_->obstacles; }
PositionsMap& LevelMaps::customer_positions_map() { return impl_->customers; }
PositionsMap& LevelMaps::shark_positions_map() { return impl_->shark; }
PositionsMap& LevelMaps::shark_tail_positions_map() { return impl_->shark_tail; }

}  // namespace corva::tidewell::gui
