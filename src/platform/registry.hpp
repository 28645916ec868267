#pragma once

#include <cstdint>
#include <string>

// The registry of the original platform, for the keys below
// HKEY_CURRENT_USER\SOFTWARE that the program uses: each key of a company and
// a product ("SOFTWARE\Company\Product", any deeper components being its
// subkeys) is one file "registry" in the user's configuration folder
// ($XDG_CONFIG_HOME, else ~/.config) under the folders Company and Product.
// The file keeps every value with its type and size; each change rewrites
// it through a new file renamed over the old one. A damaged file keeps what
// could be read of it and is copied aside (".bad") before it is next saved.
// The key's default value has the empty name (kept as "@" in the file).
// Names compare without regard to letter case; a key path with an empty,
// "." or ".." component names nothing.
namespace platform {

enum class RegistryRoot { current_user };

inline constexpr std::uint32_t REG_NONE = 0;
inline constexpr std::uint32_t REG_SZ = 1;
inline constexpr std::uint32_t REG_BINARY = 3;
inline constexpr std::uint32_t REG_DWORD = 4;

inline constexpr long ERROR_SUCCESS = 0;
inline constexpr long ERROR_FILE_NOT_FOUND = 2;
inline constexpr long ERROR_ACCESS_DENIED = 5;
inline constexpr long ERROR_INVALID_PARAMETER = 87;
inline constexpr long ERROR_MORE_DATA = 234;

// A value is at most this large.
inline constexpr std::uint32_t max_registry_value_size = 1 << 20;

struct RegistryKeyObject;
using RegistryKey = RegistryKeyObject*;

// As RegOpenKeyExA: a key whose file exists; ERROR_FILE_NOT_FOUND otherwise.
long reg_open_key(RegistryRoot root, const std::string& path, RegistryKey& key);
// As RegCreateKeyExA: the key, its folders made when missing.
long reg_create_key(RegistryRoot root, const std::string& path, RegistryKey& key);
// As RegSetValueExA: stores and saves the value.
long reg_set_value(RegistryKey key, const std::string& name, std::uint32_t type, const void* data,
                   std::uint32_t size);
// As RegQueryValueExA: type and bytes of a value; size holds the capacity of
// data on the way in and the value's size on the way out (ERROR_MORE_DATA
// when the capacity is too small, data untouched). Data may be null to ask
// only for the size.
long reg_query_value(RegistryKey key, const std::string& name, std::uint32_t& type, void* data,
                     std::uint32_t& size);
// As RegDeleteValueA.
long reg_delete_value(RegistryKey key, const std::string& name);
void reg_close_key(RegistryKey key);

}  // namespace platform
