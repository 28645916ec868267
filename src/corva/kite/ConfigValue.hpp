#pragma once

#include <optional>
#include <string>
#include <utility>

namespace corva::kite {

class ConfigDocument;

// A configuration value: a static object with a key and a compiled-in default
// that registers with its configuration document when it is constructed. The
// application layer synchronises every value once at start-up; values are
// never deregistered and live until the process ends.
class BasicConfigValue {
 public:
  virtual ~BasicConfigValue() = default;
  // Called only by ConfigDocument::sync_values.
  virtual bool sync() = 0;
};

// A value read once at start-up and cached. Before the synchronisation it
// holds zero (false, 0, 0.0 or the empty string).
template <typename T>
class CachedConfigValue : public BasicConfigValue {
 public:
  T value() const { return value_; }

 protected:
  // Registers with the document.
  CachedConfigValue(ConfigDocument& document, const char* key, T default_value);

  T default_;
  T value_{};
  std::string key_;
};

// A value of the application document. sync() writes the default when the
// key is missing, then caches the key's value; it answers whether the default
// was written. A number that cannot be read is logged and replaced by the
// default.
template <typename T>
class ConfigValueReadOnly : public CachedConfigValue<T> {
 public:
  ConfigValueReadOnly(const char* key, T default_value);
  bool sync() override;
};

// A value of the user document: later changes of the key through the
// document are seen at the next start. sync() always answers true, since the
// user document is saved at every start anyway. A number that cannot be read
// is logged and replaced by the default.
template <typename T>
class UserConfigValueReadOnly : public CachedConfigValue<T> {
 public:
  UserConfigValueReadOnly(const char* key, T default_value);
  // A value kept within lowest..highest: one outside is logged and replaced
  // by the nearer bound, in the document too, so the file is saved with it.
  UserConfigValueReadOnly(const char* key, T default_value, T lowest, T highest);
  bool sync() override;

 private:
  void keep_in_range(ConfigDocument& document);

  std::optional<std::pair<T, T>> range_;
};

// A writable user setting: it only makes sure the key exists; code reads and
// writes the key through user_config().
template <typename T>
class UserConfigValue : public BasicConfigValue {
 public:
  UserConfigValue(const char* key, T default_value);
  const std::string& key() const { return key_; }
  bool sync() override;

 private:
  T default_;
  std::string key_;
};

extern template class CachedConfigValue<bool>;
extern template class CachedConfigValue<int>;
extern template class CachedConfigValue<float>;
extern template class CachedConfigValue<std::string>;
extern template class ConfigValueReadOnly<bool>;
extern template class ConfigValueReadOnly<int>;
extern template class ConfigValueReadOnly<float>;
extern template class ConfigValueReadOnly<std::string>;
extern template class UserConfigValueReadOnly<int>;
extern template class UserConfigValueReadOnly<bool>;
extern template class UserConfigValueReadOnly<std::string>;
extern template class UserConfigValue<bool>;

}  // namespace corva::kite
