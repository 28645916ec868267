/*
 * Stores registry values in one file for each company and product. Opening or creating a key turns
 * its path into a file and a subkey, and the key object holds nothing else. Each value call
 * therefore loads the whole file, looks the value up by subkey and name, and, if it changes
 * anything, writes the whole file back before returning. Nothing is cached between calls, so
 * several keys on one file see each other's saved changes.
 */
#include "platform/registry.hpp"

#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/code_page.hpp"
#include "platform/file_system.hpp"
#include "platform/registry_file.hpp"
#include "platform/replace_file.hpp"
#include "platform/user_folders.hpp"

namespace platform {

// Made by reg_open_key or reg_create_key and owned by the caller until reg_close_key.
struct RegistryKeyObject {
  std::string file;    // ANSI path of the key's file
  std::string subkey;  // within the file
};

namespace {

// A registry file is small; anything larger is not one.
constexpr long max_file_size = 64L << 20;

std::string config_home() { return user_folder("XDG_CONFIG_HOME", ".config"); }

// Separators always cut, so "A\B\" gives "A", "B" and an empty part. The result has at least one
// part, even for an empty path.
std::vector<std::string> split_path(const std::string& path) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : path) {
    if (c == '\\' || c == '/') {
      parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  parts.push_back(part);
  return parts;
}

bool valid_component(const std::string& part) {
  if (part.empty() || part == "." || part == "..") return false;
  // Compared as unsigned, since ANSI letters above 127 would otherwise be negative and refused as
  // control characters.
  for (unsigned char c : part)
    if (c < ' ') return false;
  return true;
}

// The file and subkey of "SOFTWARE\Company[\Product[\Subkey...]]"; false for
// any other path, and for one that could leave the configuration folder.
bool locate(RegistryRoot root, const std::string& path, std::string& folder, std::string& subkey) {
  if (root != RegistryRoot::current_user) return false;
  std::vector<std::string> parts = split_path(path);
  if (!parts.empty() && parts.back().empty()) parts.pop_back();  // one trailing separator
  if (parts.size() < 2 || upper_case_ansi(parts[0]) != "SOFTWARE") return false;
  for (const std::string& part : parts)
    if (!valid_component(part)) return false;
  folder = config_home();
  if (folder.empty()) return false;
  subkey.clear();
  for (std::size_t i = 1; i < parts.size(); ++i) {
    // The first two names after SOFTWARE are folders, the rest is the subkey: "SOFTWARE\A\B\C\D"
    // gives folder A/B and subkey "C\D", and "SOFTWARE\A" gives folder A with an empty subkey.
    if (i <= 2) {
      folder += "/" + parts[i];
    } else {
      if (!subkey.empty()) subkey += '\\';
      subkey += parts[i];
    }
  }
  return true;
}

bool same_name(const std::string& a, const std::string& b) { return upper_case_ansi(a) == upper_case_ansi(b); }

struct LoadedFile {
  std::vector<RegistryValue> values;
  bool damaged = false;
};

LoadedFile load(const std::string& file) {
  LoadedFile loaded;
  std::FILE* stream = std::fopen(disk_path(file.c_str()).c_str(), "rb");
  // A file that does not exist yet is simply empty and not damaged, which lets the first
  // reg_set_value start from here.
  if (stream == nullptr) return loaded;
  std::string text;
  char chunk[4096];
  std::size_t read = 0;
  // Reading stops once the limit is passed, so at most one chunk too many is held in memory. Such
  // a file is not parsed at all, but it counts as damaged and so is copied aside before a save.
  while ((read = std::fread(chunk, 1, sizeof chunk, stream)) > 0 && text.size() <= max_file_size)
    text.append(chunk, read);
  std::fclose(stream);
  loaded.damaged = text.size() > max_file_size || !read_registry_file(text, loaded.values);
  return loaded;
}

bool save(const std::string& file, const LoadedFile& loaded) {
  // What could not be read stays beside the file.
  if (loaded.damaged) keep_copy_aside(file);
  return replace_file(file, write_registry_file(loaded.values));
}

// The key's default (unnamed) value is kept under the name .reg files give it.
std::string stored_name(const std::string& name) { return name.empty() ? "@" : name; }

// The pointer goes into loaded.values and is good only until that vector changes.
RegistryValue* find(LoadedFile& loaded, const std::string& subkey, const std::string& name) {
  for (RegistryValue& value : loaded.values)
    if (same_name(value.subkey, subkey) && same_name(value.name, stored_name(name))) return &value;
  return nullptr;
}

void make_folders(const std::string& folder) {
  // The search starts at 1 to skip the leading slash: "/a/b/c" makes "/a", then "/a/b", and the
  // last line makes the whole path. Results are not looked at here; reg_create_key checks the
  // folder afterwards.
  for (std::size_t slash = folder.find('/', 1); slash != std::string::npos; slash = folder.find('/', slash + 1))
    create_directory(folder.substr(0, slash).c_str());
  create_directory(folder.c_str());
}

bool valid_name(const std::string& name) {
  for (char c : name)
    if (c == '\t' || c == '\n' || c == '\r') return false;
  return true;
}

}  // namespace

long reg_open_key(RegistryRoot root, const std::string& path, RegistryKey& key) {
  key = nullptr;
  std::string folder;
  std::string subkey;
  if (!locate(root, path, folder, subkey)) return ERROR_FILE_NOT_FOUND;
  const std::string file = folder + "/registry";
  // Only the file is checked, not the subkey, so a subkey without values opens too. reg_create_key
  // makes folders but no file; a new key can be opened this way once a value has been saved.
  if (file_attributes(file.c_str()) == invalid_file_attributes) return ERROR_FILE_NOT_FOUND;
  key = new RegistryKeyObject{file, subkey};
  return ERROR_SUCCESS;
}

long reg_create_key(RegistryRoot root, const std::string& path, RegistryKey& key) {
  key = nullptr;
  std::string folder;
  std::string subkey;
  if (!locate(root, path, folder, subkey)) return ERROR_INVALID_PARAMETER;
  make_folders(folder);
  if ((file_attributes(folder.c_str()) & file_attribute_directory) == 0) return ERROR_ACCESS_DENIED;
  key = new RegistryKeyObject{folder + "/registry", subkey};
  return ERROR_SUCCESS;
}

long reg_set_value(RegistryKey key, const std::string& name, std::uint32_t type, const void* data,
                   std::uint32_t size) {
  if (key == nullptr || !valid_name(name) || size > max_registry_value_size || (data == nullptr && size > 0))
    return ERROR_INVALID_PARAMETER;
  LoadedFile loaded = load(key->file);
  RegistryValue* value = find(loaded, key->subkey, name);
  if (value == nullptr) {
    loaded.values.push_back(RegistryValue{key->subkey, stored_name(name), 0, {}});
    // Taken after push_back, which may move the whole vector.
    value = &loaded.values.back();
  }
  value->type = type;
  value->data.assign(static_cast<const char*>(data), size);
  return save(key->file, loaded) ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
}

long reg_query_value(RegistryKey key, const std::string& name, std::uint32_t& type, void* data,
                     std::uint32_t& size) {
  if (key == nullptr) return ERROR_INVALID_PARAMETER;
  LoadedFile loaded = load(key->file);
  const RegistryValue* value = find(loaded, key->subkey, name);
  if (value == nullptr) return ERROR_FILE_NOT_FOUND;
  // The type is filled in even when the data does not fit. A 10-byte value asked for with a
  // capacity of 4 sets size to 10 and returns ERROR_MORE_DATA, so the caller can retry with enough
  // room.
  type = value->type;
  const auto length = static_cast<std::uint32_t>(value->data.size());
  if (data != nullptr && length > size) {
    size = length;
    return ERROR_MORE_DATA;
  }
  if (data != nullptr) std::memcpy(data, value->data.data(), length);
  size = length;
  return ERROR_SUCCESS;
}

long reg_delete_value(RegistryKey key, const std::string& name) {
  if (key == nullptr) return ERROR_INVALID_PARAMETER;
  LoadedFile loaded = load(key->file);
  RegistryValue* value = find(loaded, key->subkey, name);
  if (value == nullptr) return ERROR_FILE_NOT_FOUND;
  // erase wants an iterator, so the pointer from find is turned back into an index.
  loaded.values.erase(loaded.values.begin() + (value - loaded.values.data()));
  return save(key->file, loaded) ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
}

// Nothing is left to write here, as each change was saved when it was made; a null key is allowed.
void reg_close_key(RegistryKey key) { delete key; }

}  // namespace platform
