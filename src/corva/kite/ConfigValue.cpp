/*
 * Ties compiled-in defaults to keys of the application and the user configuration documents. A
 * constructor only registers the value with its document; reading waits for sync(), which first
 * writes the default under a missing key. The cached kinds then read the key back into value_, so
 * value() answers from memory afterwards, while UserConfigValue stops once the key exists. Damaged
 * numbers and values outside a range are corrected in both the cache and the document.
 */
#include "corva/kite/ConfigValue.hpp"

#include <algorithm>
#include <ostream>
#include <stdexcept>
#include <utility>

#include "corva/LogChannel.hpp"
#include "corva/kite/ConfigDocument.hpp"

namespace corva::kite {

namespace {

// Writes the default when the key is missing; answers whether it did.
template <typename T>
bool add_default(ConfigDocument& document, const std::string& key, const T& default_value) {
  if (document.has(key)) return false;
  document.set<T>(key, default_value);
  return true;
}

// Both files can be edited by hand or damaged; a text that is no number must
// not stop every start, so the default takes its place.
template <typename T>
T read_or_repair(ConfigDocument& document, const std::string& key, const T& default_value) {
  try {
    return document.get<T>(key, default_value);
  } catch (const std::domain_error&) {
    // Besides being returned, the default is written back, so the document and the cached value
    // agree after a failed read.
    warning_channel << "The configuration value " << key << " is not a number; the default is used" << std::endl;
    document.set<T>(key, default_value);
    return default_value;
  }
}

}  // namespace

template <typename T>
CachedConfigValue<T>::CachedConfigValue(ConfigDocument& document, const char* key, T default_value)
    : default_(std::move(default_value)), key_(key) {
  // Only the base part of the object exists here and sync() is still pure virtual, so the document
  // may store the pointer but must not call through it until the derived constructor has ended.
  document.register_value(this);
}

template <typename T>
ConfigValueReadOnly<T>::ConfigValueReadOnly(const char* key, T default_value)
    : CachedConfigValue<T>(application_config(), key, std::move(default_value)) {}

template <typename T>
bool ConfigValueReadOnly<T>::sync() {
  ConfigDocument& document = application_config();
  const bool added = add_default(document, this->key_, this->default_);
  this->value_ = read_or_repair(document, this->key_, this->default_);
  return added;
}

template <typename T>
UserConfigValueReadOnly<T>::UserConfigValueReadOnly(const char* key, T default_value)
    : CachedConfigValue<T>(user_config(), key, std::move(default_value)) {}

// lowest must not be greater than highest, as std::clamp requires. The default is not checked
// here; one outside the range is clamped in sync() like a stored value.
template <typename T>
UserConfigValueReadOnly<T>::UserConfigValueReadOnly(const char* key, T default_value, T lowest, T highest)
    : CachedConfigValue<T>(user_config(), key, std::move(default_value)), range_(std::pair(lowest, highest)) {}

template <typename T>
bool UserConfigValueReadOnly<T>::sync() {
  ConfigDocument& document = user_config();
  add_default(document, this->key_, this->default_);
  this->value_ = read_or_repair(document, this->key_, this->default_);
  if (range_) keep_in_range(document);
  return true;
}

template <typename T>
void UserConfigValueReadOnly<T>::keep_in_range(ConfigDocument& document) {
  // With a range of 1..10 a stored 15 becomes 10 and a stored 0 becomes 1, while 10 itself is left
  // alone and nothing is logged or written.
  const T kept = std::clamp(this->value_, range_->first, range_->second);
  if (kept == this->value_) return;
  // Logged before value_ is overwritten, so that the message can show the rejected value.
  warning_channel << "The user configuration value " << this->key_ << " (" << this->value_
                  << ") is out of its range; " << kept << " is used" << std::endl;
  this->value_ = kept;
  document.set<T>(this->key_, kept);
}

template <typename T>
UserConfigValue<T>::UserConfigValue(const char* key, T default_value) : default_(std::move(default_value)), key_(key) {
  user_config().register_value(this);
}

template <typename T>
bool UserConfigValue<T>::sync() {
  // A key that exists is left untouched and its text is not checked, since nothing is cached here.
  add_default(user_config(), key_, default_);
  return true;
}

// The template bodies are visible only here, so a value of a further type needs a line below and
// its extern twin in the header, or the program does not link.
template class CachedConfigValue<bool>;
template class CachedConfigValue<int>;
template class CachedConfigValue<float>;
template class CachedConfigValue<std::string>;
template class ConfigValueReadOnly<bool>;
template class ConfigValueReadOnly<int>;
template class ConfigValueReadOnly<float>;
template class ConfigValueReadOnly<std::string>;
template class UserConfigValueReadOnly<int>;
template class UserConfigValueReadOnly<bool>;
template class UserConfigValueReadOnly<std::string>;
template class UserConfigValue<bool>;

}  // namespace corva::kite
