/*
 * Saves and loads the test classes that hold other objects, and defines the factories for loading
 * by type name.
 */
#include "corva/io/stream_test_objects.hpp"

#include "corva/Factory.hpp"
#include "corva/io/counted_references.hpp"

namespace corva_test {

// When second is first, the stream writes the body once and then only the object number, which
// lets load restore the sharing.
void Holder::save(corva::io::OStream& stream) const {
  stream << label;
  stream.write_tagged_object(first, "struct corva_test::Point", false);
  stream.write_tagged_object(second, "struct corva_test::Point", false);
}

void Holder::load(corva::io::IStream& stream) {
  stream >> label;
  first = stream.load_object_as<Point>();
  second = stream.load_object_as<Point>();
}

void Shared::save(corva::io::OStream& stream) const { stream << one << two; }

void Shared::load(corva::io::IStream& stream) { stream >> one >> two; }

namespace {
corva::Factory<Point, 3> point_factory;
corva::Factory<Holder, 3> holder_factory;
corva::Factory<Shared, 3> shared_factory;
corva::Factory<ShortReader, 3> short_reader_factory;
}  // namespace

}  // namespace corva_test
