#pragma once

#include <string>

// The process-wide facts from which the game forms the paths of its files:
// the data folders, the language and the publisher folder. Every path is
// relative to the program's folder; the mounted archives resolve it.
namespace corva::tidewell::core {

// The data folder (or the language data folder) followed by the relative
// path, joined as they stand. Before a folder is set the path comes back
// unchanged.
std::string data_path(const std::string& rel);
std::string lang_data_path(const std::string& rel);

// Store a folder, normalised (see normalize_folder_path).
void set_data_folder(const std::string& folder);
void set_lang_data_folder(const std::string& folder);

// Lower-cases the folder through the global locale and makes it end in "/"
// unless it is empty. Only "/" counts as a separator.
void normalize_folder_path(std::string& folder);

// The fixed XML folder "xml" and the documents built from it. The language
// paths take the language code at their first call and keep it.
const std::string& xml_folder();
const std::string& properties_xml_path();
const std::string& resources_xml_path();
const std::string& lang_properties_xml_path();
const std::string& lang_resources_xml_path();
const std::string& lang_strings_xml_path();

// The language code ("language/@lang" of "language_id.xml") and the
// publisher folder ("path/@folder" of "publisher.xml"), read at the first
// call that finds them. Both name folders and archives, so a value that is
// not a plain name (letters, digits, "-" and "_", at most 32 characters) is
// refused with a logged error and stays empty.
const std::string& language_code();
const std::string& publisher_folder();

}  // namespace corva::tidewell::core
