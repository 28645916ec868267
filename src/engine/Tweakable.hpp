#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>

// Tweakable constants: a developer aid. A constant written inside a tag call,
// M(...) or M1(...) to M9(...), keeps the value compiled into the program
// until ReparseTweakables (TweakableTable.hpp) has read the value that its
// source file holds now; from then on the constant gives that value, so that
// it can be changed while the program runs, without rebuilding.
//
// Each tag call leaves a site in the program's "kite_tweakables" section: a
// prefix, then the tag text "KITEMODVAL" + source file + "," + key + "," +
// line. The sites are ordinary writable data, found by the reparse in that
// section alone.
namespace Kite {

// A constant's value as its source file held it at the last reparse.
struct TweakableRecord {
  std::int32_t valid = 0;  // 0 until a value was parsed
  std::int32_t intValue = 0;
  double doubleValue = 0.0;
  std::string stringValue;
};

// Lies right before a site's tag text.
struct TweakablePrefix {
  unsigned char unregistered;                      // non-zero until the constant is registered
  unsigned char record[sizeof(TweakableRecord*)];  // the record's address, unaligned
};

template <std::size_t N>
struct TweakableSite {
  TweakablePrefix prefix;
  char tag[N];
};

// Registers the constant's source file for reparsing and gives the constant
// its record; the constant's code calls it on its first use.
TweakableRecord* RegisterTweakable(TweakablePrefix* prefix);

inline TweakableRecord* RecordOfTweakable(const TweakablePrefix& prefix) {
  TweakableRecord* record = nullptr;
  std::memcpy(&record, prefix.record, sizeof record);
  return record;
}

// The value of a constant: what its source held at the last reparse, else
// the compiled value. A whole number written for a floating constant counts
// as that number.
template <typename T>
T TweakableValue(TweakablePrefix& prefix, T compiled) {
  const TweakableRecord* record = prefix.unregistered ? RegisterTweakable(&prefix) : RecordOfTweakable(prefix);
  if (record == nullptr || record->valid == 0) return compiled;
  if constexpr (std::is_same_v<T, const char*>) {
    return record->stringValue.c_str();
  } else if constexpr (std::is_floating_point_v<T>) {
    return static_cast<T>(record->doubleValue != 0.0 ? record->doubleValue : record->intValue);
  } else {
    return static_cast<T>(record->intValue);
  }
}

}  // namespace Kite

#define KITE_TWEAKABLE_TEXT_(text) #text
#define KITE_TWEAKABLE_TEXT(text) KITE_TWEAKABLE_TEXT_(text)
#define KITE_TWEAKABLE_TAG(file, key, line) "KITEMODVAL" file "," KITE_TWEAKABLE_TEXT(key) "," KITE_TWEAKABLE_TEXT(line)

// A constant whose tag names the file, key and line given; M gives its own.
#define KITE_TWEAKABLE(file, key, line, value)                                                          \
  (::Kite::TweakableValue(                                                                              \
      []() -> ::Kite::TweakablePrefix& {                                                                \
        __attribute__((section("kite_tweakables"),                                                      \
                       used)) static ::Kite::TweakableSite<sizeof(KITE_TWEAKABLE_TAG(file, key, line))> \
            site = {{1, {}}, KITE_TWEAKABLE_TAG(file, key, line)};                                      \
        return site.prefix;                                                                             \
      }(),                                                                                              \
      value))

#define M(value) KITE_TWEAKABLE(__FILE__, __COUNTER__, __LINE__, value)
#define M1(value) M(value)
#define M2(value) M(value)
#define M3(value) M(value)
#define M4(value) M(value)
#define M5(value) M(value)
#define M6(value) M(value)
#define M7(value) M(value)
#define M8(value) M(value)
#define M9(value) M(value)
