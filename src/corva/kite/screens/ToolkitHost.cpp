/*
 * Gives the toolkit its skins, screen size and sounds through a host that can be replaced.
 * toolkit_host() returns the installed host, or the application's own when none is installed. That
 * one wraps two skins in SkinView, which fetches the skin pointer anew for each question and gives
 * a default or the base class's answer while it is null. The base ToolkitSkin builds its answers
 * on try_value and the find and load functions, so a subclass that overrides those changes the
 * answers derived from them too.
 */
#include "corva/kite/screens/ToolkitHost.hpp"

#include <sstream>

#include "animation/AnimationRender.hpp"
#include "corva/Exception.hpp"
#include "corva/kite/gui/AnimationData.hpp"
#include "corva/kite/gui/Skin.hpp"
#include "corva/kite/gui/skin_settings.hpp"
#include "corva/kite/sound/sound_loader.hpp"
#include "engine/ImageFont.hpp"
#include "engine/MemoryImage.hpp"

namespace corva::kite {

namespace {

// The toolkit's view of one of the application's skins; while the skin does
// not exist it answers as the empty skin.
class SkinView : public ToolkitSkin {
 public:
  // Takes a function rather than a skin, so a skin created or replaced after the view was made is
  // seen by the next call.
  explicit SkinView(Skin* (*skin)()) : skin_(skin) {}

  std::string value(const std::string& path, const std::string& attribute, const std::string& default_text) override {
    return ask([&](Skin& skin) { return skin.value(path, attribute, default_text); }, default_text);
  }
  bool try_value(const std::string& path, const std::string& attribute, std::string& out) override {
    // Without a skin the result is false and `out` keeps what the caller had in it.
    return ask([&](Skin& skin) { return skin.try_value(path, attribute, out); }, false);
  }
  bool value_exist(const std::string& key) override {
    // The skin refuses a key that names no attribute; such a value never exists.
    if (key.find('@') == std::string::npos) return false;
    return ask([&](Skin& skin) { return skin.value_exist(key); }, false);
  }
  bool attribute_exist(const std::string& path, const std::string& attribute) override {
    return ask([&](Skin& skin) { return skin.attribute_exist(path, attribute); }, false);
  }
  bool bool_value(const std::string& path, const std::string& attribute, bool default_value) override {
    return ask([&](Skin& skin) { return skin.bool_value(path, attribute, default_value); }, default_value);
  }
  float float_variator(const std::string& path, const std::string& attribute) override {
    Skin* skin = skin_();
    // Cannot go through ask: its second argument is worked out before the call, and the base
    // version raises an error when it finds no number. That would happen even with a skin present.
    return skin != nullptr ? skin->float_variator(path, attribute) : ToolkitSkin::float_variator(path, attribute);
  }
  float float_variator_or(const std::string& path, const std::string& attribute, float default_value) override {
    return ask([&](Skin& skin) { return skin.float_variator_or(path, attribute, default_value); }, default_value);
  }
  math::Point2<int> position(const std::string& path) override {
    return ask([&](Skin& skin) { return skin.position(path); }, math::Point2<int>());
  }
  math::Dimensions2<int> dimensions(const std::string& path) override {
    return ask([&](Skin& skin) { return skin.dimensions(path); }, math::Dimensions2<int>());
  }
  Kite::Color color(const std::string& path) override {
    return ask([&](Skin& skin) { return skin.color(path); }, Kite::Color());
  }
  // The empty skin's answers to these read values again: asked only without a skin.
  std::string path(const std::string& path) override {
    Skin* skin = skin_();
    return skin != nullptr ? skin->path(path) : ToolkitSkin::path(path);
  }
  void set_text(const std::string& path, const std::wstring& text) override {
    if (Skin* skin = skin_()) skin->set_text(path, text);
  }
  std::shared_ptr<Kite::Font> load_font_file(const std::string& file_path) override {
    // The written return type gives the lambda the same type as the fallback, so that both
    // branches in ask agree.
    return ask([&](Skin& skin) -> std::shared_ptr<Kite::Font> { return skin.load_font_file(file_path); },
               std::shared_ptr<Kite::Font>());
  }
  std::wstring text(const std::string& path) override {
    Skin* skin = skin_();
    return skin != nullptr ? skin->text(path) : ToolkitSkin::text(path);
  }
  bool has_text(const std::string& path) override {
    return ask([&](Skin& skin) { return skin.has_text(path); }, false);
  }
  Kite::Font* find_font(const std::string& id) override {
    // The cast lets the template deduce a font pointer; a plain nullptr would make Answer the type
    // of nullptr itself.
    return ask([&](Skin& skin) { return skin.find_font(id); }, static_cast<Kite::Font*>(nullptr));
  }
  Kite::Image* find_image(const std::string& id) override {
    return ask([&](Skin& skin) -> Kite::Image* { return skin.find_image(id); }, static_cast<Kite::Image*>(nullptr));
  }
  std::shared_ptr<Kite::Image> load_image(const std::string& file_path, bool no_cache) override {
    return ask([&](Skin& skin) -> std::shared_ptr<Kite::Image> { return skin.get_image(file_path, no_cache); },
               std::shared_ptr<Kite::Image>());
  }
  std::shared_ptr<a3d::AnimationRender> node_a3d_animation(const std::string& path) override {
    Skin* skin = skin_();
    // The base version creates a new render object, so it is called just for the case without a
    // skin.
    return skin != nullptr ? skin->node_a3d_animation(path) : ToolkitSkin::node_a3d_animation(path);
  }
  std::shared_ptr<AnimationData> animation_data(const Kite::Image& image) override {
    Skin* skin = skin_();
    return skin != nullptr ? skin->animation_data(image) : ToolkitSkin::animation_data(image);
  }
  ParticleSettings particle_settings(const std::string& path) override {
    Skin* skin = skin_();
    return skin != nullptr ? skin->particle_settings(path) : ToolkitSkin::particle_settings(path);
  }
  void load_resources(const std::string& path) override {
    if (Skin* skin = skin_()) skin->load_resources(path);
  }
  void unload_resources(const std::string& path) override {
    if (Skin* skin = skin_()) skin->unload_resources(path);
  }
  std::shared_ptr<a3d::Animation> load_a3d_animation(const std::string& file_path) override {
    Skin* skin = skin_();
    return skin != nullptr ? skin->get_a3d_animation(file_path) : nullptr;
  }
  void save_text_document() override {
    if (Skin* skin = skin_()) skin->save_text_document();
  }

 private:
  // The skin's answer, or the empty skin's while there is no skin.
  template <class Answer, class Ask>
  Answer ask(Ask question, Answer otherwise) {
    // Fetched once, so the pointer tested is the pointer used. `otherwise` has been evaluated by
    // now even when a skin exists, so pass only values that are cheap and cannot fail.
    Skin* skin = skin_();
    return skin != nullptr ? question(*skin) : otherwise;
  }

  Skin* (*skin_)();
};

// The application's skins, screen size and sounds.
class ApplicationHost : public ToolkitHost {
 public:
  ToolkitSkin& skin() override { return skin_; }
  ToolkitSkin& properties_skin() override { return properties_skin_; }
  math::Dimensions2<int> screen_size() override {
    // The kite:: is needed: inside this class the bare name would find this method and not the
    // free function.
    const math::Point2<int>& size = kite::screen_size();
    return {size.x, size.y};
  }
  int play_sound(const std::string& name, bool looping, bool load) override {
    return kite::play_sound(name, looping, load);
  }

 private:
  // Stores the address of the function without calling it, so building the global host below does
  // not ask for a skin during program start.
  SkinView skin_{&kite::skin};
  SkinView properties_skin_{&kite::properties_skin};
};

ApplicationHost application_host;
// Not owned, and null while the application's host is in use.
ToolkitHost* installed_host = nullptr;

// Reads up to `count` blank-separated integers; how many were read.
int read_integers(const std::string& text, int* values, int count) {
  // Stops at the first piece that is not an integer: "12 abc" with a count of 2 returns 1. Callers
  // must compare the result with the number they need before using the values.
  std::istringstream in(text);
  int read = 0;
  while (read < count && in >> values[read]) ++read;
  return read;
}

}  // namespace

ToolkitHost& toolkit_host() { return installed_host != nullptr ? *installed_host : application_host; }
// The host must stay alive until another is set; null goes back to the application's host.
void set_toolkit_host(ToolkitHost* host) { installed_host = host; }

std::string ToolkitSkin::value(const std::string& path, const std::string& attribute,
                               const std::string& default_text) {
  std::string text;
  // An attribute that exists but is empty gives the empty text, not the default.
  return try_value(path, attribute, text) ? text : default_text;
}

// The empty skin has no values. The functions below that read through try_value therefore give
// their defaults, or raise an error, until a subclass overrides it.
bool ToolkitSkin::try_value(const std::string&, const std::string&, std::string&) { return false; }
bool ToolkitSkin::value_exist(const std::string&) { return false; }

bool ToolkitSkin::attribute_exist(const std::string& path, const std::string& attribute) {
  std::string ignored;
  return try_value(path, attribute, ignored);
}

bool ToolkitSkin::bool_value(const std::string& path, const std::string& attribute, bool default_value) {
  std::string text;
  if (!try_value(path, attribute, text)) return default_value;
  // The match is exact: "True" or "1" counts as neither word and gives the default.
  if (text == "true") return true;
  if (text == "false") return false;
  return default_value;
}

float ToolkitSkin::float_variator_or(const std::string& path, const std::string& attribute, float default_value) {
  std::string text;
  if (!try_value(path, attribute, text)) return default_value;
  std::istringstream in(text);
  float value = 0.0f;
  // The read happens first and its success picks the branch. Text after the number is ignored, so
  // "1.5 px" gives 1.5, while "px" gives the default.
  return in >> value ? value : default_value;
}

float ToolkitSkin::float_variator(const std::string& path, const std::string& attribute) {
  std::string text;
  float value = 0.0f;
  // The text is parsed only after try_value has filled it; a missing attribute and an unreadable
  // number end in the same error.
  if (try_value(path, attribute, text) && std::istringstream(text) >> value) return value;
  // Must not return, as no value follows it for the caller.
  raise_runtime_error(CORVA_HERE, ("Not a number: " + path + "/@" + attribute).c_str());
}

math::Point2<int> ToolkitSkin::position(const std::string& path) {
  int values[2] = {0, 0};
  // Both numbers or none: "10 20" gives 10, 20, but "10" alone gives the default point and not 10,
  // 0.
  if (read_integers(value(path, "position", ""), values, 2) != 2) return {};
  return {values[0], values[1]};
}

math::Dimensions2<int> ToolkitSkin::dimensions(const std::string& path) {
  int values[2] = {0, 0};
  // As with position, a lone width is dropped, not paired with a height of 0.
  if (read_integers(value(path, "dimensions", ""), values, 2) != 2) return {};
  return {values[0], values[1]};
}

Kite::Color ToolkitSkin::color(const std::string& path) { return color_from_text(value(path, "color", "")); }

Kite::Color color_from_text(const std::string& text) {
  // The preset 255 makes a colour without a fourth number opaque: "10 20 30" reads three numbers
  // and becomes 10, 20, 30, 255. With fewer than three the result is the default colour.
  int values[4] = {0, 0, 0, 255};
  if (read_integers(text, values, 4) < 3) return Kite::Color();
  return Kite::Color(values[0], values[1], values[2], values[3]);
}

// A "path" of "ui/a.png" gives "data/ui/a.png"; a missing one gives just "data/", so the result is
// never empty.
std::string ToolkitSkin::path(const std::string& path) { return "data/" + value(path, "path", ""); }

// Answers with the id itself, widened char by char, so a missing text shows up on screen as its
// id.
std::wstring ToolkitSkin::text(const std::string& path) { return std::wstring(path.begin(), path.end()); }
std::shared_ptr<Kite::Font> ToolkitSkin::load_font_file(const std::string&) { return nullptr; }

Kite::Font* ToolkitSkin::find_font(const std::string&) { return nullptr; }

// For callers that need the font: an error takes the place of find_font's null. TextTooltip's
// constructor relies on that error to switch to its fallback font.
Kite::Font* ToolkitSkin::font(const std::string& id) {
  Kite::Font* found = find_font(id);
  if (found == nullptr) raise_runtime_error(CORVA_HERE, ("Font resource not found: " + id).c_str());
  return found;
}

Kite::Font* ToolkitSkin::font_by_id(const std::string& path) {
  std::string id;
  // Two lookups: the "id" attribute at the path names the resource, which is then searched for.
  // Null can mean that either one found nothing.
  return try_value(path, "id", id) ? find_font(id) : nullptr;
}

Kite::Image* ToolkitSkin::find_image(const std::string&) { return nullptr; }

Kite::Image* ToolkitSkin::image(const std::string& id) {
  Kite::Image* found = find_image(id);
  if (found == nullptr) raise_runtime_error(CORVA_HERE, ("Image resource not found: " + id).c_str());
  return found;
}
std::shared_ptr<Kite::Image> ToolkitSkin::load_image(const std::string&, bool) { return nullptr; }

std::shared_ptr<Kite::Image> ToolkitSkin::node_image(const std::string& path) {
  std::string file;
  // Returns before the prefix is added; otherwise an empty path would ask load_image for the bare
  // "data/".
  if (!try_value(path, "path", file) || file.empty()) return nullptr;
  return load_image("data/" + file);
}

std::shared_ptr<AnimationData> ToolkitSkin::animation_data(const Kite::Image&) { return nullptr; }

ParticleSettings ToolkitSkin::particle_settings(const std::string&) { return {}; }

std::shared_ptr<a3d::AnimationRender> ToolkitSkin::node_a3d_animation(const std::string&) {
  // An object rather than null, and a new one for each call, so callers need no null check and do
  // not share its state.
  return std::make_shared<a3d::AnimationRender>();
}

std::shared_ptr<a3d::Animation> ToolkitSkin::load_a3d_animation(const std::string&) { return nullptr; }

}  // namespace corva::kite
