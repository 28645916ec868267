/*
 * Gives a level object its game, its position and its properties, and steps them. Properties live
 * in a map by type name; set_property and remove_property rebuild a separate key-ordered list
 * after changing the map, and update_all walks that list. The game pointer also decides whether a
 * property's attach and detach hooks run, so its value at the time of each call matters.
 */
#include "logic/Obj.hpp"

#include <atomic>
#include <map>
#include <vector>

#include "corva/LogChannel.hpp"
#include "logic/ObjProperty.hpp"

namespace corva::tidewell::logic {

static corva::LogChannel channel("Logic.Obj", corva::log_channel_info, 0);

namespace {

std::uint64_t next_serial() {
  static std::atomic<std::uint64_t> last{0};
  // Incremented before it is returned, so the first serial is 1 and 0 stays free for null
  // pointers. The atomic keeps serials distinct across threads.
  return ++last;
}

}  // namespace

struct Obj::Impl {
  Game* game = nullptr;
  corva::math::Point2<float> position = undefined_position;
  std::map<std::string, std::shared_ptr<ObjProperty>> properties;
  // The properties in key order for the frame's step. A list is never changed
  // once made: a change of the map makes a new one, so a step keeps the list
  // it began with while a property's update changes the map, and the list
  // keeps those properties alive.
  using Properties = std::vector<std::shared_ptr<ObjProperty>>;
  std::shared_ptr<const Properties> in_key_order;

  void list_properties() {
    if (properties.empty()) {
      in_key_order.reset();
      return;
    }
    auto list = std::make_shared<Properties>();
    list->reserve(properties.size());
    for (const auto& [key, property] : properties) list->push_back(property);
    in_key_order = std::move(list);
  }
};

Obj::Obj() : impl(std::make_unique<Impl>()), serial_(next_serial()) {}

Obj::Obj(const Obj& other) : corva::io::Object(), impl(std::make_unique<Impl>()), serial_(next_serial()) {
  *this = other;
}

Obj& Obj::operator=(const Obj& other) {
  impl->game = other.impl->game;
  impl->position = other.impl->position;
  impl->properties = other.impl->properties;
  // Both objects can point at one list, since a change on either makes a new list. The serial is
  // left alone and no hook runs.
  impl->in_key_order = other.impl->in_key_order;
  return *this;
}

Obj::~Obj() = default;

// Game objects live only for a level; nothing streams them.
void Obj::save(corva::io::OStream&) const {}
void Obj::load(corva::io::IStream&) {}

void Obj::update(float) {}
void Obj::on_attach() {}
void Obj::on_detach() {}

Game* Obj::game() const { return impl->game; }
bool Obj::in_game() const { return impl->game != nullptr; }
const corva::math::Point2<float>& Obj::position() const { return impl->position; }
void Obj::set_position(const corva::math::Point2<float>& position) { impl->position = position; }
void Obj::set_position(float x, float y) { impl->position = {x, y}; }

void Obj::set_game(Game* game) {
  impl->game = game;
  // Runs once the game is stored, so an override can already read game().
  on_attach();
}

void Obj::detach() {
  // Runs while game() still gives the game being left.
  on_detach();
  impl->game = nullptr;
}

void Obj::update_all(float dt) {
  update(dt);
  // Fetched after the object's own update, so a property set there is stepped in the same frame.
  const std::shared_ptr<const Impl::Properties> stepping = impl->in_key_order;
  if (!stepping) return;
  for (const auto& property : *stepping) property->update(dt);
}

bool Obj::has_property(const std::string& type_name) const { return impl->properties.count(type_name) != 0; }

std::shared_ptr<ObjProperty> Obj::property(const std::string& type_name) const {
  const auto found = impl->properties.find(type_name);
  return found == impl->properties.end() ? nullptr : found->second;
}

void Obj::set_property(const std::string& type_name, const std::shared_ptr<ObjProperty>& property) {
  remove_property(type_name);
  impl->properties[type_name] = property;
  impl->list_properties();
  // Set before on_attach, so the hook can use owner(). The property must not be null.
  property->set_owner(this);
  if (in_game()) property->on_attach(impl->game);
}

void Obj::remove_property(const std::string& type_name) {
  const auto found = impl->properties.find(type_name);
  if (found == impl->properties.end()) return;
  // Keeps the property alive through the hook and the erase, even if this object held the last
  // references.
  const std::shared_ptr<ObjProperty> removed = found->second;
  if (in_game()) removed->on_detach(impl->game);
  // Erased by key, as the hook may have changed the map and left the iterator invalid.
  impl->properties.erase(type_name);
  impl->list_properties();
}

void Obj::clear_properties() {
  impl->properties.clear();
  impl->in_key_order.reset();
}

}  // namespace corva::tidewell::logic
