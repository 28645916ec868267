/*
 * Exercises the table that maps class names to factories, and the cloning and exceptions built on
 * it. Constructing a factory enters it under its name and destroying it takes it out again, so the
 * tests steer the table through the scopes of local factories. Lookups compare addresses, while
 * cloning starts from an object's type name, finds the factory and lets it make the copy.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "corva/AbstractFactory.hpp"
#include "corva/Factory.hpp"
#include "corva/FactoryExc.hpp"
#include "corva/RefsIoFactory.hpp"
#include "corva/type_name.hpp"
#include "corva/io/stream_test_objects.hpp"

namespace {

// Saving and loading do nothing here, so a value found in a clone must have been copied from the
// object and cannot have passed through a stream.
struct Clonable : corva::io::Object {
  void save(corva::io::OStream&) const override {}
  void load(corva::io::IStream&) override {}
  int value = 0;
};

struct Unregistered : corva::io::Object {
  void save(corva::io::OStream&) const override {}
  void load(corva::io::IStream&) override {}
};

// A factory under any name, for the table's rules.
class NamedFactory : public corva::AbstractFactory {
 public:
  // The base constructor does the registering; the overrides below are stubs, since the tests
  // using this class only look factories up.
  explicit NamedFactory(const char* name) : AbstractFactory(name) {}
  void* allocate() override { return nullptr; }
  void destroy(void*) override {}
  void* create_obj() override { return nullptr; }
  void* uninitialized_copy(void*, const void*) override { return nullptr; }
};

}  // namespace

CORVA_TYPE_NAME(Clonable, "struct `anonymous namespace'::Clonable");

namespace {

TEST(AbstractFactory, LaterFactoryShadowsAndGivesTheNameBack) {
  NamedFactory first("class test::Shadowed");
  EXPECT_EQ(corva::find_factory("class test::Shadowed"), &first);
  {
    // The newer factory hides the older one and keeps it as previous(); leaving the inner scope
    // destroys it, and the name must lead to the first again.
    NamedFactory second("class test::Shadowed");
    EXPECT_EQ(second.previous(), &first);
    EXPECT_EQ(corva::find_factory("class test::Shadowed"), &second);
  }
  EXPECT_EQ(corva::find_factory("class test::Shadowed"), &first);
}

TEST(AbstractFactory, LastFactoryOfANameTakesTheNameWithIt) {
  { NamedFactory only("class test::Passing"); }
  EXPECT_EQ(corva::find_factory("class test::Passing"), nullptr);
}

TEST(AbstractFactory, LongNamespaceWordsAreTriedInTheirShortForms) {
  NamedFactory factory("class corva::win::g::math::sg::d3d::Thing");
  // The table holds only the short name, so each long word has to be replaced: windows by win,
  // graphics by g, mathematics by math, scene_graph by sg and direct3d by d3d.
  EXPECT_EQ(corva::find_factory("class corva::windows::graphics::mathematics::scene_graph::direct3d::Thing"),
            &factory);
  EXPECT_EQ(corva::find_factory("class corva::win::g::math::sg::d3d::Other"), nullptr);
}

TEST(AbstractFactory, FactoryMakesDestroysAndClonesItsClass) {
  corva::Factory<Clonable, 3> factory;
  EXPECT_EQ(factory.name(), "struct `anonymous namespace'::Clonable");
  EXPECT_STREQ(corva::type_name_of(typeid(Clonable)), "struct `anonymous namespace'::Clonable");
  auto* made = static_cast<corva::io::Object*>(factory.create_obj());
  ASSERT_NE(dynamic_cast<Clonable*>(made), nullptr);
  static_cast<Clonable*>(made)->value = 41;
  // The clone is taken while the original lives and read after the original is destroyed, so
  // finding 41 in it shows that it is an object of its own.
  std::unique_ptr<corva::io::Object> copy(corva::clone_by_type_name(*made));
  factory.destroy(made);
  ASSERT_NE(dynamic_cast<Clonable*>(copy.get()), nullptr);
  EXPECT_EQ(static_cast<Clonable*>(copy.get())->value, 41);
}

TEST(AbstractFactory, CloneOfAClassWithoutFactoryRaisesFactoryExc) {
  Unregistered object;
  EXPECT_THROW(corva::clone_by_type_name(object), corva::FactoryExc);
}

TEST(AbstractFactory, FactoryExceptionNamesTheFactory) {
  try {
    corva::throw_factory_exception("class test::Missing");
    // Reached only if nothing was thrown; without it the test would pass silently. A try block is
    // used because the exception's text and name are both examined.
    FAIL() << "no exception";
  } catch (const corva::FactoryExc& failure) {
    EXPECT_STREQ(failure.what(), "Factory<class test::Missing> not found");
    EXPECT_EQ(failure.name(), "class test::Missing");
  }
}

TEST(AbstractFactory, CountBlockFactoryCannotCopy) {
  // Declared before the factory that receives its address, so it outlives that factory.
  corva_test::Point point;
  corva::RefsIoFactory<corva_test::Point> factory(&point);
  EXPECT_EQ(corva::find_factory(""), nullptr);  // never registered
  try {
    factory.uninitialized_copy(nullptr, nullptr);
    FAIL() << "no exception";
  } catch (const corva::FactoryExc& failure) {
    // The explanation takes the place of a factory name, so it comes out wrapped in the usual
    // "Factory<...> not found".
    EXPECT_STREQ(failure.what(),
                 "Factory<corva::Factory::uninitialized_copy(): The factory does not support this method.> not found");
  }
}

}  // namespace
