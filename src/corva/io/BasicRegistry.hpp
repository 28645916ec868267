#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "corva/io/OwnedTextErrorInfo.hpp"
#include "corva/io/Registry.hpp"

namespace corva::io {

// The tables behind both tag formats. Identities of written objects are
// numbered per stream from 2 upwards (0 is a null reference, 1 an object
// stored by value), never taken from addresses.
class BasicRegistry : public Registry {
 public:
  void clear_ids() override;
  void clear_tags() override;
  bool write_object_header(OStream& stream, const void* identity, const char* factory_name, bool by_value) override;
  bool read_object_header(IStream& stream, ReadObject& object, AbstractFactory*& factory,
                          std::int32_t& id) override;
  void remember(const ReadObject& object, std::int32_t id) override;
  void forget(std::int32_t id) override;
  bool skip_object_header(IStream& stream) override;
  void lose_names_of_damaged_record() override;

  static constexpr std::int32_t null_id = 0;
  static constexpr std::int32_t by_value_id = 1;
  static constexpr std::int32_t longest_factory_name = 4096;

 protected:
  // Writes the tag of `name`; false when the write failed.
  virtual bool write_factory(OStream& stream, std::string_view name) = 0;
  // Reads a tag; the factory it names, or null (unknown name, failed read,
  // invalid tag). `need_factory` tells whether a missing factory is worth a
  // warning.
  virtual AbstractFactory* read_factory(IStream& stream, bool need_factory) = 0;

  // The tag id of a name written earlier, 0 for a new name.
  std::int32_t written_tag_id(std::string_view name) const;
  // Enters a new name; its tag id is the number of names entered (1, 2, ...).
  void enter_written_name(std::string_view name);

  // Reads a name of length `length` and enters its factory (or null).
  AbstractFactory* read_factory_name(IStream& stream, std::int32_t length, bool need_factory);
  // The factory entered under tag id `id`, or null after failing the stream.
  AbstractFactory* factory_read(IStream& stream, std::int32_t id);

  // Whether the tag was written; a failure is logged with `failure`.
  static bool written(const OStream& stream, const char* failure);

 private:
  bool read_header_start(IStream& stream, std::int32_t& id);
  std::int32_t identity_number(const void* identity);

  std::unordered_map<std::int32_t, ReadObject> objects_read_;
  std::vector<AbstractFactory*> factories_read_;
  // The names known when a damaged record was passed over; every name read
  // when none was.
  std::size_t names_before_loss_ = static_cast<std::size_t>(-1);
  struct NameHash : std::hash<std::string_view> {
    using is_transparent = void;
  };
  std::unordered_map<std::string, std::int32_t, NameHash, std::equal_to<>> names_written_;
  std::unordered_map<const void*, std::int32_t> identity_numbers_;
  std::unordered_set<std::int32_t> objects_written_;
};

// "Invalid factory name length (n)."
class InvalidFactoryNameLengthError : public OwnedTextErrorInfo {
 public:
  explicit InvalidFactoryNameLengthError(std::int32_t length);
};

// "Invalid factory id (i) while loading object. There are n factories loaded at this time."
class InvalidFactoryIdError : public OwnedTextErrorInfo {
 public:
  InvalidFactoryIdError(std::int32_t id, std::size_t count);
};

}  // namespace corva::io
