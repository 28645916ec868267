#pragma once

#include <map>
#include <memory>
#include <string>

#include "corva/kite/gui/Skin.hpp"
#include "corva/kite/xml/Document.hpp"

namespace corva::kite {

// The state of a skin, shared by the units that implement its parts.
struct Skin::Impl {
  bool common = false;
  std::string text_document_path;
  std::map<std::string, std::wstring> values;
  xml::Document text_document;
  std::unique_ptr<xml::Document> fallback_text_document;
  std::string language;
  Kite::ResourceManager* resource_manager = nullptr;
  // Keyed by the path as the caller gave it.
  std::map<std::string, std::shared_ptr<Kite::MemoryImage>> image_cache;
  std::map<std::string, std::shared_ptr<AnimationData>> animation_data_cache;
  std::map<std::string, std::shared_ptr<a3d::Animation>> a3d_cache;
};

// Tells the installed miss listener, if any.
void report_skin_miss(SkinMiss kind, const std::string& name);

}  // namespace corva::kite
