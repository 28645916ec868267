/*
 * Keeps a process-wide table from type name to factory, and finds factories and clones objects
 * through it. Factories enter the table when constructed and leave it when destroyed, each
 * remembering the one it displaced. To clone, an object's type gives its registered name, the name
 * gives the factory, and the factory allocates and copies.
 */
#include "corva/AbstractFactory.hpp"

#include <typeinfo>
#include <unordered_map>

#include "corva/FactoryExc.hpp"
#include "corva/io/Object.hpp"
#include "corva/replace_all.hpp"
#include "corva/type_name.hpp"

namespace corva {

namespace {

using FactoryTable = std::unordered_map<std::string, AbstractFactory*>;

// Made on the first registration and destroyed at exit, after the static
// factories that registered after it.
FactoryTable& factory_table() {
  static FactoryTable table;
  return table;
}

AbstractFactory* lookup(const std::string& name) {
  const FactoryTable& table = factory_table();
  const auto found = table.find(name);
  return found == table.end() ? nullptr : found->second;
}

// Older streams spell some namespaces in full; the classes now live under the
// short names.
std::string with_short_namespaces(std::string name) {
  static constexpr const char* long_and_short[][2] = {
      {"windows::", "win::"}, {"graphics::", "g::"},  {"mathematics::", "math::"},
      {"scene_graph::", "sg::"}, {"direct3d::", "d3d::"},
  };
  for (const auto& [long_word, short_word] : long_and_short) replace_all(name, long_word, short_word);
  return name;
}

}  // namespace

AbstractFactory::AbstractFactory(std::string name) : name_(std::move(name)) {
  // A factory without a name stays out of the table, and the destructor skips it likewise.
  if (name_.empty()) return;
  // A reference into the table: a new name gets a null entry first, so previous_ is null unless
  // another factory held the name.
  AbstractFactory*& registered = factory_table()[name_];
  previous_ = registered;
  registered = this;
}

// With A and then B registered under one name, destroying B brings A back, and destroying A then
// removes the entry.
AbstractFactory::~AbstractFactory() {
  if (name_.empty()) return;
  FactoryTable& table = factory_table();
  if (previous_)
    table[name_] = previous_;
  else
    table.erase(name_);
}

AbstractFactory* find_factory(const std::string& name) {
  if (AbstractFactory* factory = lookup(name)) return factory;
  const std::string short_name = with_short_namespaces(name);
  // When shortening changed nothing, a second lookup would only repeat the one that failed.
  return short_name == name ? nullptr : lookup(short_name);
}

void throw_factory_exception(const std::string& name) {
  raise<FactoryExc>(SourceLocation{"..\\src\\corva\\AbstractFactory", 306, "corva::throw_factory_exception"}, name);
}

void throw_factory_exception(const char* name) {
  // A std::string must not be built from a null pointer, so null is reported as an empty name.
  raise<FactoryExc>(SourceLocation{"..\\src\\corva\\AbstractFactory", 301, "corva::throw_factory_exception"},
                    std::string(name ? name : ""));
}

const char* registered_type_name(const io::Object& object) {
  const char* name = type_name_of(typeid(object));
  if (!name) throw_factory_exception(readable_type_name(typeid(object)));
  return name;
}

io::Object* clone_by_type_name(const io::Object& source) {
  const std::string name = registered_type_name(source);
  AbstractFactory* factory = find_factory(name);
  if (!factory) throw_factory_exception(name);
  void* memory = factory->allocate();
  // Reports the factory's own name, which can be the short spelling of the name looked up.
  if (!memory) throw_factory_exception(factory->name());
  return static_cast<io::Object*>(factory->uninitialized_copy(memory, &source));
}

}  // namespace corva
