// The engine's settings in the registry: single values read, written and
// deleted, and the whole set moved between the registry and the application.
// Every read and write takes part in demo recording and playback.
#include <cstring>
#include <vector>

#include "corva/string_conversions.hpp"
#include "engine/KiteAppBase.hpp"
#include "platform/registry.hpp"

namespace Kite {

namespace {

// The key path and the value name of a value, whose name may carry a subkey
// before its last backslash.
void SplitValuePath(const std::string& registryKey, const std::string& name, std::string& keyPath,
                    std::string& valueName) {
  // A registryKey of "Group\Game\" with the name "Scores\Best" gives the key path
  // SOFTWARE\Group\Game\Scores and the value name Best. At most one trailing separator is taken
  // off the key.
  std::string key = registryKey;
  if (!key.empty() && (key.back() == '\\' || key.back() == '/')) key.pop_back();
  keyPath = "SOFTWARE\\" + key;
  valueName = name;
  // Only a backslash splits the name; a forward slash stays part of it. The last backslash counts,
  // so "A\B\C" means value C in subkey A\B.
  const std::size_t slash = name.rfind('\\');
  if (slash != std::string::npos) {
    keyPath += '\\';
    keyPath.append(name, 0, slash);
    valueName = name.substr(slash + 1);
  }
}

// A localised key may only name one folder: no separators, no "." or "..".
bool IsSingleComponent(const std::string& text) {
  return !text.empty() && text != "." && text != ".." && text.find_first_of("\\/") == std::string::npos;
}

}  // namespace

// The typed writers below all come through here. Without a registry key the call fails before the
// demo is touched, so nothing is recorded or consumed for it.
bool KiteAppBase::WriteRegistryValue(const std::string& name, std::uint32_t type, const void* data,
                                     std::uint32_t size) {
  if (registryKey.empty()) return false;
  if (playingDemo) {
    // The registry is not touched: the recorded outcome is the answer.
    if (closedByWindow) return true;
    if (!TakeDemoResult(DEMO_REGISTRY_WRITE)) return false;
    return demoBuffer.ReadNumBits(1, false) == 1;
  }
  const bool written = RegistryWriteDirect(name, type, data, size);
  // The outcome is recorded, not the data: a header and then one bit, in the order playback takes
  // them. A failed write is recorded too, so playback returns the same answer to the caller.
  if (recordingDemo) {
    WriteDemoCommandHeader(false, DEMO_REGISTRY_WRITE);
    demoBuffer.WriteNumBits(written ? 1 : 0, 1);
  }
  return written;
}

bool KiteAppBase::RegistryWriteDirect(const std::string& name, std::uint32_t type, const void* data,
                                      std::uint32_t size) {
  if (registryKey.empty()) return false;
  std::string keyPath;
  std::string valueName;
  SplitValuePath(registryKey, name, keyPath, valueName);
  platform::RegistryKey key = nullptr;
  // Opening is tried first and creation only when that fails, so the first write makes the key.
  // When both fail there is no open key left to close.
  if (platform::reg_open_key(platform::RegistryRoot::current_user, keyPath, key) != platform::ERROR_SUCCESS &&
      platform::reg_create_key(platform::RegistryRoot::current_user, keyPath, key) != platform::ERROR_SUCCESS)
    return false;
  const bool written = platform::reg_set_value(key, valueName, type, data, size) == platform::ERROR_SUCCESS;
  platform::reg_close_key(key);
  return written;
}

bool KiteAppBase::RegistryReadDirect(const std::string& name, std::uint32_t& type, std::uint8_t* data,
                                     std::uint32_t& size, platform::RegistryRoot root) {
  if (registryKey.empty()) return false;
  std::string keyPath;
  std::string valueName;
  SplitValuePath(registryKey, name, keyPath, valueName);
  platform::RegistryKey key = nullptr;
  // The value is queried only if the key opens. A missing key and a missing value give the caller
  // the same false.
  const bool found = platform::reg_open_key(root, keyPath, key) == platform::ERROR_SUCCESS &&
                     platform::reg_query_value(key, valueName, type, data, size) == platform::ERROR_SUCCESS;
  platform::reg_close_key(key);
  return found;
}

bool KiteAppBase::RegistryWriteString(const std::string& name, const std::string& text) {
  // The size counts the terminating null as well, because a REG_SZ value is stored with it.
  return WriteRegistryValue(name, platform::REG_SZ, text.c_str(), static_cast<std::uint32_t>(text.size() + 1));
}

bool KiteAppBase::RegistryWriteInteger(const std::string& name, int value) {
  std::uint8_t bytes[4];
  const auto bits = static_cast<std::uint32_t>(value);
  // The shifts put the lowest byte first whatever the byte order of the machine: 300 is 0x12C and
  // becomes 2C 01 00 00. Going through an unsigned value keeps the bit pattern of negative
  // numbers.
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<std::uint8_t>(bits >> (8 * i));
  return WriteRegistryValue(name, platform::REG_DWORD, bytes, 4);
}

bool KiteAppBase::RegistryWriteBoolean(const std::string& name, bool value) {
  return RegistryWriteInteger(name, value ? 1 : 0);
}

// On entry size is the room in data; after success it is the length of the value. Callers must set
// it again before each read.
bool KiteAppBase::ReadRegistryValue(const std::string& name, std::uint32_t& type, std::uint8_t* data,
                                    std::uint32_t& size, platform::RegistryRoot root) {
  if (registryKey.empty()) return false;
  if (playingDemo) {
    if (closedByWindow || !TakeDemoResult(DEMO_REGISTRY_READ)) return false;
    if (demoBuffer.ReadNumBits(1, false) == 0) return false;
    type = static_cast<std::uint32_t>(demoBuffer.ReadNumBits(32, false));
    const auto length = static_cast<std::uint32_t>(demoBuffer.ReadNumBits(32, false));
    // A recorded value that does not fit is still skipped in full, or the next command would be
    // read from the middle of its bytes. With room for 4 bytes and a recorded length of 10, all 10
    // are passed over and the read fails.
    if (length > size) {
      SkipDemoBytes(length);
      return false;
    }
    demoBuffer.ReadBytes(data, static_cast<int>(length));
    size = length;
    return true;
  }
  const bool found = RegistryReadDirect(name, type, data, size, root);
  // Playback above reads these fields in the same order and widths, so both sides must change
  // together. A value that was not found leaves just the single 0 bit.
  if (recordingDemo) {
    WriteDemoCommandHeader(false, DEMO_REGISTRY_READ);
    demoBuffer.WriteNumBits(found ? 1 : 0, 1);
    if (found) {
      demoBuffer.WriteNumBits(type, 32);
      demoBuffer.WriteNumBits(size, 32);
      demoBuffer.WriteBytes(data, static_cast<int>(size));
    }
  }
  return found;
}

bool KiteAppBase::RegistryRead(const std::string& name, std::uint32_t& type, std::uint8_t* data,
                               std::uint32_t& size) {
  return ReadRegistryValue(name, type, data, size, platform::RegistryRoot::current_user);
}

bool KiteAppBase::RegistryReadInteger(const std::string& name, int& value) {
  std::uint8_t bytes[4] = {};
  std::uint32_t size = sizeof bytes;
  std::uint32_t type = 0;
  // A missing value or one of another type leaves the caller's variable as it was.
  // ReadFromRegistry relies on this to keep its defaults.
  if (!RegistryRead(name, type, bytes, size) || type != platform::REG_DWORD) return false;
  std::uint32_t bits = 0;
  for (std::uint32_t i = 0; i < size; ++i) bits |= static_cast<std::uint32_t>(bytes[i]) << (8 * i);
  value = static_cast<int>(bits);
  return true;
}

bool KiteAppBase::RegistryReadBoolean(const std::string& name, bool& value) {
  int number = 0;
  if (!RegistryReadInteger(name, number)) return false;
  value = number != 0;
  return true;
}

void KiteAppBase::DeleteRegistryValue(const std::wstring& name) {
  if (registryKey.empty()) return;
  std::string keyPath;
  std::string valueName;
  SplitValuePath(registryKey, corva::narrow_string(name), keyPath, valueName);
  platform::RegistryKey key = nullptr;
  // Only the value goes; its key stays, even if nothing is left in it. If the key cannot be opened
  // there is nothing to delete, and the caller is not told.
  if (platform::reg_open_key(platform::RegistryRoot::current_user, keyPath, key) == platform::ERROR_SUCCESS)
    platform::reg_delete_value(key, valueName);
  platform::reg_close_key(key);
}

void KiteAppBase::ReadFromRegistry() {
  registryLoaded = true;
  const auto localised = texts.find("RegistryKey");
  if (localised != texts.end()) {
    const std::string key = corva::narrow_string(localised->second);
    // A text that fails the check is ignored and the key set earlier stays in use.
    if (IsSingleComponent(key)) registryKey = key;
  }
  if (registryKey.empty()) return;

  // The value names are not put into the demo, so playback matches these reads by their order
  // alone. Adding, removing or moving one changes what older recordings give to the reads after
  // it.
  int number = 0;
  // Volumes are stored as whole percentages: 85 in the registry becomes 0.85 here.
  if (RegistryReadInteger("MusicVolume", number)) musicVolume = number / 100.0;
  if (RegistryReadInteger("SfxVolume", number)) sfxVolume = number / 100.0;
  if (RegistryReadInteger("Muted", number)) muteCount = number;
  if (RegistryReadInteger("PreferredX", number)) storedWindowX = number;
  if (RegistryReadInteger("PreferredY", number)) storedWindowY = number;
  bool flag = false;
  if (RegistryReadBoolean("CustomCursors", flag)) EnableCustomCursors(flag);
  if (RegistryReadBoolean("WaitForVSync", flag)) windowedVSync = flag;
  // The old mark has to be read before the next line overwrites it. It is 1 during a run and goes
  // back to 0 in WriteToRegistry, so a 1 found here means that the earlier run did not get that
  // far.
  if (RegistryReadInteger("InProgress", number)) lastShutdownClean = number == 0;
  if (!screensaverMode) RegistryWriteInteger("InProgress", 1);
}

void KiteAppBase::WriteToRegistry() {
  RegistryWriteInteger("MusicVolume", static_cast<int>(musicVolume * 100));
  RegistryWriteInteger("SfxVolume", static_cast<int>(sfxVolume * 100));
  // Automatic mutes, such as the one for a demo jump, are not stored. With muteCount 2 and
  // autoMuteCount 1 a 1 is written; with both at 1 a 0 is written.
  RegistryWriteInteger("Muted", muteCount - autoMuteCount > 0 ? 1 : 0);
  RegistryWriteInteger("PreferredX", storedWindowX);
  RegistryWriteInteger("PreferredY", storedWindowY);
  RegistryWriteBoolean("CustomCursors", customCursorsEnabled);
  RegistryWriteInteger("InProgress", 0);
  RegistryWriteBoolean("WaitForVSync", windowedVSync);
}

}  // namespace Kite
