#pragma once

#include <map>
#include <memory>
#include <utility>

#include "corva/RefPtr.hpp"
#include "corva/RefsIoFactory.hpp"
#include "corva/io/IStream.hpp"
#include "corva/io/OStream.hpp"
#include "corva/io/containers.hpp"
#include "corva/io/stream/BoostRegistry.hpp"

// Counted references (RefPtr and std::shared_ptr members) in object streams:
// the object, tagged with the type name of its actual class, then its control
// block as a 4-byte raw block tagged "long" that holds 0. Several references
// to one object write it once and come back sharing one object and one count.
namespace corva::io {

template <class T>
void write_counted(OStream& stream, const T* object) {
  const Object* base = object;
  stream.write_tagged_object(base, base ? registered_type_name(*base) : nullptr, false);
  const std::int32_t* count = base ? &stream.boost_registry().count_record(base) : nullptr;
  stream.write_blob_object(count, sizeof *count, "long", false);
}

// The counted reference read; empty for a null reference or a failure (the
// stream then tells which). With `record`, a record of a file that may be
// damaged (IStream::load_object_into): empty also when it was passed over.
template <class T>
RefPtr<T> read_counted(IStream& stream, IStream::RecordReading* record = nullptr) {
  const std::size_t created_before = stream.objects_created();
  T* object = stream.load_object_as<T>(nullptr, record);
  const Object* base = object;
  stream::BoostRegistry& shared = stream.boost_registry();
  // A new object is owned by its counted reference at once, so that it goes
  // with the stream when its count turns out to be damaged.
  if (base && stream.objects_created() != created_before) shared.remember_counted(base, RefPtr<T>(object));
  RefsIoFactory<T> block_factory(object);
  const void* block = stream.load_object(&block_factory);
  if (!base && !block) return {};
  if (block != base) {
    stream.reject("Invalid counted reference: its count does not belong to its object.");
    return {};
  }
  if (RefPtr<T> known = shared.shared_for<T>(base)) return known;
  if (shared.held_as_other_type<T>(base)) {
    stream.reject("Invalid counted reference: its object is shared as another type.");
    return {};
  }
  RefPtr<T> made(object);
  shared.remember_counted(base, made);
  return made;
}

template <class T>
OStream& operator<<(OStream& stream, const RefPtr<T>& reference) {
  write_counted(stream, reference.get());
  return stream;
}

template <class T>
OStream& operator<<(OStream& stream, const std::shared_ptr<T>& owner) {
  write_counted(stream, owner.get());
  return stream;
}

template <class T>
IStream& operator>>(IStream& stream, RefPtr<T>& reference) {
  reference = read_counted<T>(stream);
  return stream;
}

// A shared pointer read holds the counted reference of its object; pointers to
// one object read in one stream share one owner. `record` as for read_counted.
template <class T>
std::shared_ptr<T> read_shared(IStream& stream, IStream::RecordReading* record = nullptr) {
  RefPtr<T> counted = read_counted<T>(stream, record);
  if (!counted) return {};
  const Object* base = counted.get();
  stream::BoostRegistry& shared = stream.boost_registry();
  std::shared_ptr<T> owner = shared.owner_for<T>(base);
  if (!owner) {
    owner = std::shared_ptr<T>(counted.get(), [held = counted](T*) mutable { held.reset(); });
    shared.remember_shared(owner, counted, base);
  }
  return owner;
}

template <class T>
IStream& operator>>(IStream& stream, std::shared_ptr<T>& owner) {
  owner = read_shared<T>(stream);
  return stream;
}

// A map of shared references, each read with the reading that reading_for
// gives for its key (IStream::RecordReading: the class to read it as when the
// name in its tag names none). The map keeps the first of repeated keys.
template <class K, class V, class C, class A, class ReadingFor>
IStream& read_shared_map(IStream& stream, std::map<K, std::shared_ptr<V>, C, A>& map, ReadingFor reading_for) {
  map.clear();
  read_each_element<std::pair<K, std::shared_ptr<V>>>(stream, CountForm::plain, [&] {
    K key{};
    stream >> key;
    IStream::RecordReading reading = reading_for(key);
    std::shared_ptr<V> value = read_shared<V>(stream, &reading);
    if (stream.failed()) return false;
    map.emplace(std::move(key), std::move(value));
    return true;
  });
  return stream;
}

}  // namespace corva::io
