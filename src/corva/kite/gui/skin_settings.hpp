#pragma once

#include <string>

#include "corva/math/Point2.hpp"

// The process-wide settings of the skins: the files they are made from, the
// language, the data root of every path a skin names, whether resources load
// on demand and the screen size. Start-up sets them on the main thread before
// the skins are created; afterwards they are only read.
namespace corva::kite {

void set_skin_properties_path(const std::string& path);
const std::string& skin_properties_path();

void set_common_properties_path(const std::string& path);
const std::string& common_properties_path();

// The language code of the skins; the resource path remapping reads it at
// every call.
void set_skin_language(const std::string& language);
const std::string& skin_language();

void set_text_document_path(const std::string& path);
const std::string& text_document_path();

// The resource list every language shares ("properties/resources.xml" unless set).
void set_resources_path(const std::string& path);
const std::string& resources_path();

// The language's own resource list; when empty, the shared list's name with
// "_" and the language before its extension is read instead.
void set_language_resources_path(const std::string& path);
const std::string& language_resources_path();

// The folder every "path" attribute of a skin is relative to ("data/" unless
// set), stored with a trailing separator.
void set_data_root(const std::string& root);
const std::string& data_root();

// With resources on demand, resource groups are not loaded as a whole: each
// resource loads when it is first asked for by id.
void set_load_on_demand(bool on_demand);
bool is_load_on_demand();

void set_screen_size(int width, int height);
const math::Point2<int>& screen_size();

// The path with "_" + suffix inserted before the extension of its file name
// (appended when the file name has none).
std::string insert_suffix(const std::string& path, const std::string& suffix);

}  // namespace corva::kite
