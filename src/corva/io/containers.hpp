#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <map>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "corva/io/IStream.hpp"
#include "corva/io/OStream.hpp"

// Standard containers in object streams. Lists (vector, list), maps and sets
// are an int32 count followed by the elements, maps as key then value, each
// in the container's own order. A list count of -2 is followed by an int32
// holding the real count.
//
// Readers empty the container first and stop at the first failure, keeping
// the elements read before it. A count is checked against the bytes that
// remain before anything is read for it, so that a damaged count fails at
// once instead of growing a container from data that is not there.
namespace corva::io {

// The fewest bytes one stored element of T can take; 1 when nothing better
// is known (enumerations are 1 byte).
template <class T>
struct min_stored_size : std::integral_constant<std::size_t, 1> {};
template <class T>
  requires std::is_arithmetic_v<T>
struct min_stored_size<T> : std::integral_constant<std::size_t, sizeof(T)> {};
template <>
struct min_stored_size<std::string> : std::integral_constant<std::size_t, 4> {};
template <class K, class V>
struct min_stored_size<std::pair<K, V>>
    : std::integral_constant<std::size_t, min_stored_size<std::remove_const_t<K>>::value + min_stored_size<V>::value> {};
template <class T, class A>
struct min_stored_size<std::vector<T, A>> : std::integral_constant<std::size_t, 4> {};
template <class T, class A>
struct min_stored_size<std::list<T, A>> : std::integral_constant<std::size_t, 4> {};
template <class K, class V, class C, class A>
struct min_stored_size<std::map<K, V, C, A>> : std::integral_constant<std::size_t, 4> {};
template <class K, class C, class A>
struct min_stored_size<std::set<K, C, A>> : std::integral_constant<std::size_t, 4> {};

// Whether a stored count may use the -2 form.
enum class CountForm { plain, list };

// The list count that announces the real count in the next int32.
inline constexpr std::int32_t extended_count = -2;

void write_container_count(OStream& stream, std::size_t count);

// Reads a count (for lists also -2 and then the real count). A negative count,
// or one whose elements of at least element_size bytes cannot be in the data
// that remain, fails the stream ("Invalid container count (n).").
bool read_container_count(IStream& stream, std::size_t element_size, CountForm form, std::int32_t& count);

namespace containers_detail {

template <class T>
void write_element(OStream& stream, const T& element) {
  stream << element;
}
template <class K, class V>
void write_element(OStream& stream, const std::pair<K, V>& entry) {
  stream << entry.first << entry.second;
}

template <class T>
void read_element(IStream& stream, T& element) {
  stream >> element;
}
template <class K, class V>
void read_element(IStream& stream, std::pair<K, V>& entry) {
  stream >> entry.first >> entry.second;
}

template <class Container>
void write_elements(OStream& stream, const Container& container) {
  write_container_count(stream, container.size());
  for (const auto& element : container) write_element(stream, element);
}

}  // namespace containers_detail

// Reads a container's count, then each element through read_one, which
// answers false to stop (a failed read).
template <class Element, class ReadOne>
void read_each_element(IStream& stream, CountForm form, ReadOne read_one) {
  std::int32_t count = 0;
  if (!read_container_count(stream, min_stored_size<Element>::value, form, count)) return;
  for (std::int32_t index = 0; index < count && read_one(); ++index) {
  }
}

namespace containers_detail {

// Each element is read into a fresh object and added at the end; a set or
// a map keeps the first of repeated elements or keys of a damaged file.
template <class Element, class Container>
IStream& read_elements(IStream& stream, Container& container, CountForm form) {
  container.clear();
  read_each_element<Element>(stream, form, [&] {
    Element element{};
    read_element(stream, element);
    if (stream.failed()) return false;
    container.insert(container.end(), std::move(element));
    return true;
  });
  return stream;
}

}  // namespace containers_detail

template <class T, class A>
OStream& operator<<(OStream& stream, const std::vector<T, A>& list) {
  containers_detail::write_elements(stream, list);
  return stream;
}

template <class T, class A>
OStream& operator<<(OStream& stream, const std::list<T, A>& list) {
  containers_detail::write_elements(stream, list);
  return stream;
}

template <class K, class C, class A>
OStream& operator<<(OStream& stream, const std::set<K, C, A>& set) {
  containers_detail::write_elements(stream, set);
  return stream;
}

template <class K, class V, class C, class A>
OStream& operator<<(OStream& stream, const std::map<K, V, C, A>& map) {
  containers_detail::write_elements(stream, map);
  return stream;
}

template <class T, class A>
IStream& operator>>(IStream& stream, std::vector<T, A>& list) {
  return containers_detail::read_elements<T>(stream, list, CountForm::list);
}

template <class T, class A>
IStream& operator>>(IStream& stream, std::list<T, A>& list) {
  return containers_detail::read_elements<T>(stream, list, CountForm::list);
}

template <class K, class C, class A>
IStream& operator>>(IStream& stream, std::set<K, C, A>& set) {
  return containers_detail::read_elements<K>(stream, set, CountForm::plain);
}

template <class K, class V, class C, class A>
IStream& operator>>(IStream& stream, std::map<K, V, C, A>& map) {
  return containers_detail::read_elements<std::pair<K, V>>(stream, map, CountForm::plain);
}

}  // namespace corva::io
