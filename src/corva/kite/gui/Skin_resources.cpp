/*
 * Looks up images and fonts by resource id through the skin's resource manager. The find_ methods
 * do the lookup and report misses, while image and font wrap them and turn null into an exception.
 */
#include "corva/Exception.hpp"
#include "corva/kite/gui/Skin.hpp"
#include "corva/kite/gui/SkinImpl.hpp"
#include "corva/kite/gui/skin_settings.hpp"
#include "engine/ResourceManager.hpp"
#include "engine/SharedImage.hpp"

namespace corva::kite {

namespace {

// The caller passes its own name because the file and line recorded here are those of this helper.
[[noreturn]] void report_missing(const char* function, const char* format, const std::string& id) {
  const std::string message = std::string(format) + id;
  raise_runtime_error(SourceLocation{__FILE__, __LINE__, function}, message.c_str());
}

}  // namespace

// The resource manager keeps its own reference to a loaded image for as long
// as its group is loaded, so the pointer outlives the handle.
Kite::MemoryImage* Skin::find_image(const std::string& id) {
  Kite::ResourceManager* resources = impl_->resource_manager;
  if (resources == nullptr) return nullptr;
  // On demand, the request itself may load the resource; otherwise its group must have been loaded
  // before, or the result is null.
  Kite::MemoryImage* found = is_load_on_demand() ? resources->LoadImageById(id) : resources->FindImage(id);
  if (found == nullptr && !id.empty()) report_skin_miss(SkinMiss::resource, id);
  return found;
}

Kite::MemoryImage* Skin::image(const std::string& id) {
  Kite::MemoryImage* found = find_image(id);
  // Also reached without a resource manager or with an empty id, two cases that find_image does
  // not report to the listener.
  if (found == nullptr) report_missing("corva::kite::Skin::image", "Image resource not found: ", id);
  return found;
}

Kite::Font* Skin::find_font(const std::string& id) {
  Kite::ResourceManager* resources = impl_->resource_manager;
  if (resources == nullptr) return nullptr;
  Kite::Font* found = is_load_on_demand() ? resources->LoadFontById(id) : resources->FindFont(id);
  if (found == nullptr && !id.empty()) report_skin_miss(SkinMiss::resource, id);
  return found;
}

Kite::Font* Skin::font(const std::string& id) {
  Kite::Font* found = find_font(id);
  // Does not return on null, so the pointer handed back below is valid to dereference.
  if (found == nullptr) report_missing("corva::kite::Skin::font", "Font resource not found: ", id);
  return found;
}

}  // namespace corva::kite
